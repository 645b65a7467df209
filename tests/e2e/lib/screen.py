"""Reads the game window's pixels from the X server: checks given points, or finds the
drawn grid.

screen.py expect WINDOW X,Y=R,G,B...
    exit 0 when every point has its colour (within 8 a channel); otherwise prints the
    points that differ and exits 1. With SCREEN_WAIT=S in the environment, reads again
    until they have, for at most S seconds (one process: a loaded machine still reads soon).
    WINDOW may be @FILE: the id is read from FILE once it is there, so that the reader can
    be started before the window shows.
screen.py grid WINDOW SIDE LINES CURSOR ENTRY BACKGROUND
    colours as r,g,b. Prints "cell=N cursor=X,Y entries=X,Y;... background=ok|bad"; exit 1
    when no grid is found. The grid is the box of the line colour; the cursor the box of
    its colour; an entry a cell holding enough pixels of the entry colour.
"""
import ctypes
import os
import sys
import time

x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_uint8)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]


def window_pixels(window):
    d = x.XOpenDisplay(None)
    root, wx, wy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x.XGetGeometry(d, window, ctypes.byref(root), ctypes.byref(wx), ctypes.byref(wy),
                   ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
    ptr = x.XGetImage(d, window, 0, 0, w.value, h.value, 0xFFFFFFFF, 2)  # ZPixmap
    if not ptr:
        sys.exit('cannot read the window')
    img = ctypes.cast(ptr, ctypes.POINTER(XImage)).contents
    if img.bits_per_pixel != 32:
        sys.exit(f'unexpected {img.bits_per_pixel} bits a pixel')
    raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    width, height, stride = img.width, img.height, img.bytes_per_line
    # 32-bit TrueColor, least significant byte first: blue, green, red, pad.
    def pixel(px, py):
        o = py * stride + px * 4
        return raw[o + 2], raw[o + 1], raw[o]
    return width, height, pixel


def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def window_id(text):
    if not text.startswith('@'):
        return int(text, 0)
    give_up = time.monotonic() + 60
    while time.monotonic() < give_up:
        try:
            with open(text[1:]) as f:
                got = f.read().strip()
            if got:
                return int(got, 0)
        except OSError:
            pass
        time.sleep(0.01)
    sys.exit(f'no window id in {text[1:]}')


def expect(window, points):
    window = window_id(window)
    give_up = time.monotonic() + float(os.environ.get('SCREEN_WAIT', '0'))
    while True:
        bad = differences(window, points)
        if not bad or time.monotonic() > give_up:
            break
        time.sleep(0.02)
    if bad:
        sys.exit('; '.join(bad))


def differences(window, points):
    width, height, pixel = window_pixels(window)
    bad = []
    for point in points:
        where, want = point.split('=')
        px, py = (int(v) for v in where.split(','))
        want = colour(want)
        got = pixel(px, py) if px < width and py < height else None
        if got is None or not near(got, want, 8):
            bad.append(f'({px},{py}) is {got}, not {want}')
    return bad


def box_of(width, height, pixel, colour, step=1):
    xs, ys = [], []
    for py in range(0, height, step):
        for px in range(0, width, step):
            if near(pixel(px, py), colour):
                xs.append(px)
                ys.append(py)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def grid(window, side, lines, cursor, entry, background):
    width, height, pixel = window_pixels(window)
    box = box_of(width, height, pixel, lines)
    if not box:
        sys.exit('no grid lines on screen')
    x0, y0, x1, y1 = box
    cell = (x1 - x0) / side
    if abs((y1 - y0) - (x1 - x0)) > 4 or cell < 4:
        sys.exit(f'the lines span {x1 - x0}x{y1 - y0}, no square grid')
    out = [f'cell={cell:.0f}']
    cbox = box_of(width, height, pixel, cursor)
    if cbox:
        cx, cy = (cbox[0] + cbox[2]) / 2, (cbox[1] + cbox[3]) / 2
        out.append(f'cursor={int((cx - x0) // cell)},{int((cy - y0) // cell)}')
    else:
        out.append('cursor=none')
    entries = []
    for gy in range(side):
        for gx in range(side):
            count = 0
            for py in range(int(y0 + gy * cell), int(y0 + (gy + 1) * cell)):
                for px in range(int(x0 + gx * cell), int(x0 + (gx + 1) * cell)):
                    if near(pixel(px, py), entry):
                        count += 1
            if count >= max(4, int(cell * cell / 100)):
                entries.append(f'{gx},{gy}')
    out.append('entries=' + (';'.join(entries) or 'none'))
    corner = pixel(2, 2), pixel(width - 3, height - 3)
    out.append('background=' + ('ok' if all(near(c, background) for c in corner) else f'bad{corner}'))
    print(' '.join(out))


def colour(text):
    return tuple(int(v) for v in text.split(','))


if __name__ == '__main__':
    if sys.argv[1] == 'grid':
        grid(int(sys.argv[2], 0), int(sys.argv[3]), *(colour(c) for c in sys.argv[4:8]))
    elif sys.argv[1] == 'expect':
        expect(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)
