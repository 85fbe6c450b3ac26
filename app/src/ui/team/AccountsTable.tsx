// The accounts of the device: identifiant, name, role, whether the first access is
// done, status, and for each collaborator its actions (invite, revoke or restore,
// new initial credentials).
import { roleLabel } from '../../core/accounts';
import type { Account } from '../../types/store';

interface Props {
  accounts: readonly Account[];
  busy: boolean;
  onInvite: (account: Account) => void;
  onSetAccess: (account: Account, active: boolean) => void;
  onReset: (account: Account) => void;
}

function FirstAccess({ account }: { account: Account }) {
  if (account.role === 'proprietaire') return <>—</>;
  return account.premier_acces === true
    ? <span class="badge-statut orange">À personnaliser</span>
    : <span class="badge-statut green">Personnalisé</span>;
}

export function AccountsTable({ accounts, busy, onInvite, onSetAccess, onReset }: Props) {
  return (
    <section class="carte section-equipe" aria-labelledby="titre-comptes">
      <h2 id="titre-comptes" class="titre-section-equipe">Comptes de l'appareil</h2>
      <div class="tableau-defilant">
        <table class="tableau tableau-comptes">
          <thead>
            <tr><th>Identifiant</th><th>Nom</th><th>Rôle</th><th>Premier accès</th><th>Statut</th><th>Actions</th></tr>
          </thead>
          <tbody>
            {accounts.map((account) => {
              const owner = account.role === 'proprietaire';
              const active = account.actif === true;
              return (
                <tr key={account.id}>
                  <td data-libelle="Identifiant">{account.identifiant}</td>
                  <td data-libelle="Nom">{account.nom_complet}</td>
                  <td data-libelle="Rôle">{roleLabel(String(account.role))}</td>
                  <td data-libelle="Premier accès"><FirstAccess account={account} /></td>
                  <td data-libelle="Statut">
                    <span class={`badge-statut ${active ? 'green' : 'red'}`}>{active ? 'Actif' : 'Révoqué'}</span>
                  </td>
                  <td data-libelle="Actions">
                    {owner ? 'Maître' : (
                      <div class="actions-compte">
                        {active && (
                          <button type="button" class="bouton petit" disabled={busy} onClick={() => onInvite(account)}>
                            Inviter (15 min)
                          </button>
                        )}
                        {active && (
                          <button type="button" class="bouton petit" disabled={busy} onClick={() => onReset(account)}>
                            Réinitialiser les accès
                          </button>
                        )}
                        <button type="button" class={`bouton petit${active ? ' destructif' : ''}`} disabled={busy}
                          onClick={() => onSetAccess(account, !active)}>
                          {active ? 'Révoquer' : 'Réactiver'}
                        </button>
                      </div>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
