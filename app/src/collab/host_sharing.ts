// Wi-Fi sharing seen from the host device: the server's status, the invitations (the
// list and the current one), the switch, the revocation of a device, and the intake
// cycle, one at a time. The shell runs the cycle every 2 seconds while sharing is on
// and after every local change; the Équipe screen shows the state and acts on it.
import { joiningLink } from '../core/collab';
import type { CodeCheck, Invitation } from '../core/collab';
import {
  defaultWifiStatus, isHostPresent, pullMutations, pushSnapshot, readSharingStatus, revokeSession, startSharing,
  stopSharing,
} from '../platform/host-bridge';
import type { PulledMutations, SnapshotAnswer, WifiStatus } from '../platform/host-bridge';
import type { LocalStore } from '../store/database';
import { appendJournal, latestJournal } from '../store/journal';
import type { Account } from '../types/store';
import { runIntakeCycle } from './intake_cycle';
import type { IntakeOutcome } from './intake_cycle';
import { checkCode, makeInvitation, readInvitations } from './invitations';
import { SnapshotBuilder } from './snapshot_builder';

// The host commands behind sharing (replaceable in tests).
export interface SharingBridge {
  present: () => boolean;
  start: (snapshotJson: string) => Promise<WifiStatus>;
  stop: () => Promise<unknown>;
  status: () => Promise<WifiStatus>;
  push: (snapshotJson: string) => Promise<SnapshotAnswer>;
  pull: () => Promise<PulledMutations>;
  revoke: (token: string) => Promise<unknown>;
}

export const hostBridge: SharingBridge = {
  present: isHostPresent,
  start: (snapshotJson) => startSharing(snapshotJson),
  stop: stopSharing,
  status: readSharingStatus,
  push: pushSnapshot,
  pull: pullMutations,
  revoke: revokeSession,
};

// A session of the server's list, as the devices table reads it.
export interface DeviceSession {
  token: string;
  compte_id?: string;
  identifiant?: string;
  nom_complet?: string;
  role?: string;
  device_label?: string;
  derniere_activite_ms?: number;
  [other: string]: unknown;
}

export interface SharingState {
  status: WifiStatus;
  invitations: Invitation[];
  // The last invitation made since the application started.
  current: Invitation | null;
  // Grows each time the intake wrote accounts (credentials of a first access).
  accountsVersion: number;
}

export const BROWSER_ONLY =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En " +
  'aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l\'application installée.';
export const STOPPED = 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';
export const TOGGLE_FAILED = 'Impossible de basculer le serveur Wi-Fi local : ';

export const startedMessage = (urlBase: string) =>
  `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien ` +
  "d'invitation.";

function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function pageAddress(): string {
  return globalThis.location?.origin ?? '';
}

export interface SharingOptions {
  bridge?: SharingBridge;
  buildSnapshot?: (state: SharingState) => Promise<string>;
}

export class HostSharing {
  state: SharingState = { status: defaultWifiStatus(), invitations: [], current: null, accountsVersion: 0 };

  private readonly bridge: SharingBridge;
  private readonly snapshot: (state: SharingState) => Promise<string>;
  private readonly listeners = new Set<(state: SharingState) => void>();
  private readonly intakeListeners = new Set<(outcome: IntakeOutcome) => void>();
  private running: Promise<void> | null = null;
  private again = false;
  // A local change not pushed yet (and nothing pushed yet by this page).
  private unpublished = true;
  // The journal's last hash when the last push was built.
  private pushedJournal: string | null = null;

  constructor(private readonly store: LocalStore, options: SharingOptions = {}) {
    this.bridge = options.bridge ?? hostBridge;
    const builder = options.buildSnapshot ? null : new SnapshotBuilder(store);
    this.snapshot = options.buildSnapshot
      ?? ((state) => (builder as SnapshotBuilder).build({ invitations: state.invitations }));
  }

  // At start-up: the stored invitations, and the server's status read once (the server
  // may still run from earlier in the same host process).
  async load(): Promise<void> {
    const invitations = await readInvitations(this.store);
    const status = this.bridge.present() ? await this.bridge.status() : defaultWifiStatus();
    this.set({ invitations, status });
  }

  get sharing(): boolean {
    return this.state.status.actif === true;
  }

  // Where joining links lead: the server while sharing is on, else the page's own address.
  get base(): string {
    return this.sharing && this.state.status.url_base !== '' ? this.state.status.url_base : pageAddress();
  }

