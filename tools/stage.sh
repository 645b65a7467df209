#!/usr/bin/env bash
# stage.sh NAME COMMAND...: runs COMMAND and says how long it took, so that every run of
# the suite shows where its time goes.
name="$1"
shift
start=$(date +%s)
"$@"
status=$?
echo "== $name: $(($(date +%s) - start)) s$([ "$status" = 0 ] || echo ", failed ($status)")"
exit "$status"
