#!/usr/bin/env python3
"""assets/make_sounds is the manifest's one reader: a bad line stops it with the line's
number, and the tables it writes for the build hold what the build and the tests expect.

    manifest_reader_test.py SOURCE_DIR
"""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(SOURCE, "assets", "make_sounds")
_loader = importlib.machinery.SourceFileLoader("make_sounds", SCRIPT)
ms = importlib.util.module_from_spec(importlib.util.spec_from_loader("make_sounds", _loader))
_loader.exec_module(ms)

GOOD = "system/menu/main/title.wav file speech 1500 say main Main menu\n"


class Manifest:
    def __init__(self, text):
        self.dir = tempfile.TemporaryDirectory(prefix="tavimo-manifest-")
        self.path = os.path.join(self.dir.name, "manifest")
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(text)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.dir.cleanup()


class RefusesABadLine(unittest.TestCase):
    def test_each_fault_is_named_with_its_line(self):
        cases = [
            ("too few fields", "sounds/x.wav file speech 900", "expected path"),
            ("store", "sounds/x.wav box speech 900 say main Hello", "store must be file or pak"),
            ("kind", "sounds/x.wav file shout 900 say main Hello", "unknown kind"),
            ("max_ms", "sounds/x.wav file speech 9x0 say main Hello", "max_ms is not a number"),
            ("not a .wav", "sounds/x.ogg file speech 900 say main Hello", "bad path"),
            ("backslash", "sounds\\x.wav file speech 900 say main Hello", "bad path"),
            ("listed twice", "SYSTEM/menu/main/title.wav file speech 900 say main Again", "listed twice"),
            ("unknown voice", "sounds/x.wav file speech 900 say nobody Hello", "'say' needs"),
            ("no words", "sounds/x.wav file speech 900 say main", "'say' needs"),
        ]
        for what, line, why in cases:
            with self.subTest(what), Manifest("# a comment\n" + GOOD + "\n" + line + "\n") as m:
                with self.assertRaises(ms.MakeError) as caught:
                    ms.read_manifest(m.path)
                self.assertIn("manifest line 4", str(caught.exception))
                self.assertIn(why, str(caught.exception))

    def test_the_build_stops_on_it(self):
        with Manifest(GOOD + "sounds/x.wav box speech 900 say main Hello\n") as m:
            out = os.path.join(m.dir.name, "build")
            p = subprocess.run([sys.executable, SCRIPT, "--manifest", m.path, "--tables", out],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 1)
            self.assertIn("manifest line 2", p.stderr)
            self.assertFalse(os.path.exists(os.path.join(out, "captions.txt")))


class WritesTheTables(unittest.TestCase):
    TEXT = (
        "# heading\n"
        + GOOD
        + "system/menu/logo.wav file effect 2500 logo\n"
        + 'numbers/title.wav pak title 1500 say numbers Say "numbers" \\ slowly\n'
        + "numbers/1.wav pak cell 400 say numbers one\n"
        + "sounds/numbers/7.wav file number 650 say main seven\n"
    )

    def read(self, build, *path):
        with open(os.path.join(build, *path), encoding="utf-8") as f:
            return f.read().splitlines()

    def test_words_recordings_and_captions(self):
        with Manifest(self.TEXT) as m:
            build = os.path.join(m.dir.name, "build")
            ms.write_tables(ms.read_manifest(m.path), build)
            # The words of speech, titles and number words; not cells nor effects.
            self.assertEqual(self.read(build, "generated", "audio", "words_table.inc")[1:], [
                '{"system/menu/main/title.wav", "Main menu"},',
                '{"numbers/title.wav", "Say \\"numbers\\" \\\\ slowly"},',
                '{"sounds/numbers/7.wav", "seven"},',
            ])
            self.assertEqual(self.read(build, "generated", "assets", "recordings.inc")[1:], [
                '{"system/menu/main/title.wav", "file", "speech", 1500, "Main menu"},',
                '{"system/menu/logo.wav", "file", "effect", 2500, ""},',
                '{"numbers/title.wav", "pak", "title", 1500, "Say \\"numbers\\" \\\\ slowly"},',
                '{"numbers/1.wav", "pak", "cell", 400, "one"},',
                '{"sounds/numbers/7.wav", "file", "number", 650, "seven"},',
            ])
            # The menus' spoken sounds and the themes' titles, as said.
            self.assertEqual(self.read(build, "captions.txt"), [
                "system/menu/main/title.wav\tMain menu",
                'numbers/title.wav\tSay "numbers" \\ slowly',
            ])

    def test_a_table_that_comes_out_the_same_is_not_touched(self):
        # So that what includes it is not rebuilt.
        with Manifest(self.TEXT) as m:
            build = os.path.join(m.dir.name, "build")
            ms.write_tables(ms.read_manifest(m.path), build)
            tables = {name: os.path.join(build, *name.split("/"))
                      for name in ("generated/audio/words_table.inc", "generated/assets/recordings.inc", "captions.txt")}
            for f in tables.values():
                os.utime(f, (1000, 1000))
            with open(m.path, "a", encoding="utf-8") as f:
                f.write("sounds/bell.wav file effect 3000 bell\n")  # an effect: no words, no caption
            ms.write_tables(ms.read_manifest(m.path), build)
            self.assertEqual(os.path.getmtime(tables["generated/audio/words_table.inc"]), 1000)
            self.assertEqual(os.path.getmtime(tables["captions.txt"]), 1000)
            self.assertNotEqual(os.path.getmtime(tables["generated/assets/recordings.inc"]), 1000)
            self.assertEqual(self.read(build, "generated", "assets", "recordings.inc")[-1],
                             '{"sounds/bell.wav", "file", "effect", 3000, ""},')

    def test_the_list_for_scripts_numbers_every_line(self):
        with Manifest(self.TEXT) as m:
            p = subprocess.run([sys.executable, SCRIPT, "--manifest", m.path, "--list"],
                               capture_output=True, text=True, check=True)
            rows = [line.split("\t") for line in p.stdout.splitlines()]
            self.assertEqual(rows[0], ["2", "system/menu/main/title.wav", "file", "speech", "1500", "Main menu"])
            self.assertEqual(rows[1], ["3", "system/menu/logo.wav", "file", "effect", "2500", ""])
            self.assertEqual(len(rows), 5)


if __name__ == "__main__":
    unittest.main()
