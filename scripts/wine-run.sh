#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix given first (kept in the build
# folder): wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS…]. The prefix is created on first
# use. Used by ctest for the Windows
# test programs, by the end-to-end test and by the benchmark.
set -euo pipefail
prefix=$(realpath -m "$1")
shift
wine=/usr/lib/wine/wine64
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono, no Gecko, no desktop menu entries: nothing is downloaded or installed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# The prefix is made once (under a lock: several programs may start together), with
# every folder of its user profile inside it. Then one wine server stays up (until five
# idle minutes have passed) with Wine's own services started without a terminal, so that
# they never hold the output pipes of the programs run afterwards. Whatever stays up
# gets the lock's descriptor closed: held by the server, the lock would keep every
# later program waiting until the server quits.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    /usr/lib/wine/wineserver --wait 9>&-
    # Wine links the profile's Documents, Desktop… to the Unix home folder.
    for link in "$prefix"/drive_c/users/*/*; do
      if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
  fi
  if /usr/lib/wine/wineserver -p300 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$prefix.lock"
exec "$wine" "$@"
