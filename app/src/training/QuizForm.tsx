// The quiz of one module in a dialog: five questions answered by one choice each,
// "Annuler" and "Corriger et noter (/20)". An incomplete quiz is refused with its message
// and the form stays; Escape is "Annuler".
import { useState } from 'preact/hooks';
import type { Quiz } from '../core/training';
import { Dialog } from '../ui/components/Dialog';

interface Props {
  quiz: Quiz;
  moduleId: string;
  busy: boolean;
  // The refusal to show under the questions, or null.
  refusal: string | null;
  onGrade: (answers: (number | null)[]) => void;
  onCancel: () => void;
}

export function QuizForm({ quiz, moduleId, busy, refusal, onGrade, onCancel }: Props) {
  const [answers, setAnswers] = useState<(number | null)[]>(() => quiz.questions.map(() => null));
  const choose = (question: number, option: number) =>
    setAnswers((current) => current.map((answer, i) => (i === question ? option : answer)));
  return (
    <Dialog title={quiz.titre} extraClass="dialogue-formation" onEscape={onCancel}
      actions={(
        <>
          <button type="button" class="bouton" onClick={onCancel}>Annuler</button>
          <button type="submit" form="formulaire-evaluation" class="bouton primaire" disabled={busy}>
            Corriger et noter (/20)
          </button>
        </>
      )}>
      <form id="formulaire-evaluation" class="evaluation" noValidate onSubmit={(event) => {
        event.preventDefault();
        onGrade(answers);
      }}>
        {quiz.questions.map((question, q) => (
          <fieldset key={question.entete} class="question-evaluation">
            <legend>{question.entete}</legend>
            {question.options.map((option, o) => (
              <label key={option} class="choix-evaluation">
                <input type="radio" name={`${moduleId}-question-${q + 1}`} checked={answers[q] === o}
                  onChange={() => choose(q, o)} />
                <span>{option}</span>
              </label>
            ))}
          </fieldset>
        ))}
        {refusal && <p class="message-erreur" role="alert">{refusal}</p>}
      </form>
    </Dialog>
  );
}
