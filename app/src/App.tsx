// The application: start-up, then the setup assistant, the sign-in screen or the
// full shell, with the state the shell keeps (session, identity, theme, navigation,
// counts) and the work it does when they change.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { createOwner } from './access/owner';
import { BackupDialog } from './backup/BackupDialog';
import type { BackupMode } from './backup/BackupDialog';
import { conflictQueue } from './backup/conflict_queue';
import type { ConflictChoice } from './core/backup';
import { ConflictDialog } from './backup/ConflictDialog';
import { usePendingConflicts } from './backup/use_conflicts';
import { browserWifiClient } from './collab/browser_wifi_client';
import { HostSharing } from './collab/host_sharing';
import type { WifiClient } from './collab/wifi_client';
import type { Detection } from './collab/wifi_detection';
import type { WifiAccount } from './collab/wifi_token';
import { endSession, sessionAccount } from './access/session';
import { permissionsForRole, roleLabel } from './core/accounts';
import type { DeviceKind } from './core/accounts';
import { catalogue, productConfiguration, supportTelephone } from './core/catalogue';
import { preferenceStore } from './platform/key_value_store';
import { openStore } from './store/database';
import type { LocalStore } from './store/database';
import { getParametre } from './store/key_value';
import { ChangeSignal, LocalRecordPort, readCounts, recordPortFor } from './store/record_port';
import type { Counts } from './store/record_port';
import { generateSamples } from './store/samples';
import type { Account, Permissions } from './types/store';
import { identityFromDraft } from './ui/assistant/assistant_draft';
import type { AssistantDraft } from './ui/assistant/assistant_draft';
import { focusElement } from './ui/components/focus_layer';
import { MessageStrip } from './ui/components/MessageStrip';
import type { ScreenMessage } from './ui/components/MessageStrip';
import { formDisplayForSignIn } from './ui/form/form_display';
import type { FormState } from './ui/form/form_state';
import type { Say } from './ui/settings/SettingsScreen';
import { overDefaults, STRUCTURE_KEY } from './ui/organisation/organisation_identity';
import type { Structure } from './ui/organisation/organisation_identity';
import { storeIdentity } from './ui/organisation/save_identity';
import { ConnectionBanner } from './ui/collab/ConnectionBanner';
import { JoinScreen } from './ui/collab/JoinScreen';
import { AboutScreen } from './ui/screens/AboutScreen';
import { Dashboard } from './ui/screens/Dashboard';
import { HelpScreen } from './ui/screens/HelpScreen';
import { JournalScreen } from './ui/screens/JournalScreen';
import { ModuleScreen } from './ui/module/ModuleScreen';
import { SetupAssistant } from './ui/screens/SetupAssistant';
import { SettingsScreen } from './ui/settings/SettingsScreen';
import { SignInScreen } from './ui/screens/SignInScreen';
import { TeamScreen } from './ui/team/TeamScreen';
import { TrainingScreen } from './training/TrainingScreen';
import { readAccounts } from './ui/shell/accounts_list';
import { AppFrame } from './ui/shell/AppFrame';
import { AppHeader } from './ui/shell/AppHeader';
import { BottomBar } from './ui/shell/BottomBar';
import { ContextBar } from './ui/shell/ContextBar';
import { attachIdleLock, IdleLock } from './ui/shell/idle_lock';
import { MinimalHeader } from './ui/shell/MinimalHeader';
import { ModuleDrawer } from './ui/shell/ModuleDrawer';
import type { ModuleBackHandler, ModuleScreenReport } from './ui/shell/module_screen_port';
import { MoreDrawer } from './ui/shell/MoreDrawer';
import {
  backRequest, closeDrawers, initialNavigation, keepEditing, leaveWithoutSaving, requestNavigation, screenAllowed,
  toggleModuleDrawer, toggleMoreDrawer,
} from './ui/shell/navigation';
import type { Access, Navigation, NavigationResult, NavigationState } from './ui/shell/navigation';
import { NavigationGuardDialog } from './ui/shell/NavigationGuardDialog';
import { PeriodicWork } from './ui/shell/periodic_work';
import { chromeFor } from './ui/shell/responsive';
import type { Layout } from './ui/shell/responsive';
import type { Screen } from './ui/shell/screen_registry';
import type { FrameFacts, ShellActions } from './ui/shell/shell_actions';
import { SideBar } from './ui/shell/SideBar';
import { otherTheme, readTheme, storeTheme } from './ui/shell/theme';
import type { Theme } from './ui/shell/theme';
import { TrainingBanner } from './ui/shell/TrainingBanner';
import { useKeyboardOpen, useLayout } from './ui/shell/viewport_hooks';

