#!/usr/bin/env python3
"""A listener of our own: pocketsphinx, forced to choose among the words a sound may be,
stands in for a careful listener. It hears every spoken cell, number word and initial
alone and mixed under the loops at the levels the game plays them (both at full volume,
as the mixer adds them), at each speech speed, and prints what it recognised beside
natural untrimmed speech of the same words at the same speed (festival speaking faster
by itself), the listener's own ceiling.

    bench/listen.py [--build DIR] [--pak DIR] [--speeds 0,1,2,3] [--offsets N] [--variants N]
                    [--themes T,T] [--what cells,numbers,initials] [--listeners plain,paced]
                    [--per-word] [--shuffle SEED]

Two listeners hear the faster speeds: the plain one at the recogniser's usual pace, and
one used to the speed (rows marked "used"), which takes its frames closer together by
the speed's factor; see pace_of below.

Each word is heard alone in --variants ways and under each loop at --offsets places. The
same recordings give the same scores run after run and in any order of decoding: the
decoder's settings are fixed (below) and nothing is dithered.

DIR defaults: build/ (the program folder) and build/assets/themes (the archive's
staging folder, the same files themes.des is packed from). Needs pocketsphinx and its
English model (make bench installs them), sox and festival.
"""

import argparse
import array
import collections
import concurrent.futures as cf
import importlib.machinery
import importlib.util
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODEL = "/usr/share/pocketsphinx/model/en-us"

_loader = importlib.machinery.SourceFileLoader("make_sounds", os.path.join(ROOT, "assets", "make_sounds"))
_spec = importlib.util.spec_from_loader("make_sounds", _loader)
ms = importlib.util.module_from_spec(_spec)
_loader.exec_module(ms)

SYMBOLS = "123456789ABCDEFG"
DIGITS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
LETTERS = ["ay", "bee", "see", "dee", "ee", "ef", "gee"]
SPELLING = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
            "juliett", "kilo", "lima", "mike", "november", "oscar", "papa"]
# Letter names as the recogniser's dictionary spells them.
LETTER_PHONES = {
    "ay": "EY", "bee": "B IY", "see": "S IY", "dee": "D IY", "ee": "IY", "ef": "EH F", "gee": "JH IY",
    "aych": "EY CH", "eye": "AY", "jay": "JH EY", "kay": "K EY", "el": "EH L", "em": "EH M",
    "en": "EH N", "oh": "OW", "pee": "P IY", "queue": "K Y UW", "are": "AA R", "ess": "EH S",
    "tee": "T IY", "you": "Y UW", "vee": "V IY", "doubleyou": "D AH B AH L Y UW", "ex": "EH K S",
    "why": "W AY", "zee": "Z IY", "juliett": "JH UW L IY EH T",
}
NUMBER_FILES = {str(n): w for n, w in zip(range(1, 10), DIGITS)}
NUMBER_FILES.update({"10": "ten", "11": "eleven", "12": "twelve", "13": "thirteen", "14": "fourteen",
                     "15": "fifteen", "16": "sixteen", "17": "seventeen", "18": "eighteen",
                     "19": "nineteen", "20": "twenty", "30": "thirty", "40": "forty", "50": "fifty",
                     "60": "sixty", "70": "seventy", "80": "eighty", "90": "ninety", "zero": "zero",
                     "hundred": "hundred", "thousand": "thousand", "million": "million",
                     "billion": "billion", "point": "point", "minus": "minus"})
INITIALS = {c: w for c, w in zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                  ["ay", "bee", "see", "dee", "ee", "ef", "gee", "aych", "eye", "jay", "kay",
                                   "el", "em", "en", "oh", "pee", "queue", "are", "ess", "tee", "you", "vee",
                                   "doubleyou", "ex", "why", "zee"])}
INITIALS.update({str(d): w for d, w in zip(range(10), ["zero"] + DIGITS)})
INITIALS.update({"minus": "minus", "period": "period", "space": "space"})
PAD = 0.3  # seconds of loop (or silence) around each word, at the natural pace


def pace_of(key):
    """The pace the listener of key = (speed, used to it) hears at: 1 is the natural pace.
    The recogniser's phone models last at least 3 frames, 30 ms at its usual 100 frames a
    second: at 2.2x many phones of a cell (about 150 ms a word) are shorter. A listener used
    to a speed takes its frames that much closer together (-frate) and hears the same span
    of time around the word in its own terms (the padding shrinks with the pace), as a
    trained listener follows fast speech."""
    speed, used = key
    return ms.SPEEDS[speed] if used else 1.0


