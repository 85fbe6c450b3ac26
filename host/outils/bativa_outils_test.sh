#!/usr/bin/env bash
# Runs bativa-outils as a user would: outputs checked by external tools, and the exit
# status and French message of each kind of mistake.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # description, then a command that must succeed
  local description=$1; shift
  if "$@"; then echo "ok - $description"; else echo "ÉCHEC - $description"; failures=$((failures + 1)); fi
}
status_of() { "$@" >/dev/null 2>"$work/err"; echo $?; }

"$tool" qr "http://127.0.0.1:47820/rejoindre-equipe?invite=123456" --cote 300 > "$work/qr.svg"
check "qr writes an SVG document" grep -q '^<svg' "$work/qr.svg"
if command -v rsvg-convert >/dev/null && command -v zbarimg >/dev/null; then
  rsvg-convert -w 400 -b white "$work/qr.svg" > "$work/qr.png"
  check "the QR code scans back to its text" \
    test "$(zbarimg --raw -q "$work/qr.png" 2>/dev/null)" = "http://127.0.0.1:47820/rejoindre-equipe?invite=123456"
fi

cat > "$work/def.json" <<'JSON'
{"titre": "Relevé des matériaux", "reference": "MAT-BTV-201", "dateDocument": "26/11/2026",
 "structure": {"nomOrganisme": "Entreprise Mabiala & Fils", "villeSignature": "Brazzaville"},
 "entetes": ["N° bon", "Matériau", "Coût"], "lignes": [["MAT-BTV-201", "Parpaings de 15", "675 000 FCFA"]],
 "signable": true, "orientation": "portrait"}
JSON
check "pdf exits 0" test "$(status_of "$tool" pdf "$work/def.json" "$work/out.pdf")" = 0
if command -v qpdf >/dev/null; then check "qpdf accepts the PDF" qpdf --check "$work/out.pdf" >/dev/null; fi
if command -v pdftotext >/dev/null; then
  check "the PDF text keeps its accents" grep -q 'RELEVÉ DES MATÉRIAUX' <(pdftotext "$work/out.pdf" -)
fi
"$tool" impression "$work/def.json" > "$work/page.html"
check "impression writes the print page" grep -q 'Entreprise Mabiala &amp; Fils' "$work/page.html"

