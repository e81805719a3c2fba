#!/usr/bin/env python3
"""Draws Pinvelo's toolbar pictures and icons into resources/.

The pixel art lives below as ASCII grids, one character a pixel, so that a
change to a picture is a readable diff.  The PNG files are written by hand
(zlib + struct) to keep the script free of imaging libraries; the output is
byte-for-byte reproducible and is committed next to this script, since the
build does not run Python.

Dense screens get real drawings, not these pixels blown up: every picture
is also drawn from a description in shapes (dense_pictures.py) at 1.5x and
2x, named as the toolkit names its sizes (tool_up_0@2x.png,
tool_up_0@1.5x.png), beside the 1x file.

    python3 scripts/draw_pictures.py            # rewrite resources/
    python3 scripts/draw_pictures.py --sheet F  # also a labelled contact sheet
                                                # (needs ImageMagick's montage)
"""

import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

import dense_pictures

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RES = os.path.join(ROOT, "resources")

# The classic 16-colour VGA palette, in its usual order.
VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
TRANSPARENT = 16  # extra palette slot for the icons' see-through pixels

# One character per palette entry; '.' lets what lies below show through.
INK = {
    "K": 0,   # black
    "r": 1,   # maroon
    "g": 2,   # green
    "o": 3,   # olive
    "n": 4,   # navy
    "p": 5,   # purple
    "t": 6,   # teal
    "s": 7,   # silver
    "d": 8,   # dark grey
    "R": 9,   # red
    "G": 10,  # lime
    "Y": 11,  # yellow
    "B": 12,  # blue
    "M": 13,  # magenta
    "C": 14,  # cyan
    "W": 15,  # white
}

# ---------------------------------------------------------------------------
# PNG output

def _chunk(tag, data):
    return (struct.pack(">I", len(data)) + tag + data
            + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))


def write_indexed_png(path, rows, palette, transparent=None):
    """rows: list of lists of palette indices. 4-bit when the palette fits."""
    height, width = len(rows), len(rows[0])
    depth = 4 if len(palette) <= 16 else 8
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        if depth == 4:
            padded = list(row) + [0] * (len(row) % 2)
            raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
        else:
            raw.extend(row)
    png = b"\x89PNG\r\n\x1a\n"
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
    png += _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparent is not None:
        png += _chunk(b"tRNS", bytes(255 if i != transparent else 0
                                     for i in range(transparent + 1)))
    png += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += _chunk(b"IEND", b"")
    _write(path, png)


def write_rgba_png(path, pixels):
    """pixels: rows of (r, g, b, a) bytes, or of (r, g, b) for an opaque
    picture."""
    height, width = len(pixels), len(pixels[0])
    colour_type = 6 if len(pixels[0][0]) == 4 else 2
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw.extend(px)
    png = b"\x89PNG\r\n\x1a\n"
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += _chunk(b"IEND", b"")
    _write(path, png)


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Grids and sprites

def grid(text):
    """A block of ASCII art: strip the indentation, keep every row the same width."""
    rows = [line.strip() for line in text.strip("\n").splitlines()]
    rows = [r for r in rows if r]
    width = len(rows[0])
    for r in rows:
        if len(r) != width:
            raise ValueError("ragged grid row %r (want %d wide)" % (r, width))
        for ch in r:
            if ch != "." and ch not in INK:
                raise ValueError("unknown colour %r in %r" % (ch, r))
    return rows


def compose(width, height, layers):
    """Stamps (sprite, x, y[, only_over]) in order onto a blank canvas.

    only_over limits a stamp to pixels already holding that colour, which is
    how a shadow falls on the note and not on the air beside it."""
    canvas = [["."] * width for _ in range(height)]
    for layer in layers:
        sprite, ox, oy = layer[:3]
        only_over = layer[3] if len(layer) > 3 else None
        if ox < 0 or oy < 0 or ox + len(sprite[0]) > width or oy + len(sprite) > height:
            raise ValueError("sprite at (%d,%d) leaves the %dx%d canvas" % (ox, oy, width, height))
        for y, row in enumerate(sprite):
            for x, ch in enumerate(row):
                if ch == ".":
                    continue
                if only_over is not None and canvas[oy + y][ox + x] not in only_over:
                    continue
                canvas[oy + y][ox + x] = ch
    return ["".join(r) for r in canvas]