def cell_words(theme):
    return SPELLING if theme == "abc" else DIGITS + LETTERS


def read_mono(path):
    ch, x = ms.read_wav(path)
    if ch == 2:
        x = [(x[i] + x[i + 1]) / 2 for i in range(0, len(x), 2)]
    return x


def mixed(word, loop, offset, variant=0, pace=1.0):
    """word under the loop from offset (seconds), with PAD of loop either side; no loop: silence.
    A variant above 0 moves the word within its padding and lays a faint hiss (45 dB under
    speech, a seed per variant) under it: the same word heard a little differently, so that
    one lucky or unlucky decode does not decide a word."""
    pad = (PAD if variant == 0 else (0.2, 0.45, 0.3, 0.25, 0.4)[(variant - 1) % 5]) / pace
    n = len(word) + ms.n_of(pad) + ms.n_of(PAD / pace)
    out = [0.0] * n
    if loop:
        i0 = ms.n_of(offset) % len(loop)
        for i in range(n):
            out[i] = loop[(i0 + i) % len(loop)]
    if variant:
        hiss = 10 ** ((ms.LEVEL["cell"] - 45.0) / 20) * math.sqrt(3.0)
        rng = random.Random(variant)
        for i in range(n):
            out[i] += rng.uniform(-hiss, hiss)
    p = ms.n_of(pad)
    for i, s in enumerate(word):
        out[p + i] += s
    return [max(-1.0, min(1.0, s)) for s in out]


# Fixed decoder settings. Each utterance is normalised by its own cepstral mean, with no
# noise estimate or voice detection carried from one utterance to the next: what a word
# scores cannot depend on which words were decoded before it. (The drift of about 10
# points between runs came from sox's random dither, here and in the asset script.)
DECODER = ["-cmn", "batch", "-remove_noise", "no", "-remove_silence", "no", "-agc", "none",
           "-dither", "no", "-seed", "1", "-bestpath", "yes", "-fwdflat", "yes"]


class Listener:
    def __init__(self, tmp, shuffle=None, workers=2, decoder=DECODER):
        self.tmp = tmp
        self.shuffle = shuffle
        self.workers = workers
        self.decoder = decoder
        self.jobs = collections.defaultdict(list)  # grammar name -> [(id, expected, group)]
        self.grammars = {}
        self.frate = {}
        self.count = 0

    def add(self, grammar, words, word, expected, group, loop=None, offset=0.0, variant=0):
        """Hears word (under loop from offset, see mixed) as its group = (label, key, condition)
        says: key sets the listener's pace."""
        pace = pace_of(group[1])
        samples = mixed(word, loop, offset, variant, pace)
        grammar = f"{grammar}_p{round(100 * pace)}"
        self.grammars[grammar] = words
        self.frate[grammar] = round(100 * pace)
        self.count += 1
        uid = f"u{self.count:06d}"
        ms.write_wav(os.path.join(self.tmp, uid + ".22k.wav"), samples)
        self.jobs[grammar].append((uid, expected, group))

    def run(self):
        ids = [u for js in self.jobs.values() for u, _, _ in js]
        with cf.ThreadPoolExecutor(max_workers=2) as pool:
            list(pool.map(lambda u: subprocess.run(
                # No dither: sox's is random, and a word near the edge came out differently each run.
                ["sox", "-D", os.path.join(self.tmp, u + ".22k.wav"), "-r", "16000", os.path.join(self.tmp, u + ".wav")],
                check=True), ids))
        full = {}
        for line in open(os.path.join(MODEL, "cmudict-en-us.dict")):
            w, _, ph = line.strip().partition(" ")
            full.setdefault(w, ph)
        results = collections.defaultdict(lambda: [0, 0])
        confusions = collections.Counter()
        self.per_word = collections.defaultdict(lambda: [0, 0])
        for g, js in self.jobs.items():
            words = self.grammars[g]
            dic = os.path.join(self.tmp, g + ".dict")
            with open(dic, "w") as f:
                for w in words:
                    f.write(f"{w} {LETTER_PHONES.get(w) or full[w]}\n")
            gram = os.path.join(self.tmp, g + ".jsgf")
            with open(gram, "w") as f:
                f.write("#JSGF V1.0;\ngrammar w;\npublic <w> = " + " | ".join(words) + ";\n")
            order = [u for u, _, _ in js]
            if self.shuffle is not None:
                random.Random(self.shuffle).shuffle(order)

            def decode(part, k):
                ctl = os.path.join(self.tmp, f"{g}.{k}.ctl")
                with open(ctl, "w") as f:
                    f.write("".join(u + "\n" for u in part))
                hyp = os.path.join(self.tmp, f"{g}.{k}.hyp")
                subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"), "-dict", dic,
                                "-jsgf", gram, *self.decoder, "-frate", str(self.frate[g]),
                                "-ctl", ctl, "-cepdir", self.tmp, "-cepext", ".wav",
                                "-adcin", "yes", "-adchdr", "44", "-hyp", hyp,
                                "-logfn", os.path.join(self.tmp, f"{g}.{k}.log")], check=True)
                return hyp

            parts = [order[k::self.workers] for k in range(self.workers) if order[k::self.workers]]
            with cf.ThreadPoolExecutor(max_workers=self.workers) as pool:
                hyps = list(pool.map(decode, parts, range(len(parts))))
            heard = {}
            for hyp in hyps:
                for line in open(hyp):
                    text, _, rest = line.rpartition(" (")
                    heard[rest.split()[0]] = text.strip()
            for u, want, group in js:
                got = heard.get(u, "")
                results[group][1] += 1
                self.per_word[(group[0], group[1], want)][1] += 1
                if got == want:
                    results[group][0] += 1
                    self.per_word[(group[0], group[1], want)][0] += 1
                else:
                    confusions[(group[0], group[1], want, got or "-")] += 1
        return results, confusions


