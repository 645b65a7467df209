#!/usr/bin/env python3
"""Draws the title picture of the main window: the name and a Sudoku grid.

Writes a 525 x 240 24-bit BMP (standard library only):
    python3 assets/make_title.py assets/title.bmp
"""
import struct
import sys

WIDTH, HEIGHT = 525, 240
BACKGROUND = (18, 30, 58)
INK = (240, 232, 200)
ACCENT = (236, 170, 60)
GRID_PAPER = (250, 248, 240)
GRID_THIN = (150, 150, 160)
GRID_THICK = (20, 20, 30)
GIVEN = (20, 40, 110)

# 5 x 7 glyphs, one string per row, '#' = ink.
GLYPHS = {
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'v': [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    'm': [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    'o': [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '6': [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    '9': [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}

# A valid puzzle's givens (0 = empty), row by row.
PUZZLE = [
    "530070000",
    "600195000",
    "098000060",
    "800060003",
    "400803001",
    "700020006",
    "060000280",
    "000419005",
    "000080079",
]


def make_canvas():
    return [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]


def fill(canvas, x0, y0, w, h, colour):
    for y in range(max(0, y0), min(HEIGHT, y0 + h)):
        row = canvas[y]
        for x in range(max(0, x0), min(WIDTH, x0 + w)):
            row[x] = colour


def draw_text(canvas, text, x, y, scale, colour, spacing=1):
    for ch in text:
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, cell in enumerate(line):
                if cell == '#':
                    fill(canvas, x + gx * scale, y + gy * scale, scale, scale, colour)
        x += (5 + spacing) * scale
    return x


def draw_grid(canvas, x0, y0, cell):
    side = cell * 9
    fill(canvas, x0, y0, side + 1, side + 1, GRID_PAPER)
    for i in range(10):
        thick = i % 3 == 0
        colour = GRID_THICK if thick else GRID_THIN
        width = 3 if thick else 1
        offset = -1 if thick else 0
        fill(canvas, x0 + i * cell + offset, y0 - 1, width, side + 3, colour)
        fill(canvas, x0 - 1, y0 + i * cell + offset, side + 3, width, colour)
    for r, row in enumerate(PUZZLE):
        for c, symbol in enumerate(row):
            if symbol != '0':
                scale = 2
                gx = x0 + c * cell + (cell - 5 * scale) // 2 + 1
                gy = y0 + r * cell + (cell - 7 * scale) // 2 + 1
                draw_text(canvas, symbol, gx, gy, scale, GIVEN)


def write_bmp(canvas, path):
    row_bytes = WIDTH * 3
    pad = (4 - row_bytes % 4) % 4
    image_size = (row_bytes + pad) * HEIGHT
    header = struct.pack('<2sIHHI', b'BM', 54 + image_size, 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header)
        out.write(info)
        for y in range(HEIGHT - 1, -1, -1):  # bottom row first
            out.write(b''.join(bytes((b, g, r)) for (r, g, b) in canvas[y]))
            out.write(b'\0' * pad)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else 'title.bmp'
    canvas = make_canvas()
    fill(canvas, 0, 0, WIDTH, 6, ACCENT)
    fill(canvas, 0, HEIGHT - 6, WIDTH, 6, ACCENT)
    draw_text(canvas, "Tavimo", 30, 92, 7, INK)
    fill(canvas, 30, 152, 245, 4, ACCENT)
    draw_grid(canvas, 310, 21, 22)
    write_bmp(canvas, path)


if __name__ == '__main__':
    main()
