#!/usr/bin/env bash
# The player's language, with the real program and a private speech-dispatcher whose module
# writes each text with the language it was asked for ($LANGUAGE):
#  1. LANG=fr_FR.UTF-8 and no settings: the system speech is the voice, its first words come
#     in French with the language fr, and a walk into the mode menu stays French;
#  2. a German walk (Language=de kept in the settings), with the language de;
#  3. a settings file of an earlier version (no Language, no voice) under LANG=en_US: the
#     recordings speak, nothing reaches the daemon.
# Needs the fr and de catalogs built beside the program (locale/).
#
# Env: TAVIMO_BIN, TAVIMO_BUILD, TAVIMO_SOURCE (see the harness).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road speech-dispatcher
need_tools msgunfmt
for code in fr de; do
    [ -e "$PROG/locale/$code.mo" ] || skip "no $code catalog beside the program (po/$code.po not built)"
done
SPEECH_SECONDS=0.5 start_speech_daemon
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
unset LANGUAGE LC_ALL LC_MESSAGES
mkdir -p "$(dirname "$STORE")"

# The catalog's words for an English sentence ($2) in language $1.
translation() {
    msgunfmt "$PROG/locale/$1.mo" 2>/dev/null | python3 -c '
import re, sys
po, want = sys.stdin.read(), sys.argv[1]
m = re.search(r"\nmsgid \"%s\"\nmsgstr \"(.*)\"" % re.escape(want), po)
print(m.group(1) if m else want)' "$2"
}
count_texts() { grep -c '^said|' "$SPEECH_LOG"; }
wait_text() {
    wait_until "speech_texts | tail -n +$((${3:-0} + 1)) | cut -d'|' -f1 | grep -qxF -- \"$1\"" "${2:-300}"
}
# Every text from number $1 on: "text|language" lines.
texts_with_language() { speech_texts | tail -n +"$1" | cut -d'|' -f1,5; }
# Down to the mode menu, into it and back to the main menu, $4 texts said before the first
# key ($2 and $3: the main and the mode menu's words in language $1); then true when every
# text from number $5 on, and at least six, came in that language and none in English.
walk_menus() {
    local lang=$1 main=$2 mode=$3 mark=$4 from=$5
    keys Down
    wait_text "$mode" 300 "$mark" || fail "$lang, Down: no \"$mode\""
    keys Return
    wait_until "[ \$(count_texts) -ge $((mark + 3)) ]" 300
    keys Escape
    wait_text "$main" 300 $((mark + 2))
    texts_with_language "$from" | python3 -c '
import sys
rows = [l.rstrip("\n").rsplit("|", 1) for l in sys.stdin if l.strip()]
english = {"Main menu", "Start a game", "Game mode", "Untimed game", "Timed game"}
sys.exit(1 if [r for r in rows if r[1] != sys.argv[1] or r[0] in english] or len(rows) < 6 else 0)' "$lang"
}

# 1. French, first start.
rm -f "$STORE"
MAIN_FR=$(translation fr "Main menu")
FIRST_FR=$(translation fr "Start a game")
MODE_FR=$(translation fr "Game mode")
[ "$MAIN_FR" != "Main menu" ] || fail "the fr catalog has no words for \"Main menu\""
LANG=fr_FR.UTF-8 start_game "$PROG/tavimo" "$WORK/audio1.raw" || { fail "no game window"; finish; }
if wait_text "$FIRST_FR"; then
    pass "no settings, LANG=fr_FR.UTF-8: the menu came through the system speech in French"
else
    fail "no French first item; texts: $(texts_with_language 1 | paste -sd/ -)"
fi
[ "$(speech_texts | head -n2 | tail -n1 | cut -d'|' -f1,5)" = "$MAIN_FR|fr" ] &&
    pass "the first words after the name: \"$MAIN_FR\", language fr" ||
    fail "the first words: $(texts_with_language 1 | head -n3 | paste -sd/ -)"
if walk_menus fr "$MAIN_FR" "$MODE_FR" "$(count_texts)" 1; then
    pass "the French walk: $(count_texts) texts, every one in French with the language fr"
else
    fail "the French walk: $(texts_with_language 1 | paste -sd/ -)"
fi
quit_game
stop_game

# 2. German, chosen earlier and kept.
printf '[settings]\nPVOICE=1\nPQUICK=1\nLanguage=de\n' >"$STORE"
MAIN_DE=$(translation de "Main menu")
FIRST_DE=$(translation de "Start a game")
MODE_DE=$(translation de "Game mode")
MARK=$(count_texts)
LANG=fr_FR.UTF-8 start_game "$PROG/tavimo" "$WORK/audio2.raw" || { fail "no game window (de)"; finish; }
wait_text "$MAIN_DE" 300 "$MARK" || fail "no German main menu: $(texts_with_language $((MARK + 1)) | paste -sd/ -)"
wait_text "$FIRST_DE" 300 "$MARK" || fail "no German first item: $(texts_with_language $((MARK + 1)) | paste -sd/ -)"
if walk_menus de "$MAIN_DE" "$MODE_DE" "$(count_texts)" $((MARK + 1)); then
    pass "the German walk: every text in German with the language de (LANG says French: the setting wins)"
else
    fail "the German walk: $(texts_with_language $((MARK + 1)) | paste -sd/ -)"
fi
quit_game
stop_game

# 3. A settings file of an earlier version, an English system: it loads, the recordings speak.
printf '[settings]\nPHS=120\nPADV=True\nPDIFL=2\nPMOD=1\nPTP=numbers/\n' >"$STORE"
MARK=$(count_texts)
LANG=en_US.UTF-8 start_game "$PROG/tavimo" "$WORK/audio3.raw" || { fail "no game window (old settings)"; finish; }
hear system/menu/main/item0.wav 60 && pass "an earlier version's settings load; the recorded main menu speaks" ||
    fail "no recorded main menu with old settings"
[ "$(count_texts)" = "$MARK" ] && pass "and the recordings speak: nothing reached the daemon" ||
    fail "an English player with no voice chosen got the system speech: $(texts_with_language $((MARK + 1)) | paste -sd/ -)"
quit_game
grep -q '^PHS=120' "$STORE" && pass "the old settings were kept" || fail "the store: $(cat "$STORE")"
finish
