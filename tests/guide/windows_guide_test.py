#!/usr/bin/env python3
"""The Windows player's guide made from README.md: plain prose a screen reader reads well.

    windows_guide_test.py SOURCE_DIR
"""
import os
import re
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
sys.path.insert(0, os.path.join(SOURCE, 'tools'))
import windows_guide  # noqa: E402

FIXTURE = '''# Game

    make run

Opening words.

<!-- windows: skip -->
## Building
Only for Linux, with `make`.
<!-- windows: end -->

## Keys

| Key | What it does |
| --- | --- |
| Up arrow, or I | previous item |
| F12 | skip the sound playing now. |

| Level | Nine by nine | Sixteen by sixteen |
| --- | --- | --- |
| Easy | 28 | 34 |

<!-- windows: first -->
## On Windows
Open tavimo-VERSION.
<!-- windows: end -->
'''


class Fixture(unittest.TestCase):
    def setUp(self):
        self.text = windows_guide.guide(FIXTURE, '9.8.7')
        self.lines = self.text.split('\r\n')

    def test_every_line_ends_with_crlf(self):
        self.assertTrue(self.text.endswith('\r\n'))
        self.assertNotIn('\n', self.text.replace('\r\n', ''))

    def test_windows_part_comes_right_after_the_opening_with_the_version(self):
        self.assertEqual(self.lines[:6], ['Game', '', 'Opening words.', '', 'On Windows', 'Open tavimo-9.8.7.'])

    def test_skipped_parts_code_and_markers_are_gone(self):
        for gone in ('Building', 'make', '<!--', '    '):
            self.assertNotIn(gone, self.text)

    def test_tables_become_sentences(self):
        self.assertIn('- Up arrow, or I: previous item.', self.lines)
        self.assertIn('- F12: skip the sound playing now.', self.lines)
        self.assertIn('- Easy: nine by nine 28; sixteen by sixteen 34.', self.lines)
        self.assertFalse([l for l in self.lines if l.startswith(('|', '#'))])

    def test_unbalanced_markers_are_refused(self):
        cases = [
            ('an end with nothing open', 'a\n<!-- windows: end -->\n', 'line 2'),
            ('a part never closed', 'a\n<!-- windows: skip -->\nb\n', 'line 2'),
            ('a part inside a part', '<!-- windows: skip -->\n<!-- windows: first -->\n', 'line 2'),
        ]
        for name, source, words in cases:
            with self.subTest(name):
                with self.assertRaises(windows_guide.GuideError) as caught:
                    windows_guide.guide(source, '1')
                self.assertIn(words, str(caught.exception))


class RealGuide(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(SOURCE, 'README.md'), encoding='utf-8') as f:
            self.text = windows_guide.guide(f.read(), '1.2.3')
        self.lines = self.text.split('\r\n')

    def test_no_line_a_screen_reader_reads_as_symbols(self):
        self.assertEqual([l for l in self.lines if l.startswith(('|', '#', '<!--'))], [])

    def test_windows_steps_come_first(self):
        self.assertLess(self.lines.index('Playing on Windows'), self.lines.index('Before the first game'))
        for words in ('"Extract All"', 'tavimo-1.2.3-windows-x64', '"More info"', '"Run anyway"', 'Unblock',
                      'NVDA+Shift+Z', 'Insert+Z', 'Narrator', 'Screen reader'):
            self.assertIn(words, self.text)

    def test_nothing_of_linux_or_of_building(self):
        for words in ('speech-dispatcher', 'spd-', 'apt ', '~/', 'XDG', 'Debian', 'cmake', 'For developers'):
            self.assertNotIn(words, self.text)
        self.assertIsNone(re.search(r'\bmake (build|run|test|windows|package|clean|bench|fuzz)\b', self.text))


if __name__ == '__main__':
    unittest.main()