def recolour(sprite, colour):
    return ["".join(colour if ch != "." else "." for ch in row) for row in sprite]


# Shared sprites --------------------------------------------------------------

PAGE = grid("""
    KKKKKKKK...
    KWWWWWWKK..
    KWnnnnWKWK.
    KWWWWWWKKKK
    KWnnnnnnnWK
    KWWWWWWWWWK
    KWnnnnnnnWK
    KWWWWWWWWWK
    KWnnnnnnnWK
    KWWWWWWWWWK
    KWWWWWWWWWK
    KKKKKKKKKKK
""")

SMALL_PAGE = grid("""
    KKKKKKK...
    KWWWWWKK..
    KWnnnWKWK.
    KWWWWWKKKK
    KWnnnnnnWK
    KWWWWWWWWK
    KWnnnnnnWK
    KWWWWWWWWK
    KWnnnnnnWK
    KWWWWWWWWK
    KKKKKKKKKK
""")

# A yellow note with its bottom right corner folded over.
NOTE = grid("""
    KKKKKKKKKKKKKK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYYYYK
    KYYYYYYYYYKKKK
    KYYYYYYYYYKoK.
    KYYYYYYYYYKK..
    KKKKKKKKKKK...
""")

# ---------------------------------------------------------------------------
# The fifteen toolbar symbols, 18 x 16 each, in button order.

SYMBOL_W, SYMBOL_H = 18, 16


def symbol(layers):
    return compose(SYMBOL_W, SYMBOL_H, layers)


SYMBOLS = []

# 0: close this note -- a note whose corner carries a window's close box.
SYMBOLS.append(symbol([
    (grid("""
        KKKKKKKKKKKKKKK
        KYYYYYYYYYYYYYK
        KYoooooooYYYYYK
        KYYYYYYYYYYYYYK
        KYoooooooooYYYK
        KYYYYYYYYYYYYYK
        KYoooooooooYYYK
        KYYYYYYYYYYYYYK
        KYoooooooooYYYK
        KYYYYYYYYYYYYYK
        KYoooooYYYYYYYK
        KYYYYYYYYYYYYYK
        KKKKKKKKKKKKKKK
    """), 0, 3),
    (grid("""
        WWWWWWWWWK
        WsssssssdK
        WsKKssKKdK
        WssKKKKsdK
        WsssKKssdK
        WssKKKKsdK
        WsKKssKKdK
        WsssssssdK
        WddddddddK
        KKKKKKKKKK
    """), 8, 0),
]))

# 1: quit the application -- an open door with an arrow leaving through it.
SYMBOLS.append(symbol([(grid("""
    ....ddddddddd.....
    ...KdKKKKKKKd.....
    ..KrdKKKKKKKd.....
    .KrrdKKKKKKKd.....
    KrrrdKKKKKKKGK....
    KrrrdKKKKKKKGGK...
    KrrrdKKKKKKKGGGK..
    KrrrdKKGGGGGGGGGK.
    KYrrdKKGGGGGGGGGGK
    KrrrdKKGGGGGGGGGK.
    KrrrdKKKKKKKGGGK..
    KrrrdKKKKKKKGGK...
    KrrrdKKKKKKKGK....
    .KrrdKKKKKKKd.....
    ..KrdKKKKKKKd.....
    ...Kddddddddd.....
"""), 0, 0)]))

# 2: new note -- a blank note with a green plus.
SYMBOLS.append(symbol([
    (NOTE, 0, 3),
    (grid("""
        ..KKK..
        ..KGK..
        KKKGKKK
        KGGGGGK
        KKKGKKK
        ..KGK..
        ..KKK..
    """), 11, 0),
]))

# 3: cut -- scissors, blades up, red handles down.
SYMBOLS.append(symbol([(grid("""
    ...Kd........dK...
    ...Kdd......ddK...
    ....Kdd....ddK....
    .....Kdd..ddK.....
    ......KddddK......
    .......KddK.......
    ........WK........
    .......KddK.......
    ......RR..RR......
    .....RR....RR.....
    ...RRRR....RRRR...
    ..RR..R....R..RR..
    .RR...R....R...RR.
    .RR..RR....RR..RR.
    ..RRRR......RRRR..
    ..................
"""), 0, 0)]))

