#!/usr/bin/env bash
# The harness itself, where a road would only fail now and then: a display announced by
# a server that then dies is replaced by a new server; servers that never answer give up
# with a clear message and leave no server behind; clean-up ends the children still
# running and never signals a process that only has the pid of one of them.
set -u

. "$(dirname "$0")/lib/harness.sh"
need_tools Xvfb xdpyinfo python3
LIB="$(cd "$(dirname "$0")/lib" && pwd)/harness.sh"
REAL_XVFB=$(command -v Xvfb)

# A display number no server holds, for a fake server to announce.
free_number() {
    local n
    for n in $(seq 4700 4799); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return; }
    done
}

# Fake servers in $WORK/fake/Xvfb: "die" announces a number that nothing serves and ends;
# "mute" announces one and stays, never answering; "die-once" dies on its first start only,
# then runs the real server. Each start is logged in $WORK/fake/starts as "pid kind".
FAKE="$WORK/fake"
mkdir -p "$FAKE"
cat >"$FAKE/Xvfb" <<EOF
#!/usr/bin/env bash
kind=\$(cat "$FAKE/kind")
fd=""; prev=""
for a in "\$@"; do [ "\$prev" = -displayfd ] && fd=\$a; prev=\$a; done
echo "\$\$ \$kind" >>"$FAKE/starts"
if [ "\$kind" = die-once ]; then
    [ -e "$FAKE/died" ] && exec "$REAL_XVFB" "\$@"
    touch "$FAKE/died"
    kind=die
fi
echo $(free_number) >&"\$fd"
[ "\$kind" = mute ] && exec sleep 300
exit 1
EOF
chmod +x "$FAKE/Xvfb"

# Runs the harness's start_display in a script of its own with the fake server first on
# PATH; prints what it said, and DISPLAY when it got one.
display_with() {
    echo "$1" >"$FAKE/kind"
    : >"$FAKE/starts"
    rm -f "$FAKE/died"
    PATH="$FAKE:$PATH" DISPLAY_WAIT=10 bash -c '
        . "$1"
        start_display
        xdpyinfo >/dev/null 2>&1 && echo "answered on $DISPLAY"' _ "$LIB" 2>&1
}

# 1. Announced, then gone: the second server is real and answers.
OUT=$(display_with die-once)
case "$OUT" in
    *"answered on :"*) pass "a server that died after announcing its display was replaced" ;;
    *) fail "no display after a server died: $OUT" ;;
esac
[ "$(wc -l <"$FAKE/starts")" = 2 ] || fail "servers started: $(cat "$FAKE/starts")"

# 2. Never answering: a few tries, a clear failure, no server left running.
OUT=$(display_with mute)
CODE=$?
TRIES=$(wc -l <"$FAKE/starts")
if [ "$CODE" != 0 ] && [[ "$OUT" == *"FAIL: no X display answered"* ]] && [ "$TRIES" -gt 1 ]; then
    pass "servers that do not answer: $TRIES tries, then a clear failure"
else
    fail "mute servers: exit $CODE after $TRIES tries, said: $OUT"
fi
while read -r pid _; do
    kill -0 "$pid" 2>/dev/null && fail "the mute server $pid was left running"
done <"$FAKE/starts"

# 3. Clean-up: a child still running is ended, the work folder removed; a process holding
# the pid of a child that has ended (here a stranger, given that pid's place in the list)
# is left alone.
sleep 300 &
STRANGER=$!
track_child "$STRANGER"
OUT=$(bash -c '
    . "$1"
    sleep 300 &
    track_child $!
    echo "child $! work $WORK"
    # The stranger as an ended child whose pid came round again: same pid, another start.
    CHILDREN+=("$2 $$ 1")' _ "$LIB" "$STRANGER" 2>&1)
CHILD=$(echo "$OUT" | sed -n 's/^child \([0-9]*\) .*/\1/p')
INNER_WORK=$(echo "$OUT" | sed -n 's/.* work //p')
if [ -z "$CHILD" ]; then
    fail "the clean-up script said: $OUT"
else
    # The clean-up may still be reaping it: up to 5 s.
    for _ in $(seq 50); do kill -0 "$CHILD" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$CHILD" 2>/dev/null && fail "a child still running was left by the clean-up" ||
        pass "the clean-up ended a child still running"
    [ -e "$INNER_WORK" ] && fail "the work folder $INNER_WORK was left" || pass "the work folder was removed"
    still_ours "$STRANGER" && pass "a process that only has an old child's pid was not signalled" ||
        fail "the clean-up signalled a process that was not its child"
fi
stop_child "$STRANGER"
finish