export const LOCK_REASON_START = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
export const LOCK_REASON_MANUAL = 'Session verrouillée manuellement.';

const NO_PERMISSION: Permissions = {
  peutEcrire: false, peutSupprimer: false, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false,
};

// A form with unsaved changes left open when the device locked: kept in memory only,
// shown again when the same account unlocks, forgotten when another one does.
interface HeldForm {
  accountId: string;
  moduleId: string;
  training: boolean;
  form: FormState;
}

interface Started {
  detection: Detection;
  store: LocalStore;
  accounts: Account[];
  account: Account | null;
  identity: Structure;
  counts: Counts;
  // Wi-Fi sharing of the host device (none on a collaborator device).
  sharing: HostSharing | null;
  // The collaborator client (collaborator device only) and the message a failed
  // resumption hands to the join screen.
  wifi: WifiClient | null;
  joinMessage: string;
}

// The signed-in collaborator as the shell holds an account (the server never sends
// the credentials).
function shellAccount(compte: WifiAccount): Account {
  return { ...compte, sel_hex: '', pin_hash_hex: '' };
}

// Start-up of a collaborator device: a stored token reads the snapshot once; the
// device is signed in again when it answers with an account. Its own database holds
// its training records only.
async function startCollaborator(detection: Detection): Promise<Started> {
  const store = await openStore();
  const wifi = browserWifiClient();
  const resumed = await wifi.resume();
  const account = wifi.account ? shellAccount(wifi.account) : null;
  return {
    detection, store, accounts: account ? [account] : [], account, identity: overDefaults(wifi.structure),
    counts: await wifi.counts(), sharing: null, wifi, joinMessage: resumed.message,
  };
}

// Start-up: which device this is, decided first; then, on the host device, the
// accounts and the session, the organisation identity over its defaults, the
// invitations and the Wi-Fi server's status, the counts.
async function startUp(detecting: Promise<Detection>): Promise<Started> {
  const detection = await detecting;
  if (detection.estSecondaire) return startCollaborator(detection);
  const store = await openStore();
  const sharing = new HostSharing(store);
  const [accounts, stored, counts] = await Promise.all([
    readAccounts(store), getParametre(store, STRUCTURE_KEY), readCounts(store), sharing?.load(),
  ]);
  const account = accounts.length > 0 ? sessionAccount(accounts) : null;
  return {
    detection, store, accounts, account, identity: overDefaults(stored), counts, sharing, wifi: null, joinMessage: '',
  };
}

// `detection`: which device this is, asked by the page's entry point as it starts.
export function App({ detection }: { detection: Promise<Detection> }) {
  const product = productConfiguration();
  const [started, setStarted] = useState<Started | null>(null);
  const [failure, setFailure] = useState('');
  const layout = useLayout();

  useEffect(() => {
    startUp(detection).then(setStarted, (error: unknown) => setFailure(error instanceof Error ? error.message : String(error)));
  }, []);

  if (!started) {
    return (
      <div class="chargement">
        <p>{`Chargement de ${product.nom}...`}</p>
        {failure && <p class="message-erreur">{failure}</p>}
      </div>
    );
  }
  return <Application started={started} layout={layout} />;
}

