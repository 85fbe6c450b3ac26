// In-page checks of the host bridge, run the same way in every host flavour: inside
// the desktop window (injected by the window's test hook) and in Chromium against
// bativa-web (page.evaluate). A function expression: (params) => Promise<report>.
// params: { fichier, contenu, appels } — the file name to save, its text, and how
// many calls the round-trip measure makes.
async (params) => {
  const report = { hote: false, erreurs: {} };
  const host = window.__KOLVAR_HOTE__;
  report.hote = Boolean(host && typeof host.invoke === 'function');
  report.adresse = location.href;

  // The page draws the application only once the core has loaded and answered.
  const drawn = () => (document.getElementById('app')?.children.length ?? 0) > 0;
  const started = performance.now();
  while (!drawn() && performance.now() - started < 20000) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  report.rendu = drawn();
  report.titre = document.title;

  // Storage the application relies on, and WebCrypto (a secure context).
  try {
    localStorage.setItem('kolvar-essai', 'oui');
    report.localStorage = localStorage.getItem('kolvar-essai') === 'oui';
    localStorage.removeItem('kolvar-essai');
  } catch (error) {
    report.localStorage = String(error);
  }
  report.indexedDB = await new Promise((resolve) => {
    try {
      const request = indexedDB.open('kolvar-essai', 1);
      request.onsuccess = () => { request.result.close(); resolve(true); };
      request.onerror = () => resolve(String(request.error));
    } catch (error) {
      resolve(String(error));
    }
  });
  report.webCrypto = typeof crypto !== 'undefined' && typeof crypto.subtle?.digest === 'function';
  if (!report.hote) return report;

  const failure = async (command, args) => {
    try {
      await host.invoke(command, args);
      return null;
    } catch (error) {
      return error instanceof Error ? error.message : `non-Error: ${String(error)}`;
    }
  };
  report.erreurs.argumentManquant = await failure('enregistrer_fichier_local', { dossierApp: 'KOLVAR Bativa' });
  report.erreurs.mauvaisType = await failure('ouvrir_url_externe', { url: 42 });
  report.erreurs.lienRefuse = await failure('ouvrir_url_externe', { url: 'HTTPS://wa.me/242' });
  report.erreurs.commandeInconnue = await failure('commande_inexistante', {});
  report.erreurs.base64 = await failure('enregistrer_fichier_local', {
    dossierApp: 'KOLVAR Bativa', nomFichier: 'jamais.txt', contenuBase64: 'YQ!=', ouvrirApres: false,
  });

  const bytes = new TextEncoder().encode(params.contenu);
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  report.chemin = await host.invoke('enregistrer_fichier_local', {
    dossierApp: 'KOLVAR Bativa', nomFichier: params.fichier, contenuBase64: btoa(binary), ouvrirApres: false,
  });

  // Round trips: a refused link runs the whole bridge and starts nothing.
  const times = [];
  for (let i = 0; i < params.appels; i += 1) {
    const before = performance.now();
    await failure('ouvrir_url_externe', { url: 'refus' });
    times.push(performance.now() - before);
  }
  times.sort((a, b) => a - b);
  report.allerRetourMs = {
    total: times.reduce((a, b) => a + b, 0),
    mediane: times[Math.floor(times.length / 2)] ?? 0,
  };
  return report;
}
