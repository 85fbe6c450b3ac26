// Training from the core: the quiz of a module, its grading into a training result, what
// the training screen shows for a learner, and the certificate or diploma (its preview
// texts, then its PDF in Base64).
import { call, callAnswer } from './core';
import { clockOf } from './catalogue';

// A row of the `formation` table.
export interface TrainingResult {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: 'reussi' | 'en_cours';
  note: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference: string;
}

export interface Quiz {
  titre: string;
  questions: { entete: string; options: string[] }[];
}

export interface QuizGrade {
  resultat: TrainingResult;
  score: number;
  correctes: number;
  reussi: boolean;
  message: string;
}

export interface ModuleCard {
  module: string;
  nom: string;
  ligne: string;
  badge: string;
  couleur: 'vert' | 'orange';
  reussi: boolean;
}

export interface TrainingProgress {
  titre: string;
  ligne: string;
  modules: ModuleCard[];
  reussis: number;
  diplome: boolean;
}

// A certificate or diploma as the preview shows it; sent back as it is to draw its PDF.
export interface TrainingTitle {
  genre: 'certificat' | 'diplome';
  reference: string;
  titreDialogue: string;
  marque: string;
  contact: string;
  lignesEntete: string[];
  intitule: string;
  apprenant: string;
  phrase: string;
  faitA: string;
  pour: string;
  signataireTitre: string;
  signataireNom: string;
  nomFichier: string;
}

export function quizOf(moduleId: string): Quiz {
  return call<Quiz>('evaluation_formation', { module: moduleId });
}

// One option index per question, null where none is chosen. An incomplete quiz gives
// `{ refus }` with the French message and nothing to store.
export function gradeQuiz(moduleId: string, answers: readonly (number | null)[], stored: TrainingResult | null,
  learner: string, now: Date): QuizGrade | { refus: string } {
  const answer = callAnswer<QuizGrade>('noter_evaluation', {
    module: moduleId, reponses: answers, resultat: stored, apprenant: learner, horloge: clockOf(now),
  });
  return answer.ok && answer.valeur ? answer.valeur : { refus: answer.erreur ?? '' };
}

// `counts`: module id → number of training records in its table.
export function trainingProgress(learner: string, results: readonly TrainingResult[],
  counts: Record<string, number>): TrainingProgress {
  return call<TrainingProgress>('progression_formation', { apprenant: learner, resultats: results, comptes: counts });
}

// The certificate of a passed module (`moduleId`) or, without it, the diploma dated `now`.
export function trainingTitle(learner: string, results: readonly TrainingResult[], moduleId: string | null,
  now: Date): TrainingTitle {
  return call<TrainingTitle>('titre_formation', {
    genre: moduleId ? 'certificat' : 'diplome', module: moduleId, apprenant: learner, resultats: results,
    horloge: clockOf(now),
  });
}

export function trainingTitlePdfBase64(title: TrainingTitle): string {
  return call<string>('titre_formation_pdf_base64', { titre: title });
}