function Application({ started, layout }: { started: Started; layout: Layout }) {
  const product = productConfiguration();
  const modules = catalogue();
  const { store, detection, sharing, wifi } = started;
  const collaborator = detection.estSecondaire;
  const device: DeviceKind = collaborator ? 'collaborateur' : 'hote';

  const [accounts, setAccounts] = useState(started.accounts);
  const [account, setAccount] = useState<Account | null>(started.account);
  const [lockReason, setLockReason] = useState<string | null>(
    started.accounts.length > 0 && !started.account ? LOCK_REASON_START : null,
  );
  const [identity, setIdentity] = useState(started.identity);
  const [counts, setCounts] = useState(started.counts);
  const [theme, setTheme] = useState<Theme>(() => readTheme(preferenceStore));
  const [nav, setNav] = useState<NavigationState>(() => initialNavigation(modules[0]?.id ?? ''));
  const [training, setTraining] = useState(false);
  // Set when training mode is switched on from a new-record form: the module screen,
  // shown again in training mode, opens its new-record form once.
  const practiseForm = useRef(false);
  const [sideBarCollapsed, setSideBarCollapsed] = useState(false);
  const [moduleReport, setModuleReport] = useState<ModuleScreenReport>({});
  const backHandler = useRef<ModuleBackHandler | null>(null);
  const heldForm = useRef<HeldForm | null>(null);
  const resumedForm = useRef<FormState | null>(null);
  const session = useRef({ account, training });
  session.current = { account, training };
  const keyboard = useKeyboardOpen();
  // The backup passphrase dialog and the screen that opened it (it says the outcome).
  const [backup, setBackup] = useState<(BackupMode & { say: Say }) | null>(null);
  const backupBusy = useRef(false);
  const conflicts = usePendingConflicts(conflictQueue);
  const [conflictMessage, setConflictMessage] = useState<ScreenMessage | null>(null);

  const permissions = useMemo(() => (account ? permissionsForRole(account.role) : NO_PERMISSION), [account]);
  const access: Access = { collaborator, permissions };
  const navRef = useRef(nav);
  navRef.current = nav;

  // The theme is applied to the whole page and written for the device and the account.
  useEffect(() => {
    document.documentElement.dataset['theme'] = theme;
    storeTheme(preferenceStore, theme, account?.id ?? null);
  }, [theme, account]);

  // Where the screens read and write records: chosen from the device and the training
  // flag; the counts always come from the records outside training.
  const elsewhere = useMemo(() => new ChangeSignal(), []);
  const user = account?.identifiant ?? '';
  const portFor = useCallback((inTraining: boolean) => recordPortFor(device, inTraining, {
    local: (flag) => new LocalRecordPort(store, user, flag, elsewhere), wifi,
  }), [device, store, user, elsewhere, wifi]);
  const port = useMemo(() => portFor(training), [portFor, training]);
  const countsPort = useMemo(() => portFor(false), [portFor]);
  const refreshCounts = useCallback(async () => setCounts(await countsPort.counts()), [countsPort]);
  // Grows when collaborators' changes were taken in: the open screens read again.
  const [takenIn, setTakenIn] = useState(0);
  const work = useMemo(() => new PeriodicWork({
    counts: () => void refreshCounts(),
    screens: () => {
      setTakenIn((version) => version + 1);
      elsewhere.emit();
    },
  }), [refreshCounts, elsewhere]);
  useEffect(() => (sharing ? work.followSharing(sharing) : undefined), [work, sharing]);
  // Data changed (a save, a deletion, an import, samples, an account): the counts
  // follow, and the change is published while Wi-Fi sharing is on.
  const dataChanged = () => work.dataChanged('local');
  // Save identity: the record becomes the current identity, then is stored with its
  // journal entry; while sharing is on, one intake cycle carries it to collaborators.
  const saveIdentity = async (structure: Structure) => {
    setIdentity(structure);
    await storeIdentity(store, structure, account?.identifiant ?? null);
    work.publish();
  };

  const apply = (result: NavigationResult) => {
    navRef.current = result.state;
    setNav(result.state);
    if (result.work.refreshCounts) void refreshCounts();
    if (result.work.scrollTop) window.scrollTo(0, 0);
  };
  const navigate = (navigation: Navigation) => apply(requestNavigation(navRef.current, navigation, access));

  const lock = useCallback((reason: string) => {
    const form = backHandler.current?.formInProgress() ?? null;
    const { account: locked, training: inTraining } = session.current;
    const place = navRef.current.current;
    heldForm.current = form && locked && place.screen === 'module'
      ? { accountId: locked.id, moduleId: place.moduleId, training: inTraining, form } : null;
    endSession();
    setBackup(null);
    setAccount(null);
    setLockReason(reason);
    setNav((state) => closeDrawers(state));
    readAccounts(store).then(setAccounts, () => undefined);
  }, [store]);

  // The account keeps the theme and the form display shown; the theme effect writes
  // the theme under its key. The account that locked with a form open finds it again;
  // any other goes home.
  const signedIn = (signed: Account) => {
    formDisplayForSignIn(preferenceStore, layout.phone, signed.id);
    setAccount(signed);
    setLockReason(null);
    const held = heldForm.current?.accountId === signed.id ? heldForm.current : null;
    heldForm.current = null;
    resumedForm.current = held?.form ?? null;
    if (held) setTraining(held.training);
    const target: Navigation = held ? { kind: 'module', moduleId: held.moduleId }
      : { kind: 'ecran', screen: 'accueil', reset: true };
    const signedAccess: Access = { collaborator, permissions: permissionsForRole(signed.role) };
    apply(requestNavigation({ ...navRef.current, moduleUnsaved: false }, target, signedAccess));
  };

  const finishAssistant = async (draft: AssistantDraft, pin: string) => {
    const structure = identityFromDraft(draft);
    const owner = await createOwner(store, { identifiant: draft.identifiant, pin, structure });
    setIdentity(overDefaults(structure));
    setAccounts(await readAccounts(store));
    signedIn(owner);
  };

  // The passphrase dialog stays while its key is derived and its data written.
  const closeBackup = () => {
    if (!backupBusy.current) setBackup(null);
  };
  const chooseVersion = async (choice: ConflictChoice) => {
    setConflictMessage(null);
    const text = await conflictQueue.settleFirst(choice);
    setConflictMessage(text ? { text, alert: false } : null);
  };

  const back = () => {
    const result = backRequest(navRef.current, {
      calendarOpen: moduleReport.calendarOpen === true,
      passphraseDialogOpen: backup !== null,
      conflictCount: conflictQueue.count,
      offerToModuleScreen: () => backHandler.current?.offerBack() ?? false,
    });
    if (result.step === 'fermer-calendrier') backHandler.current?.closeCalendar();
    if (result.step === 'fermer-phrase-secrete') closeBackup();
    if (result.step === 'vider-conflits') conflictQueue.clear();
    apply(result);
  };
  const backRef = useRef(back);
  backRef.current = back;

  // The idle watch runs while an account is signed in: it locks the host device and
  // ends a collaborator's Wi-Fi session.
  const signedInId = account?.id ?? null;
  useEffect(() => {
    if (signedInId === null) return undefined;
    const end = (message: string) => (wifi ? void wifi.disconnect(message) : lock(message));
    const idle = new IdleLock(device, () => Date.now(), end);
    return attachIdleLock(idle, window);
  }, [signedInId, device, lock, wifi]);

  // A collaborator device follows its client: the account and identity of the last
  // exchange, the counts of the snapshot copy, the join screen when the session ends
  // (with the reason), and the synchronisation every 4 seconds while signed in.
  const [joinMessage, setJoinMessage] = useState(started.joinMessage);
  const [, setWifiState] = useState(0);
  const signedInRef = useRef(signedIn);
  signedInRef.current = signedIn;
  useEffect(() => {
    if (!wifi) return undefined;
    const stopState = wifi.onStateChange(() => {
      setWifiState((version) => version + 1);
      if (wifi.structure) setIdentity(overDefaults(wifi.structure));
      const compte = wifi.account;
      const current = session.current.account;
      if (compte && !current) {
        setJoinMessage('');
        signedInRef.current(shellAccount(compte));
      } else if (compte && current && (compte.role !== current.role || compte.nom_complet !== current.nom_complet)) {
        setAccount(shellAccount(compte));
      } else if (!compte && current) {
        setAccount(null);
      }
    });
    const stopEnded = wifi.onEnded((message) => {
      setJoinMessage(message);
      setTraining(false);
      setBackup(null);
      setNav((state) => closeDrawers(state));
    });
    return () => {
      stopState();
      stopEnded();
    };
  }, [wifi]);
  useEffect(() => (wifi ? wifi.subscribe(() => void refreshCounts()) : undefined), [wifi, refreshCounts]);
  useEffect(() => (wifi && signedInId !== null ? work.followWifi(wifi) : undefined), [work, wifi, signedInId]);

  // Arriving on a screen gives the focus to its heading.
  useEffect(() => {
    if (account) focusElement(document.querySelector<HTMLElement>('.contenu .titre-ecran'));
  }, [nav.visit, account !== null]);

  // A platform back action (the browser's or the system's) is a back request.
  const inShell = account !== null;
  useEffect(() => {
    if (!inShell) return undefined;
    window.history.pushState({ kolvar: 'retour' }, '');
    const onPop = () => {
      backRef.current();
      window.history.pushState({ kolvar: 'retour' }, '');
    };
    window.addEventListener('popstate', onPop);
    return () => window.removeEventListener('popstate', onPop);
  }, [inShell]);

  if (collaborator && !account) {
    return (
      <AppFrame layout={layout}>
        <MinimalHeader productName={product.nom} layout={layout} />
        <JoinScreen detection={detection} message={joinMessage} onSignedIn={(signIn) => void wifi?.signedIn(signIn)} />
      </AppFrame>
    );
  }
  if (!collaborator && accounts.length === 0) {
    return (
      <AppFrame layout={layout}>
        <MinimalHeader productName={product.nom} layout={layout} />
        <SetupAssistant productName={product.nom} onFinish={finishAssistant} />
      </AppFrame>
    );
  }
  if (!account) {
    return (
      <AppFrame layout={layout}>
        <MinimalHeader productName={product.nom} layout={layout} />
        <SignInScreen productName={product.nom} lockReason={lockReason} accounts={accounts}
          readAccounts={() => readAccounts(store)} onSignedIn={signedIn} />
      </AppFrame>
    );
  }

  const screen = nav.current.screen;
  const chrome = chromeFor({
    layout, screen, moduleView: nav.moduleView, keyboardOpen: keyboard,
    settingsOffered: screenAllowed('parametres', access),
  });
  const facts: FrameFacts = {
    productName: product.nom, modules, access, identifiant: account.identifiant, theme, screen,
    selectedModuleId: nav.current.moduleId,
  };
  const actions: ShellActions = {
    openScreen: (target: Screen, reset = false) => navigate({ kind: 'ecran', screen: target, reset }),
    openModule: (moduleId) => navigate({ kind: 'module', moduleId }),
    back,
    toggleModuleDrawer: () => setNav(toggleModuleDrawer(navRef.current)),
    toggleMoreDrawer: () => setNav(toggleMoreDrawer(navRef.current)),
    toggleSideBar: () => setSideBarCollapsed((collapsed) => !collapsed),
    toggleTheme: () => setTheme(otherTheme),
    lock: () => (wifi ? void wifi.disconnect() : lock(LOCK_REASON_MANUAL)),
  };
  const moduleDrawer = nav.moduleDrawerOpen && chrome.menuButton;
  const moreDrawer = nav.moreDrawerOpen && layout.phone;
  const selected = modules.find((module) => module.id === nav.current.moduleId) ?? modules[0];

  const loadSamples = async () => {
    await generateSamples(store, account.identifiant);
    await refreshCounts();
    work.publish();
  };


  const body = (() => {
    switch (screen) {
      case 'accueil':
        return (
          <Dashboard identity={identity} accountName={account.nom_complet} roleName={roleLabel(account.role)}
            modules={modules} counts={counts} phone={layout.phone}
            samplesOffered={!collaborator && permissions.peutEcrire} collaboratorConnected={wifi ? wifi.online : null}
            backup={!collaborator && permissions.peutGererParametres
              ? { store, onBackup: (say) => setBackup({ mode: 'export', say }) } : null}
            onLoadSamples={loadSamples} onOpenHelp={() => actions.openScreen('aide')} onOpenModule={actions.openModule} />
        );
      case 'module':
        return selected ? (
          <ModuleScreen module={selected} port={port} identity={identity} permissions={permissions}
            accountId={account.id} training={training} view={nav.moduleView}
            report={(report) => {
              setModuleReport((current) => ({ ...current, ...report }));
              if (report.unsaved !== undefined || report.view !== undefined) {
                setNav((state) => ({
                  ...state, moduleUnsaved: report.unsaved ?? state.moduleUnsaved, moduleView: report.view ?? state.moduleView,
                }));
              }
            }}
            registerBackHandler={(handler) => (backHandler.current = handler)}
            takeResumedForm={() => {
              const form = resumedForm.current;
              resumedForm.current = null;
              return form;
            }}
            onDataChanged={dataChanged}
            onStartTraining={() => {
              practiseForm.current = true;
              setTraining(true);
            }}
            takeNewFormRequest={() => {
              const requested = practiseForm.current;
              practiseForm.current = false;
              return requested;
            }} />
        ) : null;
      case 'parametres':
        return (
          <SettingsScreen store={store} account={account} identity={identity} phone={layout.phone}
            onIdentityChange={setIdentity} onSaveIdentity={saveIdentity} onDataChanged={dataChanged}
            onBackup={(request, say) => setBackup({ ...request, say })} />
        );
      case 'equipe':
        return sharing ? (
          <TeamScreen store={store} account={account} identity={identity} sharing={sharing}
            onDataChanged={dataChanged} />
        ) : null;
      case 'journal':
        return <JournalScreen store={store} changedElsewhere={takenIn} />;
      case 'formation':
        return (
          <TrainingScreen store={store} learner={account.nom_complet} onPractise={(moduleId) => {
            setTraining(true);
            actions.openModule(moduleId);
          }} />
        );
      case 'aide':
        return (
          <HelpScreen productName={product.nom} supportTelephone={supportTelephone()} modules={modules}
            onOpenTraining={screenAllowed('formation', access) ? () => actions.openScreen('formation') : null}
            onOpenModule={actions.openModule} />
        );
      case 'apropos':
        return <AboutScreen product={product} />;
      default:
        return null;
    }
  })();

  return (
    <AppFrame layout={layout} extra={[chrome.bottomBar ? 'avec-barre-basse' : '']}>
      {wifi && (
        <ConnectionBanner online={wifi.online} name={account.nom_complet} role={account.role} waiting={wifi.waiting}
          onSynchronise={() => void wifi.synchroniseNow()} onDisconnect={() => void wifi.disconnect()} />
      )}
      {training && <TrainingBanner onLeave={() => setTraining(false)} />}
      <AppHeader facts={facts} actions={actions} chrome={chrome} layout={layout} moduleDrawerOpen={moduleDrawer}
        sideBarCollapsed={sideBarCollapsed} />
      {(moduleDrawer || moreDrawer) && (
        <div class="voile-tiroir" role="presentation" onClick={() => setNav(closeDrawers(navRef.current))} />
      )}
      {moduleDrawer && <ModuleDrawer facts={facts} actions={actions} />}
      <div class="corps">
        {chrome.sideBar !== 'aucune' && !(chrome.sideBar === 'large' && sideBarCollapsed) && (
          <SideBar facts={facts} actions={actions} wide={chrome.sideBar === 'large'} />
        )}
        <main class="zone-principale">
          {chrome.contextBar && <ContextBar screen={screen} actions={actions} />}
          <MessageStrip message={conflictMessage} onClose={() => setConflictMessage(null)} />
          <div class="contenu" key={nav.visit}>{body}</div>
        </main>
      </div>
      {chrome.bottomBar && <BottomBar facts={facts} actions={actions} moreOpen={moreDrawer} />}
      {moreDrawer && <MoreDrawer facts={facts} actions={actions} />}
      {backup && (
        <BackupDialog request={backup} store={store} structure={identity} user={account.identifiant}
          reportBusy={(busy) => (backupBusy.current = busy)} onCancel={closeBackup}
          onRestored={(restored) => {
            if (restored.structure) setIdentity(overDefaults(restored.structure));
            dataChanged();
          }}
          onDone={(message, alert) => {
            backup.say(message, alert);
            setBackup(null);
          }} />
      )}
      {conflicts.first && (
        <ConflictDialog key={conflicts.first.conflict.table + conflicts.first.conflict.id} pending={conflicts.first}
          count={conflicts.count} onChoose={chooseVersion} onPostpone={() => conflictQueue.clear()} />
      )}
      {nav.guarded && (
        <NavigationGuardDialog onStay={() => setNav(keepEditing(navRef.current))}
          onLeave={() => apply(leaveWithoutSaving(navRef.current))} />
      )}
    </AppFrame>
  );
}