check "no subcommand: status 2" test "$(status_of "$tool")" = 2
check "unknown subcommand: status 2" test "$(status_of "$tool" inconnu)" = 2
check "unknown subcommand: French message" grep -qx 'Sous-commande inconnue : inconnu' "$work/err"
check "bad side: status 2" test "$(status_of "$tool" qr x --cote 0)" = 2
check "missing file: status 1" test "$(status_of "$tool" pdf "$work/absent.json" "$work/x.pdf")" = 1
check "missing file: French message" grep -q '^Lecture impossible : ' "$work/err"
echo '[1, 2]' > "$work/bad.json"
check "not an object: status 1" test "$(status_of "$tool" impression "$work/bad.json")" = 1
# Backups: made here by node's own crypto (PBKDF2-SHA-256 + AES-256-GCM), read by the tool.
make_backup() {  # file, passphrase, iterations ("" leaves the key out), then a JS edit of the envelope
  node -e '
    const c = require("crypto"); const fs = require("fs");
    const [file, pass, iterations, edit] = process.argv.slice(1);
    const payload = JSON.stringify({application: "com.kolvar.bativa", exporte_le: "2026-11-05T09:14:03.512Z",
      structure: {nomOrganisme: "Entreprise Mabiala & Fils"},
      chantiers_maconnerie: [{id: "c1", client_nom: "Ngoma"}, {id: "c2", client_nom: "Éya"}],
      devis_encaissements: [{id: "d1"}], materiaux_chantier: [], equipe_manoeuvres: []});
    const sel = c.randomBytes(16), iv = c.randomBytes(12);
    const key = c.pbkdf2Sync(pass, sel, Number(iterations || 600000), 32, "sha256");
    const cipher = c.createCipheriv("aes-256-gcm", key, iv);
    const donnees = Buffer.concat([cipher.update(payload, "utf8"), cipher.final(), cipher.getAuthTag()]);
    const env = {version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", iterations: Number(iterations),
      sel: [...sel], iv: [...iv], donnees: [...donnees]};
    if (!iterations) delete env.iterations;
    new Function("env", edit || "")(env);
    fs.writeFileSync(file, JSON.stringify(env, null, 2)); fs.writeFileSync(file + ".clair", payload);
  ' "$@"
}
if command -v node >/dev/null; then
  make_backup "$work/b.kolvar.json" 'pierre angulaire' 1000
  check "dechiffrer exits 0 with the right passphrase" \
    test "$(printf 'pierre angulaire\n' | status_of "$tool" sauvegarde dechiffrer "$work/b.kolvar.json" "$work/clair.json")" = 0
  check "dechiffrer writes the payload JSON as it was encrypted" cmp -s "$work/clair.json" "$work/b.kolvar.json.clair"
  check "the clear payload is readable by its owner only" test "$(stat -c %a "$work/clair.json")" = 600
  check "without SORTIE the payload goes to standard output" \
    grep -q '"client_nom":"Éya"' <(printf 'pierre angulaire' | "$tool" sauvegarde dechiffrer "$work/b.kolvar.json")
  printf 'pierre angulaire\n' | "$tool" sauvegarde verifier "$work/b.kolvar.json" > "$work/verif.txt"
  check "verifier counts each register" grep -qx 'Chantiers et clients : 2 fiche(s)' "$work/verif.txt"
  check "verifier names a register the backup lacks" grep -qx 'Outillage, matériel et caisse : absent de la sauvegarde' "$work/verif.txt"
  check "verifier gives the totals" grep -qx 'Total : 4 module(s), 3 fiche(s).' "$work/verif.txt"

  refused() {  # description, file, passphrase: exit 1, the one message, nothing written
    rm -f "$work/sortie.json"
    check "$1: status 1" test "$(printf '%s\n' "$3" | status_of "$tool" sauvegarde dechiffrer "$2" "$work/sortie.json")" = 1
    check "$1: the one French message" grep -qx 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.' "$work/err"
    check "$1: nothing written" test ! -e "$work/sortie.json"
  }
  refused "wrong passphrase" "$work/b.kolvar.json" 'pierre angulairE'
  for key in donnees iv sel; do
    make_backup "$work/$key.kolvar.json" 'pierre angulaire' 1000 "env.$key[env.$key.length - 1] ^= 1"
    refused "a flipped byte in $key" "$work/$key.kolvar.json" 'pierre angulaire'
  done
  echo '[1, 2]' > "$work/pas-sauvegarde.json"
  refused "a file that is not a backup" "$work/pas-sauvegarde.json" 'pierre angulaire'
  check "verifier refuses a wrong passphrase with status 1" \
    test "$(printf 'autre\n' | status_of "$tool" sauvegarde verifier "$work/b.kolvar.json")" = 1
  make_backup "$work/defaut.kolvar.json" 'pierre angulaire' ''
  check "without iterations the file is read with 600000" \
    test "$(printf 'pierre angulaire\n' | status_of "$tool" sauvegarde verifier "$work/defaut.kolvar.json")" = 0
fi
check "a missing backup: status 1" test "$(status_of "$tool" sauvegarde verifier "$work/absente.json" </dev/null)" = 1
check "a missing backup: French message" grep -q '^Lecture impossible : ' "$work/err"
check "no passphrase argument is taken: status 2" \
  test "$(status_of "$tool" sauvegarde dechiffrer "$work/b.kolvar.json" "$work/x.json" 'pierre angulaire')" = 2
exit $(( failures > 0 ))
