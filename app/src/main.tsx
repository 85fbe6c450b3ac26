// Entry point of the page: loads the core, then shows the application. Until then the
// page shows its loading line, which the application keeps showing while it starts.
// Which device this is needs no core: it is asked of the Wi-Fi server meanwhile.
import { render } from 'preact';
import { loadCore } from './core/core';
import { App } from './App';
import { detectStart } from './collab/wifi_detection';
import { productName } from './core/catalogue';
import { askPersistentStorage } from './platform/persistent_storage';
import './ui/styles/app.css';

const root = document.getElementById('app');

async function start(): Promise<void> {
  if (!root) return;
  askPersistentStorage();
  const detection = detectStart();
  await loadCore();
  document.title = productName();
  document.getElementById('chargement')?.remove();
  render(<App detection={detection} />, root);
}

void start();
