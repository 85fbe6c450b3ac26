// The "Équipe & Wi-Fi" screen of the owner: the sharing switch and the devices signed
// in, the creation of a collaborator, the current invitation, the check of a code by
// hand, the accounts and the synchronisation packages, with one message strip for what
// was done.
import { useCallback, useEffect, useState } from 'preact/hooks';
import { SyncPackageCard } from '../../backup/SyncPackageCard';
import { createCollaborator, resetAccess, setAccess } from '../../collab/collaborators';
import type { InitialCredentials, NewCollaborator } from '../../collab/collaborators';
import type { DeviceSession, HostSharing } from '../../collab/host_sharing';
import { copyText } from '../../platform/clipboard';
import { whatsAppRecipient } from '../../core/sharing';
import { openWhatsApp } from '../../platform/host-bridge';
import type { LocalStore } from '../../store/database';
import type { Account } from '../../types/store';
import { MessageStrip } from '../components/MessageStrip';
import type { Say, ScreenMessage } from '../components/MessageStrip';
import { countryByCode } from '../organisation/countries';
import type { Structure } from '../organisation/organisation_identity';
import { useOneAtATime } from '../components/one_at_a_time';
import { readAccounts } from '../shell/accounts_list';
import { AccountsTable } from './AccountsTable';
import { CodeCheckCard } from './CodeCheckCard';
import { CollaboratorForm } from './CollaboratorForm';
import { InvitationBlock } from './InvitationBlock';
import { ResetAccessDialog } from './ResetAccessDialog';
import { SharingCard } from './SharingCard';
import { useSharingState } from './use_sharing';
import './team.css';

interface Props {
  store: LocalStore;
  account: Account;
  identity: Structure;
  sharing: HostSharing;
  // Records were written in bulk (a package import or a conflict settled).
  onDataChanged: () => void;
}

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

export function TeamScreen({ store, account, identity, sharing, onDataChanged }: Props) {
  const state = useSharingState(sharing);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [message, setMessage] = useState<ScreenMessage | null>(null);
  const [wifiName, setWifiName] = useState('Wi-Fi Équipe');
  const [resetting, setResetting] = useState<Account | null>(null);
  const [toggling, runToggle] = useOneAtATime();
  const [acting, runAction] = useOneAtATime();
  const say: Say = (text, alert = false) => setMessage({ text, alert });
  const user = account.identifiant;

  const reload = useCallback(async () => setAccounts(await readAccounts(store)), [store]);
  useEffect(() => {
    reload().catch((failure: unknown) => say(failureText(failure), true));
  }, [reload, state.accountsVersion]);

  // Runs an action of the screen; a failure is shown, never swallowed.
  const attempt = (work: () => Promise<void>) => runAction(async () => {
    try {
      await work();
    } catch (failure) {
      say(failureText(failure), true);
    }
  });

  const toggle = () => void runToggle(async () => {
    const result = await sharing.toggle(user);
    say(result.text, result.failed);
  });

  const create = async (input: NewCollaborator): Promise<boolean> => {
    try {
      const result = await createCollaborator(store, input, user);
      if (!result.ok) {
        say(result.message, true);
        return false;
      }
      const invitation = await sharing.invite(result.account);
      await reload();
      say(`Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`);
      return true;
    } catch (failure) {
      say(failureText(failure), true);
      return false;
    }
  };

  const invite = (target: Account) => void attempt(async () => {
    const invitation = await sharing.invite(target);
    say(`Nouvelle invitation 15 minutes générée pour ${target.nom_complet} : code ${invitation.code}.`);
  });

  const changeAccess = (target: Account, active: boolean) => void attempt(async () => {
    const result = await setAccess(store, target.id, active, user);
    if (!result.ok) {
      say(result.message, true);
      return;
    }
    await reload();
    say(active ? `Compte ${target.identifiant} réactivé.` : `Accès de ${target.identifiant} révoqué immédiatement.`);
    await sharing.publish();
  });

  const reset = async (target: Account, credentials: InitialCredentials): Promise<string | null> => {
    try {
      const result = await resetAccess(store, target.id, credentials, user);
      if (!result.ok) return result.message;
      const invitation = await sharing.invite(result.account);
      await reload();
      setResetting(null);
      say(`Accès de ${target.identifiant} réinitialisés. Invitation ${invitation.code} valable 15 minutes prête.`);
      return null;
    } catch (failure) {
      return failureText(failure);
    }
  };

  const checkCode = async (code: string): Promise<boolean> => {
    try {
      const check = await sharing.checkCode(code);
      say(check.message, check.resultat !== 'valide');
      return check.resultat === 'valide';
    } catch (failure) {
      say(failureText(failure), true);
      return false;
    }
  };

  const revokeDevice = (session: DeviceSession) => void attempt(async () => {
    say(await sharing.revokeDevice(session, user));
  });

  const copy = async (text: string, what: 'lien' | 'message') => {
    if (!(await copyText(text))) return;
    say(what === 'lien' ? "Lien d'invitation exact copié dans le presse-papiers."
      : "Message d'invitation copié dans le presse-papiers.");
  };

  // To the collaborator's number in international form; to nobody without one (the code
  // it carries must not go to a stranger).
  const sendOnWhatsApp = async (text: string, number: string) =>
    say((await openWhatsApp(text, whatsAppRecipient(number, String(identity.paysCode)))).message);

  return (
    <section class="ecran-equipe">
      <SharingCard status={state.status} busy={toggling} onToggle={toggle} onRevoke={revokeDevice}>
        <MessageStrip message={message} onClose={() => setMessage(null)} />
      </SharingCard>
      <CollaboratorForm telephonePrefix={`${countryByCode(String(identity.paysCode)).indicatif} `}
        wifiName={wifiName} onWifiName={setWifiName} onCreate={create} />
      {state.current && (
        <InvitationBlock invitation={state.current} wifiName={wifiName} ownerName={account.nom_complet}
          onCopy={(text, what) => void copy(text, what)} onWhatsApp={(text, to) => void sendOnWhatsApp(text, to)} />
      )}
      <CodeCheckCard onCheck={checkCode} />
      <AccountsTable accounts={accounts} busy={acting} onInvite={invite} onSetAccess={changeAccess}
        onReset={setResetting} />
      {resetting && (
        <ResetAccessDialog account={resetting} onReset={(credentials) => reset(resetting, credentials)}
          onCancel={() => setResetting(null)} />
      )}
      <SyncPackageCard store={store} user={user} say={say} onDataChanged={onDataChanged} />
    </section>
  );
}