def end_within_20db(x):
    """True when the last 10 ms are within 20 dB of the loudest 10 ms: a word cut mid-sound."""
    w = ms.n_of(0.01)
    if len(x) < 2 * w:
        return True
    rms = [math.sqrt(sum(s * s for s in x[i:i + w]) / w) for i in range(0, len(x) - w + 1, w // 2)]
    tail = math.sqrt(sum(s * s for s in x[-w:]) / w)
    return tail > max(rms) * 0.1


def natural_speech(tmp, words, speeds):
    """The game's own voice saying each word, untrimmed, at each speed as the voice itself
    speaks faster: {speed: {word: samples}}."""
    out = {}
    jobs = []
    for k in speeds:
        for w in sorted(set(words)):
            text = {"doubleyou": "double you", "ay": "A", "juliett": "Juliett"}.get(w, w)
            path = os.path.join(tmp, f"natural{k}_{w}.raw.wav")
            jobs.append(("main", text, path, ms.SPEEDS[k]))
            out[(k, w)] = path
    ms.raw_speech_batch(jobs, tmp)
    res = collections.defaultdict(dict)
    for (k, w), path in out.items():
        p2 = path.replace(".raw.wav", ".wav")
        # -G: headroom for the resampler (the level is set afterwards).
        subprocess.run(["sox", "-D", "-G", path, "-r", str(ms.SR), "-c", "1", "-b", "16", p2], check=True)
        x = read_mono(p2)
        res[k][w] = ms.normalise(x, ms.LEVEL["cell"])
    return res


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--pak", default=None)
    ap.add_argument("--speeds", default=",".join(str(k) for k in range(len(ms.SPEEDS))))
    ap.add_argument("--offsets", type=int, default=6, help="loop offsets per word")
    ap.add_argument("--variants", type=int, default=4, help="ways each word is heard alone")
    ap.add_argument("--themes", default=None, help="only these speech themes (comma-separated)")
    ap.add_argument("--what", default="cells,numbers,initials", help="which of cells, numbers, initials")
    ap.add_argument("--shuffle", type=int, default=None, metavar="SEED",
                    help="decode in another order (the scores must not change)")
    ap.add_argument("--workers", type=int, default=2)
    ap.add_argument("--decoder-defaults", action="store_true",
                    help="pocketsphinx's own settings (carried from one utterance to the next), to compare")
    ap.add_argument("--no-ceiling", action="store_true")
    ap.add_argument("--listeners", default="plain,paced",
                    help="plain (at the recogniser's usual pace), paced (used to the speed heard), or both")
    ap.add_argument("--per-word", action="store_true", help="also print each word's score")
    a = ap.parse_args()
    pak = a.pak or os.path.join(a.build, "assets", "themes")
    items = ms.read_manifest(os.path.join(ROOT, "assets", "manifest"))
    byp = {it.path: it for it in items}
    speech_themes = [t for t in ms.LOOPS if t != "menu" and byp.get(f"{t}/1.wav")
                     and byp[f"{t}/1.wav"].recipe.startswith("say ") and os.path.exists(os.path.join(pak, f"{t}/1.wav"))]
    loops = {t: read_mono(os.path.join(pak if t != "menu" else a.build,
                                       f"{t}/loop.wav" if t != "menu" else "system/menu/menuloop.wav"))
             for t in ms.LOOPS}
    speeds = [int(k) for k in a.speeds.split(",") if k != ""]
    listeners = a.listeners.split(",")
    # (speed, paced): at the natural pace both listeners are the same one.
    keys = [(k, p) for k in speeds for p in (False, True)
            if ("paced" if p else "plain") in listeners and not (p and k == 0 and "plain" in listeners)]
    if a.themes is not None:
        speech_themes = [t for t in speech_themes if t in a.themes.split(",")]
    what = set(a.what.split(","))

    def file_of(path, speed):
        it = byp[path]
        p = ms.speed_path(it, speed)
        full = os.path.join(pak if it.store == "pak" else a.build, p)
        if not os.path.exists(full):
            return None
        return full

    with tempfile.TemporaryDirectory(prefix="tavimo-listen-") as tmp:
        L = Listener(tmp, a.shuffle, a.workers, [] if a.decoder_defaults else DECODER)
        missing = set()

        def cells(theme, label, speed, sounds, alone=True, loop_label=None):
            """loop_label: where the answers under the loop are counted, when not with label's."""
            words = cell_words(theme)
            for size, n in (("9x9", 9), ("16x16", 16)):
                for k in range(n):
                    x = sounds(k)
                    if x is None:
                        missing.add((label, speed))
                        continue
                    for v in range(a.variants if alone else 0):
                        L.add(f"cells{size}_{theme == 'abc'}", words[:n], x, words[k],
                              (label, speed, f"alone {size}"), variant=v)
                    for j in range(a.offsets):
                        off = 0.37 + 1.93 * j + 0.71 * k
                        L.add(f"cells{size}_{theme == 'abc'}", words[:n], x, words[k],
                              (loop_label or label, speed, f"loop {size}"), loops[theme], off)

        for speed in keys:
            for t in (speech_themes if "cells" in what else []):
                def sound(k, t=t, speed=speed):
                    f = file_of(f"{t}/{SYMBOLS[k]}.wav", speed[0])
                    return read_mono(f) if f else None
                cells(t, t, speed, sound)
            numbers = {}
            for name, w in NUMBER_FILES.items():
                f = file_of(f"sounds/numbers/{name}.wav", speed[0])
                if f:
                    numbers[w] = read_mono(f)
            nwords = sorted(NUMBER_FILES.values())
            for i, (w, x) in enumerate(sorted(numbers.items()) if "numbers" in what else []):
                for v in range(a.variants):
                    L.add("numbers", nwords, x, w, ("numbers words", speed, "alone"), variant=v)
                for t in speech_themes + [t for t in ms.LOOPS if t not in speech_themes and t != "menu"]:
                    L.add("numbers", nwords, x, w,
                          ("numbers words", speed, "theme loops"), loops[t], 0.5 + 0.83 * i)
                for j in range(a.offsets):
                    L.add("numbers", nwords, x, w,
                          ("numbers words", speed, "menu loop"), loops["menu"], 0.5 + 0.83 * i + 3.1 * j)
            iwords = sorted(set(INITIALS.values()))
            for name, w in (INITIALS.items() if "initials" in what else []):
                f = file_of(f"system/initials/{name}.wav", speed[0])
                if f:
                    x = read_mono(f)
                    for v in range(a.variants):
                        L.add("initials", iwords, x, w, ("initials", speed, "alone"), variant=v)
        if not a.no_ceiling:
            nats = natural_speech(tmp, DIGITS + LETTERS + list(NUMBER_FILES.values()) + list(INITIALS.values()),
                                  speeds)
            for key in keys:
                nat = nats[key[0]]
                # Alone once; under each theme's own loop, to set beside that theme.
                for i, t in enumerate([t for t in speech_themes if t != "abc"] if "cells" in what else []):
                    cells(t, "natural speech", key, lambda k, nat=nat: nat[cell_words("numbers")[k]],
                          alone=i == 0, loop_label=f"natural:{t}")
                nwords = sorted(NUMBER_FILES.values())
                for i, w in enumerate(nwords if "numbers" in what else []):
                    for v in range(a.variants):
                        L.add("numbers", nwords, nat[w], w, ("natural numbers", key, "alone"), variant=v)
                    for j in range(a.offsets):
                        L.add("numbers", nwords, nat[w], w,
                              ("natural numbers", key, "menu loop"), loops["menu"], 0.5 + 0.83 * i + 3.1 * j)
                iwords = sorted(set(INITIALS.values()))
                for w in (iwords if "initials" in what else []):
                    for v in range(a.variants):
                        L.add("initials", iwords, nat[w], w, ("natural initials", key, "alone"), variant=v)
        results, confusions = L.run()

    def pct(label, speed, cond):
        ok, n = results.get((label, speed, cond), (0, 0))
        return f"{100 * ok / n:5.0f}" if n else "    -"

    def spd(key):
        return f"{ms.SPEEDS[key[0]]:.1f}x" + (" used" if key[1] and key[0] else "")

    conds = ["alone 9x9", "alone 16x16", "loop 9x9", "loop 16x16"]
    print("Cells recognised (%); \"used\": heard by a listener used to that speed; under each theme,")
    print("natural speech of the same words alone and under that theme's loop (the ceiling)")
    print(f"{'theme':16} {'speed':>9} " + " ".join(f"{c:>11}" for c in conds))
    for k in keys:
        for label in speech_themes:
            if any((label, k, c) in results for c in conds):
                print(f"{label:16} {spd(k):>9} " + " ".join(f"{pct(label, k, c):>11}" for c in conds))
            if any((f"natural:{label}", k, c) in results for c in conds):
                print(f"{'  natural':16} {spd(k):>9} " + " ".join(
                    f"{pct('natural speech' if c.startswith('alone') else f'natural:{label}', k, c):>11}"
                    for c in conds))
    # What one figure can tell: its standard error as a count of right and wrong answers.
    se = []
    for c in conds:
        cells_n = [results[(label, k, c)] for k in keys for label in speech_themes if (label, k, c) in results]
        if cells_n:
            n = min(t for _, t in cells_n)
            p = sum(ok for ok, _ in cells_n) / max(1, sum(t for _, t in cells_n))
            se.append(f"{c} {n} answers, +-{100 * math.sqrt(p * (1 - p) / n):.1f}")
    if se:
        print("standard error of one figure (answers a theme gets, at the mean score): " + "; ".join(se))
    print("\nNumber words and initials recognised (%)")
    print(f"{'what':16} {'speed':>9} {'alone':>11} {'theme loops':>11} {'menu loop':>11}")
    for k in keys:
        for label in ("numbers words", "natural numbers", "initials", "natural initials"):
            if any((label, k, c) in results for c in ("alone", "theme loops", "menu loop")):
                print(f"{label:16} {spd(k):>9} " + " ".join(f"{pct(label, k, c):>11}"
                                                         for c in ("alone", "theme loops", "menu loop")))
    print("\nConfusions (theme: said -> heard, times), most frequent first")
    by = collections.defaultdict(list)
    merged = collections.Counter()
    for (label, _, want, got), n in confusions.items():
        merged[(label, want, got)] += n
    for (label, want, got), n in merged.most_common():
        by[label].append(f"{want}->{got} {n}")
    for label, lst in by.items():
        print(f"  {label}: " + ", ".join(lst[:14]))
    if a.per_word:
        print("\nPer word (%), the ones not always heard")
        rows = collections.defaultdict(list)
        for (label, k, w), (ok, n) in sorted(L.per_word.items()):
            if ok < n:
                rows[(label, k)].append(f"{w} {100 * ok // n}")
        for (label, k), lst in rows.items():
            print(f"  {label} {spd(k)}: " + ", ".join(lst))
    eight_a = collections.Counter()
    for (label, k, want, got), n in confusions.items():
        if {want, got} == {"eight", "ay"}:
            eight_a[(label, k)] += n
    print(f"\neight/ay confusions: {sum(eight_a.values())}"
          + "".join(f"; {label} {spd(k)}: {n}" for (label, k), n in sorted(eight_a.items())))
    made = [p for p in (file_of(it.path, 0) for it in items if it.recipe.startswith("say ")) if p]
    cut = [p for p in made if end_within_20db(read_mono(p))]
    total = len(made)
    print(f"speech recordings ending within 20 dB of their peak: {len(cut)} of {total}"
          + (f" ({', '.join(cut[:8])}{' ...' if len(cut) > 8 else ''})" if cut else ""))
    speech_level = ms.LEVEL["cell"]
    for t, x in loops.items():
        print(f"loop {t:8}: {20 * math.log10(ms.gated_rms(x) + 1e-12):6.1f} dBFS "
              f"({20 * math.log10(ms.gated_rms(x) + 1e-12) - speech_level:+.1f} dB against speech)")
    if missing:
        print("missing speech speeds: " + ", ".join(f"{l} at {spd(k)}" for l, k in sorted(missing)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
