#!/usr/bin/env bash
# Runs every test suite (C++ through ctest, the page's TypeScript tests through node's
# test runner, end to end in Chromium, the Windows test programs under Wine) and ends
# with the totals: "N passed, N failed". Each stage prints how long it took.
set -uo pipefail
build=${1:-build}
logs="$build/test-logs"
mkdir -p "$logs"
stage_start=0
start_stage() { stage_start=$(date +%s); }
end_stage() { echo "⏱ $1 : $(( $(date +%s) - stage_start )) s"; }

start_stage
ctest --test-dir "$build/native" --output-on-failure -j"$(nproc)" 2>&1 | tee "$logs/ctest.log"
ctest_total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$logs/ctest.log" | tail -1)
ctest_failed=${ctest_total%% *}
ctest_all=${ctest_total##* }
if [ -z "$ctest_total" ]; then ctest_failed=1; ctest_all=1; fi
end_stage "C++ Linux"

start_stage
BATIVA_BUILD="$(realpath "$build")" node app/test.mjs "$logs/node.tap"
node_status=$?
node_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$logs/node.tap" | tail -1)
node_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$logs/node.tap" | tail -1)
node_passed=${node_passed:-0}
node_failed=${node_failed:-0}
if [ "$node_status" -ne 0 ] && [ "$node_failed" -eq 0 ]; then node_failed=1; fi
end_stage "TypeScript"

# The Windows test programs under Wine, one ctest test per program (a Wine start
# each); every program writes its GoogleTest report, whose cases are counted. The
# wine server is stopped once the end-to-end tests (bativa-web.exe) are done.
start_stage
windows_passed=0
windows_failed=0
prefix="$(realpath -m "$build/windows/wine")"
reports="$(realpath -m "$logs/windows")"
rm -rf "$reports"
mkdir -p "$reports"
if [ -d "$build/windows" ]; then
  bash scripts/wine-run.sh "$prefix" cmd /c exit 0 >/dev/null 2>&1  # the prefix and its server
  GTEST_OUTPUT="xml:Z:$reports/" ctest --test-dir "$build/windows" --output-on-failure -j"$(nproc)" 2>&1 |
    tee "$logs/ctest-windows.log"
  for report in "$reports"/*.xml; do
    [ -f "$report" ] || continue
    read -r tests failures errors disabled < <(sed -n 's/^<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="\([0-9]*\)" errors="\([0-9]*\)".*/\1 \2 \4 \3/p' "$report" | head -1)
    skipped=$(grep -c 'result="skipped"' "$report")
    windows_passed=$(( windows_passed + ${tests:-0} - ${failures:-0} - ${errors:-0} - ${disabled:-0} - skipped ))
    windows_failed=$(( windows_failed + ${failures:-0} + ${errors:-0} ))
  done
  # A test without a report (a script; a program that crashed or timed out) counts as one.
  for program in $(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([a-z_]*\) .*Passed.*/\1/p' "$logs/ctest-windows.log"); do
    [ -f "$reports/$program.xml" ] || windows_passed=$(( windows_passed + 1 ))
  done
  for program in $(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([a-z_]*\) .*\*\*\*.*/\1/p' "$logs/ctest-windows.log"); do
    if [ ! -f "$reports/$program.xml" ] || ! grep -q 'failures="[1-9]' "$reports/$program.xml"; then
      windows_failed=$(( windows_failed + 1 ))
    fi
  done
else
  echo "Pas de construction Windows ($build/windows) : make windows"
  windows_failed=1
fi
end_stage "C++ Windows (Wine)"

# End to end: Chromium against bativa-web (and bativa-web.exe under Wine), and the real
# window under Xvfb. The LAN address probe stays on loopback.
start_stage
BATIVA_BUILD="$(realpath "$build")" BATIVA_WIFI_PROBE_TARGETS=127.0.0.1:9 node e2e/run.mjs "$logs/e2e.tap"
e2e_status=$?
e2e_passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$logs/e2e.tap" | tail -1)
e2e_failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$logs/e2e.tap" | tail -1)
e2e_passed=${e2e_passed:-0}
e2e_failed=${e2e_failed:-0}
if [ "$e2e_status" -ne 0 ] && [ "$e2e_failed" -eq 0 ]; then e2e_failed=1; fi
end_stage "bout en bout"
[ -d "$prefix" ] && WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1

passed=$(( ctest_all - ctest_failed + node_passed + windows_passed + e2e_passed ))
failed=$(( ctest_failed + node_failed + windows_failed + e2e_failed ))
echo
echo "C++ : $(( ctest_all - ctest_failed )) réussis, $ctest_failed en échec ; TypeScript : $node_passed réussis, $node_failed en échec ; Windows (Wine) : $windows_passed réussis, $windows_failed en échec ; bout en bout : $e2e_passed réussis, $e2e_failed en échec"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
