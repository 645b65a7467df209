#!/usr/bin/env bash
# The Windows release as a player gets it: the zip unpacked into a folder whose name has
# spaces and a letter outside ASCII, tavimo.exe started under wine on our display with
# SDL's disk audio, keys sent as a keyboard sends them (down, 50 ms, up). The opening must
# be heard and the menu must answer a key; a game starts and takes a symbol; F7 into a
# saved game that cannot be written (a folder stands in its place) is told aloud and the
# game goes on; with the way clear F7 saves into %APPDATA%\tavimo, nothing beside the
# program; Resume brings the same grid back; Escape in the main menu ends with exit 0.
#
# Env: TAVIMO_ZIP (the release zip), TAVIMO_BUILD (the Linux build's recordings, to know
# them when heard).
set -u

. "$(dirname "$0")/../lib/harness.sh"
need_recordings "$BUILD"
need_tools unzip Xvfb xdpyinfo xdotool xwininfo python3
ZIP=${TAVIMO_ZIP:-}
[ -f "$ZIP" ] || { echo "FAIL: no release zip at \"$ZIP\" (make windows)"; exit 1; }
PRESS_HOLD=0.05
MENU="$BUILD/system/menu"
ALERTS="$BUILD/system/alerts"

# --- the zip, unpacked as Explorer's "Extract All" does: into a folder named as the zip
PLACE="$WORK/Mes jeux à moi"
APP="$PLACE/$(basename "$ZIP" .zip)"
mkdir -p "$APP"
unzip -q "$ZIP" -d "$APP" || { echo "FAIL: unzip failed"; exit 1; }
COUNT=$(find "$APP" -type f | wc -l)
[ "$COUNT" -le 40 ] && pass "the zip holds $COUNT files" || fail "the zip holds $COUNT files, more than 40"
TOP=$(cd "$APP" && export LC_ALL=C && for f in *; do [ -d "$f" ] && echo "$f/" || echo "$f"; done | tr '\n' ' ')
[ "$TOP" = "README.txt SDL2.dll SDL2_ttf.dll data/ fonts/ licenses/ locale/ tavimo.exe " ] &&
    pass "at the top only the program, README.txt, the DLLs and folders: $TOP" || fail "at the top: $TOP"
for f in data/themes.des data/sounds.des data/system.des data/tavimo.dat data/title.bmp data/captions.txt \
         fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf licenses/DejaVu.txt; do
    [ -e "$APP/$f" ] || fail "the zip lacks $f"
done
grep -q "tavimo-$(basename "$ZIP" .zip | sed 's/^tavimo-//; s/-windows-x64$//')-windows-x64" "$APP/README.txt" &&
    pass "README.txt names the folder Extract All makes" || fail "README.txt does not name the folder $(basename "$APP")"
grep -q $'\r$' "$APP/README.txt" && ! grep -q $'[^\r]$' "$APP/README.txt" &&
    pass "README.txt has CRLF line ends" || fail "README.txt has lines without CRLF"
# What Windows shows of the program: no debug sections, and its resources (icon, manifest,
# version) in the exe.
python3 - "$APP" <<'PY' && pass "no debug sections; the exe has its icon, a per-monitor DPI manifest and its version" ||
import os, re, struct, sys
folder = sys.argv[1]
def sections(path):
    data = open(path, 'rb').read()
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    count, size_opt = struct.unpack_from('<H', data, pe + 6)[0], struct.unpack_from('<H', data, pe + 20)[0]
    strings = struct.unpack_from('<I', data, pe + 12)[0] + 18 * struct.unpack_from('<I', data, pe + 16)[0]
    names = []
    for i in range(count):
        raw = data[pe + 24 + size_opt + 40 * i:][:8].rstrip(b'\0').decode()
        if raw.startswith('/'):  # a long name, in the string table
            at = strings + int(raw[1:])
            raw = data[at:data.index(b'\0', at)].decode()
        names.append(raw)
    return data, names
bad = False
for f in ('tavimo.exe', 'SDL2.dll', 'SDL2_ttf.dll'):
    data, names = sections(os.path.join(folder, f))
    debug = [n for n in names if n.startswith('.debug')]
    if debug:
        print('%s has debug sections: %s' % (f, debug)); bad = True
data, names = sections(os.path.join(folder, 'tavimo.exe'))
if '.rsrc' not in names:
    print('tavimo.exe has no resources'); bad = True