# 4: copy -- two overlapping pages.
SYMBOLS.append(symbol([(PAGE, 0, 0), (PAGE, 7, 4)]))

# 5: paste -- a clipboard with a page on it.
SYMBOLS.append(symbol([
    (grid("""
        ....KKKKK....
        KKKKWsssdKKKK
        KooKKKKKKKooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KoooooooooooK
        KKKKKKKKKKKKK
    """), 0, 0),
    (SMALL_PAGE, 8, 5),
]))


# 6: select all -- every line highlighted inside a dashed selection frame.
def _dashed_frame(w, h):
    rows = [["."] * w for _ in range(h)]
    perimeter = ([(x, 0) for x in range(w)] + [(w - 1, y) for y in range(1, h)]
                 + [(x, h - 1) for x in range(w - 2, -1, -1)]
                 + [(0, y) for y in range(h - 2, 0, -1)])
    for i, (x, y) in enumerate(perimeter):
        rows[y][x] = "K" if (i // 2) % 2 == 0 else "W"
    return ["".join(r) for r in rows]


SYMBOLS.append(symbol([
    (_dashed_frame(18, 16), 0, 0),
    (grid("""
        WWWWWWWWWWWWWW
        WnnnnnnnnnnnnW
        WnWnnWnnWWnnnW
        WWWWWWWWWWWWWW
        WnnnnnnnnnnnnW
        WnnWnWWnnnWnnW
        WWWWWWWWWWWWWW
        WnnnnnnnnnnnnW
        WnWnnnWnWnnnnW
        WWWWWWWWWWWWWW
        WnnnnnnnWWWWWW
        WWWWWWWWWWWWWW
    """), 2, 2),
]))

# 7: delete -- a red cross over a page of text.
SYMBOLS.append(symbol([
    (PAGE, 1, 0),
    (grid("""
        RR.....RR
        RRR...RRR
        .RRR.RRR.
        ..RRRRR..
        ...RRR...
        ..RRRRR..
        .RRR.RRR.
        RRR...RRR
        RR.....RR
    """), 8, 7),
]))

# 8: date and time -- a calendar leaf and a clock.
SYMBOLS.append(symbol([
    (grid("""
        .K..K..K..K.
        KKKKKKKKKKKK
        KRRRRRRRRRRK
        KRRRRRRRRRRK
        KKKKKKKKKKKK
        KWWWWWWWWWWK
        KWdWdWdWdWWK
        KWWWWWWWWWWK
        KWdWdWdWdWWK
        KWWWWWWWWWWK
        KWdWdWdWWWWK
        KWWWWWWWWWWK
        KKKKKKKKKKKK
    """), 0, 0),
    (grid("""
        ..KKKKK..
        .KWWKWWK.
        KWWWKWWWK
        KWWWKWWWK
        KWWWKKKWK
        KWWWWWWWK
        KWWWWWWWK
        .KWWWWWK.
        ..KKKKK..
    """), 9, 7),
]))

# 9: background colour -- a tipped paint bucket pouring yellow onto a swatch.
SYMBOLS.append(symbol([
    (grid("""
        ......KKKK.....
        .....K....K....
        ....K...KKKK...
        ...KK..KYYYYK..
        ..KWsKKYYYYYK..
        .KWsssKYYYYK...
        KWssssKKYYK....
        KsssssssKKYK...
        KssssssssKYK...
        .KsssssssK.Y...
        ..KKKKKKK..Y...
    """), 1, 0),
    (grid("""
        KKKKKKKKKKKKKKKKKK
        KYYYYYYYYYYYYYYYYK
        KYYYYYYYYYYYYYYYYK
        KYYYYYYYYYYYYYYYYK
        KKKKKKKKKKKKKKKKKK
    """), 0, 11),
]))

# 10: font -- a serif capital A beside a small a.
SYMBOLS.append(symbol([
    (grid("""
        ....KK.....
        ....KKK....
        ...K.KK....
        ...K.KK....
        ..K...KK...
        ..K...KK...
        .KKKKKKKK..
        .K.....KK..
        K.......KK.
        K.......KK.
        KKK....KKKK
    """), 0, 3),
    (grid("""
        .KKKK.
        ....KK
        .KKKKK
        KK..KK
        KK..KK
        .KKK.K
    """), 12, 8),
]))

# 11: text colour -- a capital A over a red colour bar.
SYMBOLS.append(symbol([
    (grid("""
        ...KKK...
        ...KKK...
        ..KK.KK..
        ..KK.KK..
        .KK...KK.
        .KKKKKKK.
        .KKKKKKK.
        KK.....KK
        KK.....KK
        KK.....KK
    """), 4, 0),
    (grid("""
        KKKKKKKKKKKKKKKK
        KRRRRRRRRRRRRRRK
        KRRRRRRRRRRRRRRK
        KRRRRRRRRRRRRRRK
        KKKKKKKKKKKKKKKK
    """), 1, 11),
]))

# 12: about -- a white i in a blue disc.
SYMBOLS.append(symbol([(grid("""
    .....nnnnnn.....
    ...nnBBBBBBnn...
    ..nBBBBBBBBBBn..
    .nBBBBBWWBBBBBn.
    .nBBBBBWWBBBBBn.
    nBBBBBBBBBBBBBBn
    nBBBBBWWWBBBBBBn
    nBBBBBBWWBBBBBBn
    nBBBBBBWWBBBBBBn
    nBBBBBBWWBBBBBBn
    nBBBBBBWWBBBBBBn
    .nBBBBBWWBBBBBn.
    .nBBBBWWWWBBBBn.
    ..nBBBBBBBBBBn..
    ...nnBBBBBBnn...
    .....nnnnnn.....
"""), 1, 0)]))

# 13: help -- a bold question mark with a navy shadow.
_QUESTION = grid("""
    ...BBBBB...
    ..BBBBBBB..
    .BBB...BBB.
    .BBB...BBB.
    .......BBB.
    ......BBB..
    .....BBB...
    ....BBB....
    ....BBB....
    ....BBB....
    ...........
    ....BBB....
    ....BBB....
""")
SYMBOLS.append(symbol([(recolour(_QUESTION, "n"), 4, 2), (_QUESTION, 3, 1)]))

# 14: destroy the note -- a dustbin.
SYMBOLS.append(symbol([(grid("""
    ......KKKK......
    ..KKKKKddKKKKK..
    .KWsssssssssddK.
    .KKKKKKKKKKKKKK.
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ..KWsdsdsdsdsK..
    ...KWdsdsdsdK...
    ...KWdsdsdsdK...
    ...KKKKKKKKKK...
"""), 1, 1)]))

assert len(SYMBOLS) == 15

# ---------------------------------------------------------------------------
# Toolbar buttons: 24 x 22, the symbol on a bevelled button face.

BUTTON_W, BUTTON_H = 24, 22
FACE, WHITE, DARK, BLACK = INK["s"], INK["W"], INK["d"], INK["K"]


def button(sym, pressed):
    img = [[FACE] * BUTTON_W for _ in range(BUTTON_H)]
    right, bottom = BUTTON_W - 1, BUTTON_H - 1
    if pressed:
        # Sunken: dark grey then black at the top left, white at the bottom right.
        outer_tl, inner_tl, outer_br, inner_br = DARK, BLACK, WHITE, FACE
    else:
        # Raised: white at the top left, dark grey then black at the bottom right.
        outer_tl, inner_tl, outer_br, inner_br = WHITE, FACE, BLACK, DARK
    for x in range(BUTTON_W):
        img[0][x] = outer_tl
        img[bottom][x] = outer_br
    for y in range(BUTTON_H):
        img[y][0] = outer_tl
        img[y][right] = outer_br
    for x in range(1, right):
        img[1][x] = inner_tl
        img[bottom - 1][x] = inner_br
    for y in range(1, bottom):
        img[y][1] = inner_tl
        img[y][right - 1] = inner_br
    img[bottom][0] = outer_br if not pressed else outer_tl
    img[0][right] = outer_br if not pressed else outer_tl
    # The symbol sits centred on the face and moves one pixel down and right
    # when the button is pressed, like a real push button.
    ox = (BUTTON_W - SYMBOL_W) // 2 + (1 if pressed else 0)
    oy = (BUTTON_H - SYMBOL_H) // 2 + (1 if pressed else 0)
    for y, row in enumerate(sym):
        for x, ch in enumerate(row):
            if ch != ".":
                img[oy + y][ox + x] = INK[ch]
    return img


# ---------------------------------------------------------------------------
# 32 x 32 icons, 16 colours plus transparency.

PIN = grid("""
    ..rrrr..
    .rRRRRr.
    rRWWRRRr
    rRWRRRRr
    rRRRRRRr
    rRRRRRRr
    .rRRRRr.
    ..rrrr..
""")

NOTE_32 = grid("""
    ................................
    ................................
    ................................
    ................................
    ................................
    ..ooooooooooooooooooooooooooo...
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYooooooooooooooooooYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYooooooooooooooooooooYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYoooooooooooooooooYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYYYYYYYYod..
    ..oYYYYYYYYYYYYYYYYYYooooooood..
    ..oYYYoooooooooooYYYYoWWWWWod...
    ..oYYYYYYYYYYYYYYYYYYoWWWWod....
    ..oYYYYYYYYYYYYYYYYYYoWWWod.....
    ..oYYYYYYYYYYYYYYYYYYoWWod......
    ..oYYYYYYYYYYYYYYYYYYoWod.......
    ..oooooooooooooooooooood........
    ...ddddddddddddddddddddd........
    ................................
""")

INFO_DISC = grid("""
    ....nnnn....
    ..nnBBBBnn..
    .nBBBWWBBBn.
    .nBBBWWBBBn.
    nBBBBBBBBBBn
    nBBBWWWBBBBn
    nBBBBWWBBBBn
    nBBBBWWBBBBn
    .nBBBWWBBBn.
    .nBBWWWWBBn.
    ..nnBBBBnn..
    ....nnnn....
""")


def pinned_note_32(extra=()):
    return compose(32, 32, [
        (NOTE_32, 0, 0),
        (recolour(PIN, "o"), 14, 3, "Y"),  # the pin's shadow on the paper
        (PIN, 12, 1),
    ] + list(extra))


def to_indices(rows):
    return [[TRANSPARENT if ch == "." else INK[ch] for ch in row] for row in rows]


# ---------------------------------------------------------------------------
# The scalable icon: one list of shapes, written as SVG and rasterised here.
# Coordinates are in a 256 x 256 box.

def _note_outline(inset):
    # Note body from (24,36) to (232,240) with its corner cut along x + y = 428.
    d = inset * math.sqrt(2)
    l, t, r, b = 24 + inset, 36 + inset, 232 - inset, 240 - inset
    return [(l, t), (r, t), (r, 428 - d - r), (428 - d - b, b), (l, b)]


def _offset(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


SHAPES = [
    # soft shadow under the note
    ("polygon", _offset(_note_outline(0), 7, 9), "#000000", 0.10),
    ("polygon", _offset(_note_outline(0), 5, 6), "#000000", 0.12),
    ("polygon", _offset(_note_outline(0), 3, 3), "#000000", 0.14),
    # the note: rim, paper, the darker gummed strip at its top
    ("polygon", _note_outline(0), "#b8930c", 1.0),
    ("polygon", _note_outline(4), "#ffe45e", 1.0),
    ("polygon", [(28, 40), (228, 40), (228, 70), (28, 70)], "#f6d443", 1.0),
    # folded corner
    ("polygon", [(232, 196), (188, 240), (188, 196)], "#b8930c", 1.0),
    ("polygon", [(224, 200), (192, 232), (192, 200)], "#efc73a", 1.0),
    # handwriting lines
    ("capsule", (60, 108, 200, 108, 5), "#9c7f1e", 0.55),
    ("capsule", (60, 140, 196, 140, 5), "#9c7f1e", 0.55),
    ("capsule", (60, 172, 170, 172, 5), "#9c7f1e", 0.55),
    ("capsule", (60, 204, 146, 204, 5), "#9c7f1e", 0.55),
    # the pin: shadow, rim, head, glint
    ("ellipse", (142, 62, 24, 17), "#000000", 0.25),
    ("circle", (128, 46, 26), "#8e1010", 1.0),
    ("circle", (126, 44, 22), "#e23b2e", 1.0),
    ("circle", (117, 35, 8), "#ffffff", 0.75),
]


def svg_text():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, geo, colour, alpha in SHAPES:
        op = "" if alpha >= 1.0 else ' fill-opacity="%g"' % alpha
        if kind == "polygon":
            pts = " ".join("%g,%g" % (round(x, 2), round(y, 2)) for x, y in geo)
            out.append('  <polygon points="%s" fill="%s"%s/>' % (pts, colour, op))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (geo + (colour, op)))
        elif kind == "ellipse":
            out.append('  <ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s/>' % (geo + (colour, op)))
        elif kind == "capsule":
            x1, y1, x2, y2, r = geo
            sop = "" if alpha >= 1.0 else ' stroke-opacity="%g"' % alpha
            out.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"'
                       ' stroke-linecap="round"%s/>' % (x1, y1, x2, y2, colour, 2 * r, sop))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def _inside_fn(kind, geo):
    if kind == "polygon":
        pts = geo

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return inside, (min(xs), min(ys), max(xs), max(ys))
    if kind == "circle":
        cx, cy, r = geo
        return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)
    if kind == "ellipse":
        cx, cy, rx, ry = geo
        return ((lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0),
                (cx - rx, cy - ry, cx + rx, cy + ry))
    if kind == "capsule":
        x1, y1, x2, y2, r = geo
        dx, dy = x2 - x1, y2 - y1
        ll = dx * dx + dy * dy

        def inside(x, y):
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / ll))
            px, py = x1 + t * dx - x, y1 + t * dy - y
            return px * px + py * py <= r * r
        return inside, (min(x1, x2) - r, min(y1, y2) - r, max(x1, x2) + r, max(y1, y2) + r)
    raise ValueError(kind)


