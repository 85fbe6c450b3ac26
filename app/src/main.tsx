// Entry point of the page: loads the core, then shows the application.
import { render } from 'preact';
import { loadCore } from './core/core';
import { App } from './App';
import { productName } from './core/catalogue';

const root = document.getElementById('app');

async function start(): Promise<void> {
  if (!root) return;
  root.textContent = 'Chargement de KOLVAR Bativa...';
  await loadCore();
  document.title = productName();
  render(<App />, root);
}

void start();
