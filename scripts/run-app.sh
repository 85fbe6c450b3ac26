#!/usr/bin/env bash
# Starts the application: the desktop window when there is a display, otherwise the
# same host without a window, whose address opens in a browser of this machine.
set -euo pipefail
build=${1:-build}
host="$build/native/host"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$host/bativa" ]; then
  exec "$host/bativa"
fi
if [ -x "$host/bativa-web" ]; then
  echo "Pas d'écran : ouvrez l'adresse ci-dessous dans un navigateur de cette machine (Ctrl+C pour arrêter)." >&2
  exec "$host/bativa-web"
fi
echo "bativa n'est pas construit (make)." >&2
exit 1
