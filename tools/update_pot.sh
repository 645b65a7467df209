#!/bin/sh
# Makes po/tavimo.pot, the template of every catalog, from the texts of the code (marked with
# TR, TRC, TRN and TR_NOOP, see src/common/catalog.h) and from the words of the recordings
# (assets/manifest), which the system voice says in their place.
# Usage: tools/update_pot.sh   (then msgmerge each po/CODE.po with it)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The spoken recordings' words, each on the line of the manifest it comes from, so the
# template points at that line; assets/make_sounds reads the manifest and lists it here
# (line, path, store, kind, max_ms, words). Cells, number words and spelled letters are not
# sentences. Recordings whose words the system voice says otherwise (src/audio/words.cpp)
# are left out.
mkdir -p "$tmp/assets"
skip=$(sed -n 's/^ *{"\([^"]*\)", TR_NOOP(.*/\1/p' src/audio/words.cpp | tr '\n' ' ')
python3 assets/make_sounds --list > "$tmp/recordings.tsv"
awk -F '\t' -v skip=" $skip" '
  { while (++n < $1) print "" }
  ($4 == "speech" || $4 == "title") && $6 != "" && !index(skip, " " $2 " ") {
    words = $6
    gsub(/\\/, "\\\\", words); gsub(/"/, "\\\"", words)
    printf "/* TRANSLATORS: the recording %s */ TR_NOOP(\"%s\")\n", $2, words
    next
  }
  { print "" }
' "$tmp/recordings.tsv" > "$tmp/assets/manifest"

sources=$(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
version=$(sed -n 's/^project(tavimo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The manifest is read as C++ from the copy in $tmp; its references name assets/manifest.
xgettext --from-code=UTF-8 --language=C++ --sort-by-file \
  --keyword= --keyword=TR:1 --keyword=TRC:1c,2 --keyword=TRN:1,2 --keyword=TR_NOOP:1 --keyword=TRN_NOOP:1,2 \
  --add-comments=TRANSLATORS: \
  --package-name=tavimo --package-version="$version" --msgid-bugs-address="maintainers@tavimo.invalid" --force-po \
  --copyright-holder="Tavimo developers" \
  -o "$tmp/tavimo.pot" $sources
( cd "$tmp" && xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=TR_NOOP:1 \
  --add-comments=TRANSLATORS: --omit-header -o recordings.pot assets/manifest )
msgcat --use-first -o po/tavimo.pot "$tmp/tavimo.pot" "$tmp/recordings.pot"
echo "po/tavimo.pot: $(grep -c '^msgid ' po/tavimo.pot) texts"
