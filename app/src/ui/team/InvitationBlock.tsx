// The current invitation: its code, its exact link, the message to send, the copy and
// WhatsApp buttons, and the QR code of the link on a white square.
import { useMemo } from 'preact/hooks';
import { invitationMessage } from '../../core/collab';
import type { Invitation } from '../../core/collab';
import { qrImageAddress } from '../../core/documents';

interface Props {
  invitation: Invitation;
  wifiName: string;
  ownerName: string;
  onCopy: (text: string, what: 'lien' | 'message') => void;
  onWhatsApp: (message: string, recipient: string) => void;
}

// The QR code is drawn at 200 pixels and shown at 176.
const QR_DRAWN = 200;

export function InvitationBlock({ invitation, wifiName, ownerName, onCopy, onWhatsApp }: Props) {
  const message = useMemo(() => invitationMessage(invitation, {
    wifiName, ownerName, utcOffsetMinutes: -new Date(invitation.expire_le_ms).getTimezoneOffset(),
  }), [invitation, wifiName, ownerName]);
  const qr = useMemo(() => qrImageAddress(invitation.lien_local, QR_DRAWN), [invitation.lien_local]);

  return (
    <section class="carte section-equipe bloc-invitation" aria-label="Invitation en cours">
      <div class="invitation-texte">
        <p class="ligne-invitation">
          <span>Code d'invitation 15 minutes : </span><strong class="code-invitation">{invitation.code}</strong>
        </p>
        <p class="ligne-invitation">
          <span>Lien exact : </span><span class="lien-invitation">{invitation.lien_local}</span>
        </p>
        <pre class="message-invitation">{message}</pre>
        <div class="actions-invitation">
          <button type="button" class="bouton" onClick={() => onCopy(invitation.lien_local, 'lien')}>Copier le lien</button>
          <button type="button" class="bouton" onClick={() => onCopy(message, 'message')}>Copier l'invitation</button>
          <button type="button" class="bouton primaire"
            onClick={() => onWhatsApp(message, invitation.telephone_whatsapp)}>
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure class="qr-invitation">
        <img src={qr} width={176} height={176} alt={`QR Code invitation ${invitation.code}`} />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </section>
  );
}
