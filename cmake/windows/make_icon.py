#!/usr/bin/env python3
"""tavimo.ico: a Sudoku grid in the large print's high-contrast colours, yellow on black,
with the cursor's cell filled, in the sizes File Explorer and the taskbar ask for.

    make_icon.py OUTPUT.ico
"""
import struct
import sys

YELLOW = (0x00, 0xD7, 0xFF, 0xFF)  # BGRA
BLACK = (0x00, 0x00, 0x00, 0xFF)


def pixel(size, x, y):
    margin = max(1, size // 16)
    inner = size - 2 * margin
    if not (margin <= x < size - margin and margin <= y < size - margin):
        return (0, 0, 0, 0)
    heavy = max(1, size // 20)

    def on_line(p):
        for k in range(10):
            at = margin + k * (inner - heavy) / 9
            if k % 3 == 0 and at <= p < at + heavy:
                return True
        return False

    if on_line(x) or on_line(y):
        return YELLOW
    third = (inner - heavy) / 3
    if margin + third + heavy <= x < margin + 2 * third and margin + third + heavy <= y < margin + 2 * third:
        return YELLOW  # the cursor's region, the middle one
    return BLACK


def image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up
        rows.append(b''.join(bytes(pixel(size, x, y)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b''.join(rows) + b'\0' * (mask_row * size)


def icon(sizes=(16, 24, 32, 48, 64)):
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as f:
        f.write(icon())
