#!/usr/bin/env python3
"""Fails when a file of one subsystem includes a header of a subsystem above it.

Usage: check_layers.py SRC_DIR [--graph]

Each folder of src/ is one layer; a file may include headers of its own layer and of the
layers below. --graph prints which subsystems include which and the pairs that include
each other, whatever the order.
"""
import os
import re
import sys

# Lowest first. input sits below audio: every sound wait is cut by a key, and the keyboard
# needs nothing from the sound.
LAYERS = ["engine", "common", "platform", "input", "audio", "store", "book", "game",
          "menus", "app", "main", "virtual-platform"]
RANK = {name: i for i, name in enumerate(LAYERS)}

# Includes allowed against the order, each with the reason it still stands: none.
WAIVERS = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The layer of a path relative to src/, or None for a file outside every layer."""
    parts = rel.split("/")
    if len(parts) == 1:
        return "main" if parts[0].startswith("main.") else None
    if parts[0] == "platform" and len(parts) > 2 and parts[1] == "virtual":
        # The test backend: linked only into tests and benches, it plays the machine and
        # inspects the game for them.
        return "virtual-platform"
    return parts[0] if parts[0] in RANK else None


def scan(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and "/" in m.group(1):
                        yield rel, number, m.group(1)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    src = sys.argv[1]
    problems = []
    edges = {}
    for rel, number, header in scan(src):
        source, target = layer_of(rel), layer_of(header)
        where = f"src/{rel}:{number}"
        if source is None:
            problems.append(f"{where}: file outside every layer ({', '.join(LAYERS)})")
            continue
        if target is None:
            problems.append(f"{where}: includes {header}, outside every layer")
            continue
        if source != target:
            edges.setdefault((source, target), []).append(where)
        if RANK[target] > RANK[source] and (rel, header) not in WAIVERS:
            problems.append(f"{where}: includes {header}: layer {source} may not include "
                            f"layer {target}, which is above it")
    if "--graph" in sys.argv:
        for (a, b), wheres in sorted(edges.items()):
            print(f"{a} -> {b}: {len(wheres)}")
        for (a, b) in sorted(edges):
            if a < b and (b, a) in edges:
                print(f"cycle: {a} <-> {b}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers "
              f"(lowest first: {' < '.join(LAYERS)})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
