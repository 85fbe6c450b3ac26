import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { SignInRequest, WifiAnswer } from '../../collab/wifi_join_requests';
import { loadTestCore } from '../../store/store_fixture';
import { FIRST_ACCESS_DETECTED, submitInvitation, submitSignIn } from './join_flow';
import type { AccountFacts, JoinTools, SignInForm } from './join_flow';

await loadTestCore();

const NETWORK = "Erreur de communication avec l'appareil maître sur le Wi-Fi local.";
type Reply = Record<string, unknown> | 'injoignable';
const reply = (body: Reply): WifiAnswer => (body === 'injoignable' ? { reached: false } : { reached: true, body });

// A fake Wi-Fi server: one answer per route, every request written down.
function fakeServer(answers: { join?: Reply; salt?: Reply; login?: Reply }) {
  const requests: string[] = [];
  const logins: SignInRequest[] = [];
  const tools: JoinTools = {
    server: {
      join: async (code, label) => {
        requests.push(`rejoindre ${code} ${label}`);
        return reply(answers.join ?? {});
      },
      readSalt: async (identifiant) => {
        requests.push(`salt ${identifiant}`);
        return reply(answers.salt ?? {});
      },
      signIn: async (request) => {
        requests.push('login');
        logins.push(request);
        return reply(answers.login ?? {});
      },
    },
    hash: async (secret, sel) => `h(${secret},${sel})`,
    newSalt: () => 'sel-neuf',
    deviceLabel: 'Téléphone / Tablette Android',
  };
  return { tools, requests, logins };
}

const ACCOUNT = {
  ok: true, identifiant: 'paul', nom_complet: 'Paul Ngoma', role: 'operateur', premier_acces: true,
  a_mot_de_passe: true, sel_hex: 'sel-initial',
};
const SIGNED_IN = { ok: true, token: 't'.repeat(64), compte: { id: 'c1', identifiant: 'paul' }, structure: { nomOrganisme: 'BTP' }, revision: 3 };

test('an invitation code is checked, sent trimmed with the device label, and its answer read', async () => {
  const cases: [string, Reply, string][] = [
    ['12345', ACCOUNT, "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire."],
    ['12a456', ACCOUNT, "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire."],
    [' 123456 ', 'injoignable', "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local."],
    ['123456', { ok: false, erreur: 'Cette invitation a déjà été utilisée.' }, 'Cette invitation a déjà été utilisée.'],
    ['123456', { ...ACCOUNT, sel_hex: '' }, "Code d'invitation refusé par l'appareil maître."],
    ['123456', { ...ACCOUNT, ok: 'true' }, "Code d'invitation refusé par l'appareil maître."],
  ];
  for (const [code, answer, error] of cases) {
    const fake = fakeServer({ join: answer });
    assert.deepEqual(await submitInvitation(code, fake.tools), { ok: false, error }, code);
    assert.deepEqual(fake.requests, code.trim().length === 6 && /^\d+$/.test(code.trim())
      ? ['rejoindre 123456 Téléphone / Tablette Android'] : [], code);
  }

  const first = await submitInvitation(' 123456', fakeServer({ join: ACCOUNT }).tools);
  assert.deepEqual(first, {
    ok: true, identifiant: 'paul', name: 'Paul Ngoma',
    facts: { selHex: 'sel-initial', hasPassword: true, firstAccess: true, code: '123456' },
    info: 'Invitation validée pour Paul Ngoma. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
  });
  const known = await submitInvitation('123456', fakeServer({
    join: { ...ACCOUNT, nom_complet: '', premier_acces: false, a_mot_de_passe: false },
  }).tools);
  assert.equal(known.ok && known.info, 'Invitation validée pour paul. Saisissez vos identifiants.');
  assert.equal(known.ok && known.facts.hasPassword, false);
});

const FORM: SignInForm = {
  identifiant: '  Paul ', password: 'chantier1', pin: '246810', newPassword: 'personnel1',
  newPasswordConfirmation: 'personnel1', newPin: '135790', newPinConfirmation: '135790',
};
const KNOWN: AccountFacts = { selHex: 'sel-personnel', hasPassword: true, firstAccess: false, code: '' };

