#!/usr/bin/env bash
# Runs every test suite (C++ through ctest, the page's TypeScript tests through
# node's test runner) and ends with the totals: "N passed, N failed".
set -uo pipefail
build=${1:-build}
logs="$build/test-logs"
mkdir -p "$logs"

ctest --test-dir "$build/native" --output-on-failure -j"$(nproc)" 2>&1 | tee "$logs/ctest.log"
ctest_total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$logs/ctest.log" | tail -1)
ctest_failed=${ctest_total%% *}
ctest_all=${ctest_total##* }
if [ -z "$ctest_total" ]; then ctest_failed=1; ctest_all=1; fi

BATIVA_BUILD="$(realpath "$build")" node app/test.mjs "$logs/node.tap"
node_status=$?
node_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$logs/node.tap" | tail -1)
node_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$logs/node.tap" | tail -1)
node_passed=${node_passed:-0}
node_failed=${node_failed:-0}
if [ "$node_status" -ne 0 ] && [ "$node_failed" -eq 0 ]; then node_failed=1; fi

# End to end: Chromium against bativa-web, and the real window under Xvfb. The LAN
# address probe stays on loopback.
BATIVA_BUILD="$(realpath "$build")" BATIVA_WIFI_PROBE_TARGETS=127.0.0.1:9 node e2e/run.mjs "$logs/e2e.tap"
e2e_status=$?
e2e_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$logs/e2e.tap" | tail -1)
e2e_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$logs/e2e.tap" | tail -1)
e2e_passed=${e2e_passed:-0}
e2e_failed=${e2e_failed:-0}
if [ "$e2e_status" -ne 0 ] && [ "$e2e_failed" -eq 0 ]; then e2e_failed=1; fi

passed=$(( ctest_all - ctest_failed + node_passed + e2e_passed ))
failed=$(( ctest_failed + node_failed + e2e_failed ))
echo
echo "C++ : $(( ctest_all - ctest_failed )) réussis, $ctest_failed en échec ; TypeScript : $node_passed réussis, $node_failed en échec ; bout en bout : $e2e_passed réussis, $e2e_failed en échec"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
