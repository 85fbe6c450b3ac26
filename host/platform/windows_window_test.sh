#!/usr/bin/env bash
# bativa.exe under Wine with a stand-in for Microsoft Edge (host/tools/fake_edge.cpp)
# where Edge is installed: the window layer starts it in application mode on the
# page it serves, the page and the bridge answer the token of the address, and
# bativa.exe ends with status 0 once that "window" has closed. It serves on a free port
# (BATIVA_WINDOW_PORT=0) so that runs side by side never collide.
#   windows_window_test.sh WINE_RUN PREFIX BATIVA_EXE FAKE_EDGE_EXE
set -u
run=$1
prefix=$2
bativa=$3
fake=$4
"$run" "$prefix" cmd /c exit 0 >/dev/null 2>&1  # the prefix exists from here on
edge_folder="$prefix/drive_c/Program Files (x86)/Microsoft/Edge/Application"
profile=$(echo "$prefix"/drive_c/users/*/AppData/Local | tr ' ' '\n' | grep -v /Public/ | head -1)/com.kolvar.bativa/Edge
mkdir -p "$edge_folder"
cp "$fake" "$edge_folder/msedge.exe"
rm -f "$profile/rapport.txt"
printed=$(BATIVA_WINDOW_PORT=0 timeout 120 "$run" "$prefix" "$bativa" </dev/null)
status=$?
printed=${printed%$'\r'}  # the program writes CR LF
rm -f "$edge_folder/msedge.exe"

failures=0
check() {  # description, then a command that must succeed
  local description=$1; shift
  if "$@"; then echo "ok - $description"; else echo "ÉCHEC - $description"; failures=$((failures + 1)); fi
}
check "bativa.exe ends with status 0 when the window closes" test "$status" = 0
check "Edge got the page's address with its token" \
  grep -Eq '^adresse http://127\.0\.0\.1:[0-9]+/#jeton=[0-9a-f]{64}$' "$profile/rapport.txt"
check "bativa.exe printed the address Edge got" grep -qxF "adresse ${printed#KOLVAR Bativa : }" "$profile/rapport.txt"
check "the page came with the bridge's entry point" grep -qx 'page HTTP/1.1 200 OK pont' "$profile/rapport.txt"
check "a host command answered through the bridge" grep -qx 'commande HTTP/1.1 200 OK ok' "$profile/rapport.txt"
# The first window fits the work area (the screen less the task bar), frame included.
size=$(sed -n 's/^taille \([0-9]*\),\([0-9]*\)\r\{0,1\}$/\1 \2/p' "$profile/rapport.txt")
area=$(sed -n 's/^zone \([0-9]*\),\([0-9]*\)\r\{0,1\}$/\1 \2/p' "$profile/rapport.txt")
fits() {
  read -r width height <<< "$size"
  read -r area_width area_height <<< "$area"
  [ -n "$width" ] && [ -n "$area_width" ] && [ "$width" -le "$area_width" ] && [ "$height" -le "$area_height" ]
}
check "the window asked of Edge ($size) fits the work area ($area)" fits
[ "$failures" -eq 0 ]
