// The application's top component. Until the shell exists it shows the product
// name and the five registers of the catalogue, read from the core.
import { catalogue, productName } from './core/catalogue';

export function App() {
  const modules = catalogue();
  return (
    <main>
      <h1>{productName()}</h1>
      <ul>
        {modules.map((module) => (
          <li key={module.id}>{module.nom}</li>
        ))}
      </ul>
    </main>
  );
}
