// The training screen: the learner's progress, one card per module (its training
// records, note and badge, "S'entraîner en mode formation", "Passer l'évaluation (/20)"
// and, once passed, "Certificat officiel"), the diploma card when every module is
// passed, the quiz and the certificate or diploma preview.
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';
import { gradeQuiz, quizOf, trainingProgress, trainingTitle } from '../core/training';
import type { Quiz, TrainingResult, TrainingTitle } from '../core/training';
import { saveTrainingTitle } from '../documents/document_actions';
import type { LocalStore } from '../store/database';
import { Icon } from '../ui/components/Icon';
import { MessageStrip } from '../ui/components/MessageStrip';
import type { ScreenMessage } from '../ui/components/MessageStrip';
import { useOneAtATime } from '../ui/components/one_at_a_time';
import { QuizForm } from './QuizForm';
import { TitlePreview } from './TitlePreview';
import { countTrainingRecords, readLearnerResults, storeResult } from './training_results';
import './training.css';

interface Props {
  store: LocalStore;
  // The signed-in account's full name.
  learner: string;
  // Switches training mode on and opens the module.
  onPractise: (moduleId: string) => void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

interface OpenQuiz {
  moduleId: string;
  quiz: Quiz;
  refusal: string | null;
}

export function TrainingScreen({ store, learner, onPractise }: Props) {
  const [results, setResults] = useState<TrainingResult[] | null>(null);
  const [counts, setCounts] = useState<Record<string, number>>({});
  const [message, setMessage] = useState<ScreenMessage | null>(null);
  const [quiz, setQuiz] = useState<OpenQuiz | null>(null);
  const [title, setTitle] = useState<TrainingTitle | null>(null);
  const [busy, once] = useOneAtATime();

  const reload = useCallback(async () => {
    const [read, counted] = await Promise.all([readLearnerResults(store, learner), countTrainingRecords(store)]);
    setResults(read);
    setCounts(counted);
  }, [store, learner]);
  useEffect(() => {
    reload().catch((error: unknown) => setMessage({ text: errorText(error), alert: true }));
  }, [reload]);

  const progress = useMemo(() => (results ? trainingProgress(learner, results, counts) : null), [results, counts, learner]);
  if (!progress || !results) return <section class="ecran-formation" aria-busy="true" />;

  const grade = (answers: (number | null)[]) => once(async () => {
    if (!quiz) return;
    const stored = results.find((row) => row.module_id === quiz.moduleId) ?? null;
    const graded = gradeQuiz(quiz.moduleId, answers, stored, learner, new Date());
    if ('refus' in graded) {
      setQuiz({ ...quiz, refusal: graded.refus });
      return;
    }
    try {
      await storeResult(store, graded.resultat);
    } catch (error) {
      setQuiz({ ...quiz, refusal: `Échec de l'enregistrement : ${errorText(error)}` });
      return;
    }
    setQuiz(null);
    setMessage({ text: graded.message, alert: !graded.reussi });
    await reload();
  });

  const download = () => once(async () => {
    if (!title) return;
    setMessage(await saveTrainingTitle(title));
  });

  return (
    <section class="ecran-formation">
      <div class="carte tete-formation">
        <h2 class="titre-ecran">{progress.titre}</h2>
        <p class="texte-discret">{progress.ligne}</p>
      </div>
      <MessageStrip message={message} onClose={() => setMessage(null)} />
      {progress.diplome && (
        <div class="carte carte-diplome">
          <h3>Diplôme officiel KOLVAR de fin de formation acquis</h3>
          <p>Tous les 5 modules ont atteint le seuil de 14/20.</p>
          <button type="button" class="bouton primaire"
            onClick={() => setTitle(trainingTitle(learner, results, null, new Date()))}>
            Ouvrir le diplôme officiel KOLVAR
          </button>
        </div>
      )}
      <div class="cartes-formation">
        {progress.modules.map((card) => (
          <article key={card.module} class="carte carte-module-formation" aria-labelledby={`formation-${card.module}`}>
            <div class="tete-carte-formation">
              <h3 id={`formation-${card.module}`}>{card.nom}</h3>
              <span class={`badge-statut ${card.couleur === 'vert' ? 'green' : 'orange'}`}>{card.badge}</span>
            </div>
            <p class="texte-discret">{card.ligne}</p>
            <div class="actions-formation">
              <button type="button" class="bouton" onClick={() => onPractise(card.module)}>
                <Icon name="formation" />
                <span>S'entraîner en mode formation</span>
              </button>
              <button type="button" class="bouton primaire"
                onClick={() => setQuiz({ moduleId: card.module, quiz: quizOf(card.module), refusal: null })}>
                Passer l'évaluation (/20)
              </button>
              {card.reussi && (
                <button type="button" class="bouton"
                  onClick={() => setTitle(trainingTitle(learner, results, card.module, new Date()))}>
                  Certificat officiel
                </button>
              )}
            </div>
          </article>
        ))}
      </div>
      {quiz && (
        <QuizForm key={quiz.moduleId} quiz={quiz.quiz} moduleId={quiz.moduleId} busy={busy} refusal={quiz.refusal}
          onGrade={(answers) => void grade(answers)} onCancel={() => setQuiz(null)} />
      )}
      {title && (
        <TitlePreview title={title} busy={busy} onDownload={() => void download()} onClose={() => setTitle(null)} />
      )}
    </section>
  );
}
