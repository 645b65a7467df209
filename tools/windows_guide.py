#!/usr/bin/env python3
"""README.txt for the Windows folder, made from README.md.

A screen reader reads "|" and "#" aloud, so the guide is plain prose: headings become plain
lines, tables become lists of sentences, code blocks go. README.md marks what differs:

    <!-- windows: skip -->  ... <!-- windows: end -->   left out (Linux and building)
    <!-- windows: first --> ... <!-- windows: end -->   moved to the top, after the opening

VERSION in the text becomes the version given. Lines end with CRLF.

    windows_guide.py README.md README.txt VERSION
"""
import re
import sys

MARK = re.compile(r'^\s*<!--\s*windows:\s*(skip|first|end)\s*-->\s*$')


class GuideError(Exception):
    pass


def split_marked(lines):
    """The opening, the parts moved first, and the rest, with the skipped parts gone."""
    kept, first, mode, opened_at = [], [], None, 0
    for number, line in enumerate(lines, 1):
        m = MARK.match(line)
        if m:
            word = m.group(1)
            if word == 'end':
                if mode is None:
                    raise GuideError('line %d: an end marker with nothing open' % number)
                mode = None
            else:
                if mode is not None:
                    raise GuideError('line %d: "%s" inside the part opened on line %d' % (number, word, opened_at))
                mode, opened_at = word, number
            continue
        if mode == 'skip':
            continue
        (first if mode == 'first' else kept).append(line)
    if mode is not None:
        raise GuideError('the part opened on line %d has no end marker' % opened_at)
    return kept, first


def cells(row):
    row = row.strip()
    if row.startswith('|'):
        row = row[1:]
    if row.endswith('|'):
        row = row[:-1]
    return [c.strip() for c in row.split('|')]


def is_rule(row):
    return all(re.fullmatch(r':?-+:?', c) for c in cells(row))


def sentence_end(text):
    return text if text.endswith(('.', '?', '!', ':', ')"', '."')) else text + '.'


def table_to_list(rows):
    """One list item a row: "first: second", or "first: Header value; Header value"."""
    header = cells(rows[0])
    body = [cells(r) for r in rows[1:] if not is_rule(r)]
    out = []
    for row in body:
        if len(row) == 2:
            item = '%s: %s' % (row[0], row[1])
        else:
            item = '%s: %s' % (row[0], '; '.join('%s %s' % (h.lower(), v) for h, v in zip(header[1:], row[1:])))
        out.append('- ' + sentence_end(item))
    return out


def plain(lines):
    out, i = [], 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if stripped.startswith('|'):
            rows = []
            while i < len(lines) and lines[i].strip().startswith('|'):
                rows.append(lines[i])
                i += 1
            out.extend(table_to_list(rows))
            continue
        if stripped.startswith('```'):
            i += 1
            while i < len(lines) and not lines[i].strip().startswith('```'):
                i += 1
            i += 1
            continue
        if line.startswith('    ') and (not out or out[-1] == ''):
            # An indented block after a blank line is code: commands for a terminal.
            while i < len(lines) and (lines[i].startswith('    ') or lines[i].strip() == ''):
                i += 1
            continue
        if stripped.startswith('#'):
            line = stripped.lstrip('#').strip()
        line = line.replace('`', '')
        out.append(line.rstrip())
        i += 1
    # At most one blank line in a row, none at either end.
    text = []
    for line in out:
        if line == '' and (not text or text[-1] == ''):
            continue
        text.append(line)
    while text and text[-1] == '':
        text.pop()
    return text


def guide(source, version):
    lines = source.replace('\r\n', '\n').split('\n')
    kept, first = split_marked(lines)
    # The opening is everything before the first second-level heading.
    cut = next((n for n, l in enumerate(kept) if l.startswith('## ')), len(kept))
    ordered = kept[:cut] + [''] + first + [''] + kept[cut:]
    text = '\n'.join(plain(ordered)).replace('VERSION', version) + '\n'
    return text.replace('\n', '\r\n')


def main(argv):
    if len(argv) != 4:
        sys.stderr.write('usage: windows_guide.py README.md README.txt VERSION\n')
        return 2
    try:
        with open(argv[1], encoding='utf-8') as f:
            text = guide(f.read(), argv[3])
    except (OSError, GuideError) as e:
        sys.stderr.write('windows_guide.py: %s: %s\n' % (argv[1], e))
        return 1
    with open(argv[2], 'w', encoding='utf-8', newline='') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