  subscribe(listener: (state: SharingState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // Hears each cycle's outcome once its changes are in the store.
  onTakenIn(listener: (outcome: IntakeOutcome) => void): () => void {
    this.intakeListeners.add(listener);
    return () => this.intakeListeners.delete(listener);
  }

  private set(change: Partial<SharingState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener(this.state);
  }

  // The switch: starts or stops the server, journals it and answers the message to
  // show, `failed` when nothing was switched.
  async toggle(user: string): Promise<{ text: string; failed: boolean }> {
    if (!this.bridge.present()) return { text: BROWSER_ONLY, failed: true };
    try {
      if (this.sharing) {
        await this.bridge.stop();
        this.set({ status: defaultWifiStatus() });
        await appendJournal(this.store, { utilisateur: user, action: 'ARRET_WIFI_LOCAL', cible: 'serveur_lan', details: 'arrete' });
        return { text: STOPPED, failed: false };
      }
      // A cycle still running from before the stop may hold changes it pulled and has not
      // stored yet: the server's copy starts from the store once they are in.
      if (this.running) await this.running;
      const status = await this.bridge.start(await this.snapshot(this.state));
      const current = this.state.current;
      this.set({
        status,
        current: current && status.url_base ? { ...current, lien_local: joiningLink(status.url_base, current.code) } : current,
      });
      await appendJournal(this.store, {
        utilisateur: user, action: 'DEMARRAGE_WIFI_LOCAL', cible: status.url_base, details: 'actif',
      });
      return { text: startedMessage(status.url_base), failed: false };
    } catch (error) {
      return { text: TOGGLE_FAILED + failureText(error), failed: true };
    }
  }

  // A new 15-minute invitation of `account`, first in the list and current; published
  // at once while sharing is on.
  async invite(account: Account): Promise<Invitation> {
    const made = await makeInvitation(this.store, account, this.base);
    this.set({ invitations: made.list, current: made.invitation });
    void this.publish();
    return made.invitation;
  }

  async checkCode(typed: string): Promise<CodeCheck> {
    const check = await checkCode(this.store, typed);
    if (check.liste) this.set({ invitations: check.liste });
    return check;
  }

  // Revokes one device's session on the server; its row leaves the list at once.
  async revokeDevice(session: DeviceSession, user: string): Promise<string> {
    const label = `${session.identifiant ?? ''} (${session.device_label ?? ''})`;
    await this.bridge.revoke(session.token);
    const sessions = this.state.status.sessions.filter((s) => (s as DeviceSession).token !== session.token);
    this.set({ status: { ...this.state.status, sessions } });
    await appendJournal(this.store, {
      utilisateur: user, action: 'REVOCATION_APPAREIL_WIFI', cible: label, details: session.token.slice(0, 10),
    });
    return `Appareil « ${label} » déconnecté et révoqué immédiatement.`;
  }

  // The 2-second tick: a cycle unless one is running.
  tick(): Promise<void> {
    if (this.running) return Promise.resolve();
    return this.cycles();
  }

  // After a local change: a cycle now, or right after the running one, so that the
  // change is published. Resolves once it is.
  publish(): Promise<void> {
    this.unpublished = true;
    if (!this.running) return this.cycles();
    this.again = true;
    return this.running;
  }

  private cycles(): Promise<void> {
    const run = async () => {
      do {
        this.again = false;
        if (!this.bridge.present() || !this.sharing) return;
        try {
          await runIntakeCycle({
            store: this.store,
            pull: this.bridge.pull,
            publish: (outcome) => this.publishIfChanged(outcome),
          }, (outcome) => this.takenIn(outcome));
        } catch {
          // A failed cycle is dropped without a message: what it pulled waits in the
          // store, and the next cycle starts normally.
        }
      } while (this.again);
    };
    this.running = run().finally(() => {
      this.running = null;
    });
    return this.running;
  }

  // Builds and pushes the snapshot unless nothing changed since the last push: nothing
  // taken in, no local change announced, and the journal (which every write of the
  // registers, accounts and identity extends) where it was. A push costs the screen
  // the sending of every record, so a quiet cycle only pulls.
  private async publishIfChanged(outcome: IntakeOutcome): Promise<void> {
    const journal = (await latestJournal(this.store, 1))[0]?.hash_courant ?? '';
    if (!this.unpublished && !outcome.batch && journal === this.pushedJournal) return;
    this.unpublished = false;
    try {
      await this.bridge.push(await this.snapshot(this.state));
    } catch (failure) {
      this.unpublished = true;
      throw failure;
    }
    this.pushedJournal = journal;
  }

  private takenIn(outcome: IntakeOutcome): void {
    const status = { ...this.state.status };
    if (outcome.sessions) status.sessions = outcome.sessions;
    if (outcome.revision !== undefined) status.revision = outcome.revision;
    this.set({
      status,
      invitations: outcome.invitations ?? this.state.invitations,
      accountsVersion: this.state.accountsVersion + (outcome.accountsChanged ? 1 : 0),
    });
    for (const listener of this.intakeListeners) listener(outcome);
  }
}
