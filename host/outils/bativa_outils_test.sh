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
exit $(( failures > 0 ))