test('a direct sign-in runs its checks in order, each with its message, and stops at the first', async () => {
  const found = { ok: true, sel_hex: 'sel-initial', a_mot_de_passe: true, premier_acces: false };
  const cases: [string, Partial<SignInForm>, { salt?: Reply; login?: Reply }, string, string[]][] = [
    ['empty identifiant', { identifiant: '  ' }, {}, 'Saisissez votre identifiant collaborateur.', []],
    ['short PIN', { pin: '24681' }, {}, 'Saisissez votre code PIN à 6 chiffres.', []],
    ['unknown account', {}, { salt: { ok: false, erreur: 'Identifiant collaborateur introuvable sur l\'appareil maître.' } },
      "Identifiant collaborateur introuvable sur l'appareil maître.", ['salt paul']],
    ['salt answer without salt', {}, { salt: { ok: true } },
      "Compte collaborateur introuvable sur l'appareil maître.", ['salt paul']],
    ['salt lookup unreachable', {}, { salt: 'injoignable' }, NETWORK, ['salt paul']],
    ['first access found, new credentials empty', { newPassword: '', newPin: '' },
      { salt: { ...found, premier_acces: true } }, FIRST_ACCESS_DETECTED, ['salt paul']],
    ['no password typed', { password: '' }, { salt: found }, 'Saisissez votre mot de passe.', ['salt paul']],
    ['first access, new PIN equal to the initial', { newPin: '246810', newPinConfirmation: '246810' },
      { salt: { ...found, premier_acces: true } }, 'Choisissez un PIN personnel différent du PIN initial.', ['salt paul']],
    ['first access, new password too short', { newPassword: 'court' },
      { salt: { ...found, premier_acces: true } },
      'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.', ['salt paul']],
    ['sign-in refused', {}, { salt: found, login: { ok: false, erreur: 'Code PIN incorrect.' } },
      'Code PIN incorrect.', ['salt paul', 'login']],
    ['sign-in answer without account', {}, { salt: found, login: { ok: true, token: 'x' } },
      "Connexion refusée par l'appareil maître.", ['salt paul', 'login']],
    ['sign-in unreachable', {}, { salt: found, login: 'injoignable' }, NETWORK, ['salt paul', 'login']],
  ];
  for (const [name, change, answers, error, requests] of cases) {
    const fake = fakeServer(answers);
    const outcome = await submitSignIn({ ...FORM, ...change }, null, fake.tools);
    assert.equal(outcome.ok ? 'connecté' : outcome.error, error, name);
    assert.deepEqual(fake.requests, requests, name);
  }

  // The lookup's facts stay with the screen: the first-access block shows, and the
  // next submit goes straight to the sign-in.
  const lookup = await submitSignIn({ ...FORM, newPin: '' },
    null, fakeServer({ salt: { ...found, premier_acces: true } }).tools);
  assert.deepEqual(!lookup.ok && lookup.facts,
    { selHex: 'sel-initial', hasPassword: true, firstAccess: true, code: '' });
});

test('the sign-in sends the hashes with the old salt, and a first access the new ones with a new salt', async () => {
  const cases: [string, AccountFacts, Partial<SignInForm>, Partial<SignInRequest>][] = [
    ['invitation, first access', { selHex: 'sel-initial', hasPassword: true, firstAccess: true, code: '123456' }, {}, {
      pin_hash_hex: 'h(246810,sel-initial)', mot_de_passe_hash_hex: 'h(chantier1,sel-initial)', code_invite: '123456',
      nouveau_sel_hex: 'sel-neuf', nouveau_pin_hash_hex: 'h(135790,sel-neuf)',
      nouveau_mdp_hash_hex: 'h(personnel1,sel-neuf)',
    }],
    ['personalised account', KNOWN, { newPassword: '', newPin: '' }, {
      pin_hash_hex: 'h(246810,sel-personnel)', mot_de_passe_hash_hex: 'h(chantier1,sel-personnel)', code_invite: '',
      nouveau_sel_hex: '', nouveau_pin_hash_hex: '', nouveau_mdp_hash_hex: '',
    }],
    ['account without password', { ...KNOWN, hasPassword: false }, { password: '' }, {
      pin_hash_hex: 'h(246810,sel-personnel)', mot_de_passe_hash_hex: '', code_invite: '',
      nouveau_sel_hex: '', nouveau_pin_hash_hex: '', nouveau_mdp_hash_hex: '',
    }],
  ];
  for (const [name, facts, change, expected] of cases) {
    const fake = fakeServer({ login: SIGNED_IN });
    const outcome = await submitSignIn({ ...FORM, ...change }, facts, fake.tools);
    assert.deepEqual(outcome, {
      ok: true, signIn: { token: SIGNED_IN.token, compte: SIGNED_IN.compte, structure: SIGNED_IN.structure },
    }, name);
    assert.deepEqual(fake.logins, [{ identifiant: 'paul', device_label: 'Téléphone / Tablette Android', ...expected }], name);
    assert.deepEqual(fake.requests, ['login'], name);
  }
});