else:
    # The resource types at the root of .rsrc: 3 icon, 14 icon group, 16 version, 24 manifest.
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    size_opt = struct.unpack_from('<H', data, pe + 20)[0]
    header = pe + 24 + size_opt + 40 * names.index('.rsrc')
    raw = struct.unpack_from('<I', data, header + 20)[0]
    named, ids = struct.unpack_from('<HH', data, raw + 12)
    types = {struct.unpack_from('<I', data, raw + 16 + 8 * i)[0] for i in range(named, named + ids)}
    for kind, what in ((3, 'icon'), (14, 'icon group'), (16, 'version'), (24, 'manifest')):
        if kind not in types:
            print('tavimo.exe has no %s resource' % what); bad = True
for what, needle in (('the version', 'ProductVersion'.encode('utf-16-le')), ('the manifest', b'PerMonitorV2'),
                     ('the description', 'Tavimo, Sudoku by ear'.encode('utf-16-le'))):
    if needle not in data:
        print('tavimo.exe lacks %s' % what); bad = True
sys.exit(bad)
PY
    fail "the binaries or the exe's resources are not as a release needs"

# Nothing the program needs may come from this machine: every DLL it loads is a system
# one of Windows or beside it.
python3 - "$APP" <<'PY' && pass "every DLL the program loads is Windows' own or in its folder" || fail "a DLL is missing"
import os, struct, sys
folder = sys.argv[1]
system = {'kernel32.dll', 'user32.dll', 'gdi32.dll', 'advapi32.dll', 'shell32.dll', 'ole32.dll',
          'oleaut32.dll', 'winmm.dll', 'imm32.dll', 'version.dll', 'setupapi.dll', 'msvcrt.dll',
          'shlwapi.dll', 'uuid.dll', 'cfgmgr32.dll', 'ws2_32.dll', 'dwmapi.dll', 'comdlg32.dll',
          'ucrtbase.dll', 'bcrypt.dll', 'hid.dll', 'dinput8.dll', 'xinput1_4.dll', 'sapi.dll',
          'userenv.dll', 'ntdll.dll', 'dsound.dll', 'uxtheme.dll', 'comctl32.dll'}
def imports(path):
    data = open(path, 'rb').read()
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    sections = struct.unpack_from('<H', data, pe + 6)[0]
    opt = pe + 24
    size_opt = struct.unpack_from('<H', data, pe + 20)[0]
    rva, _ = struct.unpack_from('<II', data, opt + 120)  # the import table of a PE32+
    table = []
    for i in range(sections):
        s = opt + size_opt + 40 * i
        vsize, vaddr, rawsize, rawptr = struct.unpack_from('<IIII', data, s + 8)
        table.append((vaddr, max(vsize, rawsize), rawptr))
    def off(r):
        for vaddr, size, raw in table:
            if vaddr <= r < vaddr + size: return r - vaddr + raw
        raise ValueError(r)
    names, at = [], off(rva)
    while True:
        name_rva = struct.unpack_from('<I', data, at + 12)[0]
        if name_rva == 0: return names
        end = data.index(b'\0', off(name_rva))
        names.append(data[off(name_rva):end].decode().lower())
        at += 20
missing = []
for exe in ('tavimo.exe', 'SDL2.dll', 'SDL2_ttf.dll'):
    for dll in imports(os.path.join(folder, exe)):
        if dll in system or dll.startswith('api-ms-win-'): continue
        if not any(f.lower() == dll for f in os.listdir(folder)): missing.append((exe, dll))
for exe, dll in missing:
    print("%s needs %s, which is not in the folder" % (exe, dll))
sys.exit(1 if missing else 0)
PY

start_display
start_wine
DATA="$APPDATA_UNIX/tavimo"
STORE="$APPDATA_UNIX/VOD070206/settings.ini"

# --- the opening, a key, a game and a symbol
AUDIO="$WORK/audio.raw"
spawn_windows_game "$APP/tavimo.exe" "$AUDIO"
wait_window 600 && pass "the window opened under wine" || { fail "no game window under wine"; finish; }
wait_heard "$AUDIO" "$MENU/logo.wav" 0 15 && pass "the opening is heard" || fail "the opening was not heard"
keys F12            # the logo cut short; the main menu opens
hear system/menu/main/item0.wav 30
MARK=$(file_size "$AUDIO")
keys Down
wait_heard "$AUDIO" "$MENU/main/item1.wav" "$MARK" 4 && pass "a key reaches the game: Down names \"Game mode\"" ||
    fail "Down in the main menu was not answered"
