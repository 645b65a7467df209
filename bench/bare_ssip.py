#!/usr/bin/env python3
"""The yardstick for key to text: a bare SSIP client on the daemon's socket that does, for
each "press", what a screen reader does for a key: cut what is said, then say the new text,
each command waiting for its reply. Writes "name monotonic_ms" per press, as type_keys does.

    bare_ssip.py SOCKET RATE COUNT LOG
"""
import socket
import sys
import time

path, rate, count, log = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(path)
buf = b""


def reply():
    """Reads one whole reply (its last line has a space after the code)."""
    global buf
    lines = []
    while True:
        while b"\r\n" not in buf:
            chunk = s.recv(4096)
            if not chunk:
                sys.exit("bare_ssip: the daemon went away")
            buf += chunk
        line, buf = buf.split(b"\r\n", 1)
        lines.append(line.decode())
        if len(line) > 3 and line[3:4] == b" ":
            return lines


def command(text):
    s.sendall(text.encode() + b"\r\n")
    return reply()


command("SET self CLIENT_NAME bench:bare:main")
command("SET self PRIORITY message")
words = ["Bare %d" % (i + 1) for i in range(count)]
start = time.monotonic() + 0.05
rows = []
for i, text in enumerate(words):
    planned = start + i / rate
    while time.monotonic() < planned:
        time.sleep(max(0, planned - time.monotonic()))
    at = time.monotonic()
    command("CANCEL self")
    if not command("SPEAK")[-1].startswith("230"):
        sys.exit("bare_ssip: SPEAK refused")
    s.sendall(text.encode() + b"\r\n.\r\n")
    reply()
    rows.append((text, at))
command("QUIT")
with open(log, "w") as out:
    for text, at in rows:
        out.write("%s %.3f\n" % (text.replace(" ", "_"), at * 1000))
