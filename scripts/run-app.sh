#!/usr/bin/env bash
# Starts the desktop application once it has been built.
set -euo pipefail
build=${1:-build}
if [ -x "$build/native/host/bativa" ]; then
  exec "$build/native/host/bativa"
fi
echo "La fenêtre bativa n'est pas encore construite : le noyau (build/native, build/wasm) et la page (build/app) le sont." >&2
exit 1
