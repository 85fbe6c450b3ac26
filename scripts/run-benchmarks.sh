#!/usr/bin/env bash
# Runs every benchmark and prints its figures: the core natively (Google Benchmark)
# and the same operations through the wasm core in node, with the npm peers.
set -euo pipefail
build=$(realpath "${1:-build}")
echo "== catalogue et contrôles (natif)"
"$build/native/core/bench/core_catalogue_bench" --benchmark_min_time=0.2
for bench in app/bench/*.bench.mjs; do
  echo
  echo "== $(basename "$bench" .bench.mjs) (wasm sous node, natif et pairs npm)"
  BATIVA_BUILD="$build" node "$bench"
done
if [ -x "$build/native/host/wifi/bench/bativa_wifi_bench" ]; then
  echo
  echo "== serveur Wi-Fi (charge sur 127.0.0.1, comparé à nginx)"
  "$build/native/host/wifi/bench/bativa_wifi_bench" --serveur "$build/native/host/wifi/bench/bativa_wifi_bench_server"
  windows_server="$build/windows/host/wifi/bench/bativa_wifi_bench_server.exe"
  if [ -f "$windows_server" ]; then
    echo
    echo "== serveur Wi-Fi de la construction Windows sous Wine (même charge ; Wine n'est pas Windows)"
    "$build/native/host/wifi/bench/bativa_wifi_bench" --nginx none --serveur scripts/wine-run.sh \
      --serveur "$build/windows/wine" --serveur "$windows_server"
  fi
fi
echo
echo "== de bout en bout (Chromium sans écran, fenêtre sous Xvfb)"
BATIVA_BUILD="$build" BATIVA_WIFI_PROBE_TARGETS=127.0.0.1:9 node e2e/run.mjs --bench
