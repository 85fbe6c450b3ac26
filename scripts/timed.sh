#!/usr/bin/env bash
# timed.sh LABEL COMMAND…: runs the command, then prints how long it took under LABEL;
# ends with the command's status.
label=$1
shift
start=$(date +%s)
"$@"
status=$?
echo "⏱ $label : $(( $(date +%s) - start )) s"
exit $status
