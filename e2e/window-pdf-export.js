// In-page scenario of the desktop window, injected by its test hook: a fresh
// installation through the setup assistant, the samples, the sites register, the first
// record's "Exporter PDF" and the message it shows; and whether the page's PDF worker
// answers in the window. A function expression: (params) => Promise<report>; the report
// holds `message` and `worker`, or `erreur` and the step.
async () => {
  const report = { etape: 'début' };
  const until = async (find, what) => {
    report.etape = what;
    const started = performance.now();
    while (performance.now() - started < 30000) {
      const found = find();
      if (found) return found;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`délai dépassé : ${what}`);
  };
  const clean = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
  const buttonNamed = (name, within = document) =>
    Array.from(within.querySelectorAll('button')).find((b) => clean(b.textContent) === name);
  // The input of a label (its `for`, or the input inside it).
  const field = (label) => {
    const found = Array.from(document.querySelectorAll('label')).find((l) => clean(l.textContent).startsWith(label));
    return found?.control ?? null;
  };
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  try {
    type(await until(() => field('Identifiant du Propriétaire *'), 'assistant'), 'Chef');
    type(await until(() => field('Code PIN personnel (6 chiffres) *'), 'code PIN'), '123456');
    (await until(() => buttonNamed('Créer le compte et démarrer'), 'création du compte')).click();
    (await until(() => buttonNamed('Charger des exemples (5 modules)'), 'tableau de bord')).click();
    await until(() => !buttonNamed('Charger des exemples (5 modules)'), 'exemples');
    const sideBar = await until(() => document.querySelector('.barre-laterale'), 'barre latérale');
    Array.from(sideBar.querySelectorAll('button')).find((b) => clean(b.textContent).includes('Chantiers et clients'))
      .click();
    const row = await until(() => document.querySelector('.tableau-liste tbody tr'), 'liste des chantiers');
    buttonNamed('Ouvrir', row).click();
    (await until(() => buttonNamed('Exporter PDF'), 'fiche détaillée')).click();
    report.message = await until(() => {
      const text = clean(document.querySelector('.barre-info p')?.textContent);
      return text.startsWith('Fichier enregistré') || text.startsWith('Échec') || text.startsWith('Erreur') ? text : null;
    }, 'export PDF');
    report.etape = 'worker PDF';
    report.worker = await new Promise((resolve) => {
      const worker = new Worker(new URL('pdf_worker.js', location.href));
      worker.onmessage = (event) => resolve(String(event.data.valeur ?? event.data.erreur).slice(0, 8));
      worker.onerror = (event) => resolve(`erreur : ${event.message}`);
      worker.postMessage({ id: 1, definition: { titre: 'Essai' } });
    });
  } catch (error) {
    report.erreur = String(error);
  }
  return report;
}