def rasterise(size, ss=4):
    """Premultiplied RGBA floats, each shape sampled ss x ss per pixel."""
    scale = size / 256.0
    img = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    offsets = [(i + 0.5) / ss for i in range(ss)]
    for kind, geo, colour, alpha in SHAPES:
        inside, (bx0, by0, bx1, by1) = _inside_fn(kind, geo)
        rgb = [int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]
        x0, y0 = max(0, int(bx0 * scale)), max(0, int(by0 * scale))
        x1, y1 = min(size, int(math.ceil(bx1 * scale)) + 1), min(size, int(math.ceil(by1 * scale)) + 1)
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for oy in offsets:
                    sy = (py + oy) / scale
                    for ox in offsets:
                        if inside((px + ox) / scale, sy):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (ss * ss)
                p = img[py][px]
                for c in range(3):
                    p[c] = rgb[c] * a + p[c] * (1 - a)
                p[3] = a + p[3] * (1 - a)
    return img


def downsample(img, factor):
    size = len(img) // factor
    out = []
    n = factor * factor
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0] * 4
            for yy in range(y * factor, (y + 1) * factor):
                for xx in range(x * factor, (x + 1) * factor):
                    for c in range(4):
                        acc[c] += img[yy][xx][c]
            row.append([v / n for v in acc])
        out.append(row)
    return out


