#!/usr/bin/env python3
"""Draw the Tintframe icon and write src/app/tintframe.ico.

The picture: a white-framed page with a crisp black outline and a grey drop
shadow. The page background is a diagonal band pattern of teal and navy, and
four short lines in red, yellow, lime and fuchsia run across it, like coloured
text over an image background -- which is what the program produces.

Run from the repository root:

    python3 tools/draw_icon.py

The .ico holds a single 32x32, 16-colour (4 bpp) image so it is small and
looks the same on every Windows version and under Wine.
"""

import os
import struct

SIZE = 32

# Standard 16-colour VGA/Windows palette, as (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# None marks a transparent pixel; it becomes palette index 0 plus a set
# AND-mask bit, which is how Windows expects icon transparency.
TRANSPARENT = None


# --- drawing grid -----------------------------------------------------------

def new_canvas():
    return [[TRANSPARENT] * SIZE for _ in range(SIZE)]


def fill_rect(canvas, x0, y0, x1, y1, colour):
    """Fill the inclusive rectangle (x0, y0)-(x1, y1)."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            canvas[y][x] = colour


def outline_rect(canvas, x0, y0, x1, y1, colour):
    """1-pixel outline of the inclusive rectangle (x0, y0)-(x1, y1)."""
    hline(canvas, x0, x1, y0, colour)
    hline(canvas, x0, x1, y1, colour)
    for y in range(y0, y1 + 1):
        canvas[y][x0] = colour
        canvas[y][x1] = colour


def hline(canvas, x0, x1, y, colour):
    for x in range(x0, x1 + 1):
        canvas[y][x] = colour


def bar(canvas, x0, x1, y, colour, height=2):
    """A text line: a horizontal bar `height` pixels tall."""
    for dy in range(height):
        hline(canvas, x0, x1, y + dy, colour)


def diagonal_bands(canvas, x0, y0, x1, y1, colours, width):
    """Fill a rectangle with diagonal stripes cycling through `colours`."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            canvas[y][x] = colours[((x + y) // width) % len(colours)]


# --- the picture ------------------------------------------------------------

def draw():
    c = new_canvas()

    # Page: x 2..27, y 2..27, shadow offset by one pixel down and right.
    left, top, right, bottom = 2, 2, 27, 27
    fill_rect(c, left + 2, bottom + 1, right + 1, bottom + 1, GREY)
    fill_rect(c, right + 1, top + 2, right + 1, bottom + 1, GREY)

    # White frame with a black outline on both edges, so the frame reads
    # as a frame even on a white desktop.
    fill_rect(c, left, top, right, bottom, WHITE)
    outline_rect(c, left, top, right, bottom, BLACK)
    inner = (left + 3, top + 3, right - 3, bottom - 3)
    outline_rect(c, *inner, BLACK)

    # The "image" background behind the text.
    ix0, iy0, ix1, iy1 = inner[0] + 1, inner[1] + 1, inner[2] - 1, inner[3] - 1
    diagonal_bands(c, ix0, iy0, ix1, iy1, [TEAL, NAVY], 4)

    # Coloured text lines of uneven length, like a ragged paragraph.
    x = ix0 + 2
    bar(c, x, ix1 - 2, iy0 + 2, RED)
    bar(c, x, ix1 - 5, iy0 + 6, YELLOW)
    bar(c, x, ix1 - 3, iy0 + 10, LIME)
    bar(c, x, ix1 - 7, iy0 + 14, FUCHSIA)
    return c


# --- ICO writer -------------------------------------------------------------

def row_bytes(bits_per_pixel):
    """Bytes per bitmap row, padded to a 32-bit boundary."""
    return ((SIZE * bits_per_pixel + 31) // 32) * 4


def encode_ico(canvas):
    # Bitmap rows are stored bottom-up.
    rows = list(reversed(canvas))

    xor = bytearray()
    for row in rows:
        line = bytearray(row_bytes(4))
        for x, colour in enumerate(row):
            index = 0 if colour is TRANSPARENT else colour
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        xor += line

    mask = bytearray()
    for row in rows:
        line = bytearray(row_bytes(1))
        for x, colour in enumerate(row):
            if colour is TRANSPARENT:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line

    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for r, g, b in PALETTE)

    # biHeight counts XOR and AND mask together, hence twice the size.
    header = struct.pack("<IiiHHIIiiII",
                         40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)

    icondir = struct.pack("<HHH", 0, 1, 1)
    offset = len(icondir) + 16
    entry = struct.pack("<BBBBHHII",
                        SIZE, SIZE, 16, 0, 1, 4, len(image), offset)
    return icondir + entry + image


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "src", "app", "tintframe.ico")
    data = encode_ico(draw())
    with open(out, "wb") as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (out, len(data)))


if __name__ == "__main__":
    main()
