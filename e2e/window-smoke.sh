#!/usr/bin/env bash
# Starts the real window under the current X display (run it through xvfb-run) with a
# fresh profile per run and the bridge checks injected through the window's test hook;
# waits for the report that the page saves through the bridge, then closes the window.
# The first run also leaves a screenshot and the X window tree. Given a bare window
# (bativa_bare_window), each run starts it first, under the same display and load, and
# keeps its launch time and its "premier-script <Unix ms>" line.
#   window-smoke.sh <bativa> <work folder holding hook.js> [runs] [bare window]
set -u
bativa=$1
work=$2
runs=${3:-1}
bare=${4:-}
export NO_AT_BRIDGE=1
export BATIVA_WIFI_PROBE_TARGETS=127.0.0.1:9  # the Wi-Fi server's address probe stays on loopback
for run in $(seq 1 "$runs"); do
  dir="$work/run$run"
  mkdir -p "$dir"
  report="$dir/profil/Documents/KOLVAR Bativa/rapport-fenetre.json"
  if [ -n "$bare" ]; then
    date +%s%3N > "$dir/nue-start"
    timeout 45 "$bare" "$dir/nue" > "$dir/nue.out" 2> "$dir/nue.err"
    sleep 0.5  # its web and network processes end before the window starts
  fi
  date +%s%3N > "$dir/start"
  USERPROFILE="$dir/profil" LOCALAPPDATA="$dir/local" BATIVA_SCRIPT_ESSAI="$work/hook.js" \
    "$bativa" > "$dir/bativa.out" 2> "$dir/bativa.err" &
  pid=$!
  for _ in $(seq 1 900); do
    [ -f "$report" ] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if [ "$run" = 1 ]; then
    sleep 1.5  # the last frame reaches the X server
    import -window root "$work/fenetre.png"
    xwininfo -root -tree > "$work/fenetres.txt" 2>&1
  fi
  kill -TERM "$pid" 2> /dev/null
  wait "$pid"
  echo $? > "$dir/exit"
  if [ -n "$bare" ]; then sleep 0.5; fi  # the same pause before the next bare window
done