def to_bytes(img):
    rows = []
    for row in img:
        out = []
        for r, g, b, a in row:
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append(tuple(int(round(min(1.0, v) * 255)) for v in (r / a, g / a, b / a, a)))
        rows.append(out)
    return rows


# ---------------------------------------------------------------------------

def contact_sheet(path, buttons):
    """Every button released and pressed at 1x and at 2x, each at its real
    size, then the released one of each size enlarged to the same size (1x
    six times, 2x three times), so that the two drawings can be compared."""
    montage = shutil.which("montage")
    if not montage:
        sys.exit("montage (ImageMagick) is needed for --sheet")
    labels = ["fermer la fiche", "quitter", "nouvelle fiche", "couper", "copier",
              "coller", "tout sélectionner", "supprimer", "date et heure",
              "couleur du fond", "police", "couleur du texte", "à propos", "aide",
              "détruire la fiche"]
    backdrop = VGA[INK["t"]]  # teal, so that the white edges show
    gap, big = 6, 6
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for i, (up, dn) in enumerate(buttons):
            one = [[[VGA[c] for c in row] for row in img] for img in (up, dn)]
            two = [dense_pictures.button(i, 2, pressed) for pressed in (False, True)]
            pieces = [(one[0], 1), (one[1], 1), (two[0], 1), (two[1], 1), (one[0], big), (two[0], big // 2)]
            w = sum(len(img[0]) * k for img, k in pieces) + gap * (len(pieces) + 1)
            h = BUTTON_H * big
            tile = [[backdrop] * w for _ in range(h)]
            x0 = 0
            for n, (img, k) in enumerate(pieces):
                for y in range(len(img) * k):
                    for x in range(len(img[0]) * k):
                        tile[y][x0 + x] = img[y // k][x // k]
                x0 += len(img[0]) * k + (gap * 3 if n == 3 else gap)
            name = os.path.join(tmp, "tile_%02d.png" % i)
            write_rgba_png(name, [[tuple(px) for px in row] for row in tile])
            tiles.append(("%d: %s" % (i, labels[i]), name))
        args = [montage]
        for label, name in tiles:
            args += ["-label", label, name]
        args += ["-tile", "3x", "-geometry", "+10+8", "-pointsize", "16",
                 "-background", "#e8e8e8", path]
        subprocess.run(args, check=True)


def write_qrc(entries):
    """entries: (prefix, [(alias, path relative to resources/)]). Written last,
    once every file it lists exists, since a missing file breaks the build."""
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">']
    for prefix, files in entries:
        lines.append('  <qresource prefix="%s">' % prefix)
        for alias, rel in files:
            if not os.path.isfile(os.path.join(RES, rel)):
                sys.exit("missing %s, resources.qrc not written" % rel)
            lines.append('    <file alias="%s">%s</file>' % (alias, rel))
        lines.append("  </qresource>")
    lines.append("</RCC>")
    _write(os.path.join(RES, "resources.qrc"), ("\n".join(lines) + "\n").encode())


# The denser scales the pictures are drawn at, with the suffix of their files.
DENSE_SCALES = ((1.5, "@1.5x"), (2, "@2x"))


def dense_name(name, suffix):
    base, ext = os.path.splitext(name)
    return base + suffix + ext


def write_dense_pictures():
    """Every toolbar button and both icons at each dense scale; answers the
    names written, relative to resources/."""
    written = []
    for scale, suffix in DENSE_SCALES:
        for i in range(len(SYMBOLS)):
            for look, pressed in (("up", False), ("dn", True)):
                rel = "toolbar/" + dense_name("tool_%s_%d.png" % (look, i), suffix)
                write_rgba_png(os.path.join(RES, rel), dense_pictures.button(i, scale, pressed))
                written.append(rel)
        for name in ("pinvelo", "about"):
            rel = "icons/" + dense_name(name + ".png", suffix)
            write_rgba_png(os.path.join(RES, rel), dense_pictures.icon(name, scale))
            written.append(rel)
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sheet", metavar="PNG", help="also write a labelled contact sheet")
    args = ap.parse_args()

    buttons = []
    for i, sym in enumerate(SYMBOLS):
        up, dn = button(sym, False), button(sym, True)
        write_indexed_png(os.path.join(RES, "toolbar", "tool_up_%d.png" % i), up, VGA)
        write_indexed_png(os.path.join(RES, "toolbar", "tool_dn_%d.png" % i), dn, VGA)
        buttons.append((up, dn))

    icons = os.path.join(RES, "icons")
    palette = VGA + [(0, 0, 0)]
    write_indexed_png(os.path.join(icons, "pinvelo.png"), to_indices(pinned_note_32()),
                      palette, TRANSPARENT)
    write_indexed_png(os.path.join(icons, "about.png"),
                      to_indices(pinned_note_32([(INFO_DISC, 19, 18)])), palette, TRANSPARENT)

    hicolor = os.path.join(icons, "hicolor")
    _write(os.path.join(hicolor, "scalable", "apps", "pinvelo.svg"), svg_text().encode())
    big = rasterise(256)
    sizes = {256: big, 128: downsample(big, 2), 64: downsample(big, 4), 48: rasterise(48, ss=6)}
    for n, img in sorted(sizes.items()):
        write_rgba_png(os.path.join(hicolor, "%dx%d" % (n, n), "apps", "pinvelo.png"), to_bytes(img))

    dense = write_dense_pictures()

    toolbar, icon_files = [], []
    for rel in ["toolbar/tool_%s_%d.png" % (look, i) for i in range(len(SYMBOLS)) for look in ("up", "dn")] + \
            ["icons/pinvelo.png", "icons/about.png"] + dense:
        folder, name = rel.split("/")
        (toolbar if folder == "toolbar" else icon_files).append((name, rel))
    write_qrc([("/toolbar", toolbar), ("/icons", icon_files)])

    if args.sheet:
        contact_sheet(args.sheet, buttons)


if __name__ == "__main__":
    main()