keys Up Return Return Return   # back to the first item; start: untimed, 9x9, the first level
wait_until '[ -f "$STORE" ]' 300 && pass "a game started (settings in %APPDATA%\\VOD070206)" ||
    fail "the game did not start, or its settings are not in %APPDATA%\\VOD070206"
# A 4 in the first empty cell of the top row: walk right until a cell takes it; Home says
# the coordinates once every key was taken.
keys 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right Home
hear sounds/coords.wav 60 || fail "the game did not take the keys typed"

# --- a write that fails: a folder stands where the saved game goes
mkdir -p "$DATA/saved.sds"
MARK=$(file_size "$AUDIO")
keys F7
wait_heard "$AUDIO" "$ALERTS/notsaved.wav" "$MARK" 8 && pass "F7 that cannot write is told \"could not be saved\"" ||
    fail "the failed save was not heard"
kill -0 "$GAME" 2>/dev/null && pass "the game goes on after the failed save" || fail "the program ended on a failed save"
[ -s "$DATA/errors.log" ] && pass "the failure is written to %APPDATA%\\tavimo\\errors.log" ||
    fail "no errors.log in %APPDATA%\\tavimo after the failed save"
LEFT=$(ls -A "$DATA" | grep -E '^\.|\.tmp$')
[ -z "$LEFT" ] && pass "the failed save left no temporary" || fail "the failed save left $LEFT"
rmdir "$DATA/saved.sds"
wait_played         # the message takes the keys pressed while it plays

# --- F7 saves into %APPDATA%\tavimo, nothing beside the program
keys F7
if wait_until '[ -f "$DATA/saved.sds" ]' 300; then
    pass "F7 saved into %APPDATA%\\tavimo"
else
    fail "F7 wrote no saved game into %APPDATA%\\tavimo"
fi
saved_game_grid "$DATA/saved.sds" "$WORK/saved.txt" >"$WORK/saved.err" 2>&1 || fail "the saved game: $(cat "$WORK/saved.err")"
# The 4 typed is in the player's grid of the top row, in a cell that was empty.
python3 - "$WORK/saved.txt" <<'PY' && pass "the saved game holds the 4 typed" || fail "the saved game lacks the 4 typed"
import sys
lines = open(sys.argv[1]).read().split('\n')
side = int(lines[0].split()[0])
given, player = lines[1], lines[1 + side]
sys.exit(not any(g == '0' and p == '4' for g, p in zip(given, player)))
PY
LEFT=$(cd "$APP" && find . -newer "$APP/tavimo.exe" \( -name '*.sds' -o -name '*.log' -o -name '*.ini' -o -name '*.usp' \) | head)
[ -z "$LEFT" ] && pass "nothing was written beside the program" || fail "the game wrote beside the program: $LEFT"

# --- Resume brings the grid back (the saved sound, the main menu again first)
hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"
keys Down Down Down Return Home   # resume; the coordinates once in play
hear sounds/coords.wav 30 || fail "the saved game did not resume"
kill -0 "$GAME" 2>/dev/null && pass "the saved game resumes" || fail "the program ended on Resume"
# Saved again from the resumed game: a new file (the whole-file write replaces it) with
# the same givens and entries.
BEFORE=$(stat -c %i "$DATA/saved.sds" 2>/dev/null)
keys F7
if wait_until '[ "$(stat -c %i "$DATA/saved.sds" 2>/dev/null)" != "$BEFORE" ]' 300; then
    saved_game_grid "$DATA/saved.sds" "$WORK/resumed.txt" >/dev/null 2>&1 &&
        cmp -s <(tail -n +2 "$WORK/saved.txt") <(tail -n +2 "$WORK/resumed.txt") &&
        pass "Resume brought back the grid saved" || fail "the resumed grid differs from the saved one"
else
    fail "F7 in the resumed game wrote nothing"
fi

# --- Escape in the main menu quits
hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape in the main menu ended tavimo.exe with exit 0" || fail "after Escape: exit $CODE"
[ "$(peak "$AUDIO")" -gt 300 ] && pass "the captured audio is not silent" || fail "the captured audio is silent"
check_message_boxes
finish
