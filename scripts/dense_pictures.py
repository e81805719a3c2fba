"""The pictures for dense screens (1.5 and 2 device pixels to a pixel).

The 1x pictures are pixel art (draw_pictures.py); blown up, their steps and
their one-pixel lines turn into blocks. Here every picture is described
again as shapes (boxes, polygons, discs, strokes, arcs) in the 1x picture's
own units, and drawn at any scale with its edges smoothed: lines stay one
device pixel thin where the 1x picture had one pixel, fills take the room
that frees, curves are round. Edges that run straight along the axes are
put on whole device pixels, so that they stay sharp at 1.5x as well.

Each shape is a signed distance (negative inside, in picture units): a
pixel well inside or well outside a shape is settled from its centre, and
only a pixel an edge crosses is sampled 4 x 4 times. Pure Python and plain
floating point, so the output is the same bytes on every run.
"""

import math

# The classic 16-colour VGA palette, named as the 1x grids name it.
COLOURS = {
    "K": (0x00, 0x00, 0x00), "r": (0x80, 0x00, 0x00), "g": (0x00, 0x80, 0x00),
    "o": (0x80, 0x80, 0x00), "n": (0x00, 0x00, 0x80), "p": (0x80, 0x00, 0x80),
    "t": (0x00, 0x80, 0x80), "s": (0xC0, 0xC0, 0xC0), "d": (0x80, 0x80, 0x80),
    "R": (0xFF, 0x00, 0x00), "G": (0x00, 0xFF, 0x00), "Y": (0xFF, 0xFF, 0x00),
    "B": (0x00, 0x00, 0xFF), "M": (0xFF, 0x00, 0xFF), "C": (0x00, 0xFF, 0xFF),
    "W": (0xFF, 0xFF, 0xFF),
}

SAMPLES = 4  # per side, for a pixel an edge crosses

# ---------------------------------------------------------------------------
# Shapes: each answers its signed distance at a point and its bounding box.
# A distance may be smaller than the true one (never larger): a pixel is only
# settled from its centre when no edge can be nearer than its half diagonal.


class Box:
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.bbox = (x0, y0, x1, y1)

    def d(self, x, y):
        dx = max(self.x0 - x, x - self.x1)
        dy = max(self.y0 - y, y - self.y1)
        if dx > 0 or dy > 0:
            return math.hypot(max(dx, 0.0), max(dy, 0.0))
        return max(dx, dy)


class Poly:
    def __init__(self, points):
        self.pts = list(points)
        xs, ys = [p[0] for p in self.pts], [p[1] for p in self.pts]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))
        self.edges = list(zip(self.pts, self.pts[1:] + self.pts[:1]))

    def d(self, x, y):
        best = float("inf")
        inside = False
        for (xi, yi), (xj, yj) in self.edges:
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            best = min(best, _segment_distance(x, y, xi, yi, xj, yj))
        return -best if inside else best


class Disc:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def d(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class RotatedOval:
    """An oval turned by degrees (clockwise on the screen)."""

    def __init__(self, cx, cy, rx, ry, degrees):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.c, self.s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        r = max(rx, ry)
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def d(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u, v = dx * self.c + dy * self.s, -dx * self.s + dy * self.c
        # As for a circle scaled into the oval: never more than the true
        # distance.
        return (math.hypot(u / self.rx, v / self.ry) - 1.0) * min(self.rx, self.ry)


class Stroke:
    """A line of half-width hw with round ends."""

    def __init__(self, x1, y1, x2, y2, hw):
        self.p = (x1, y1, x2, y2)
        self.hw = hw
        self.bbox = (min(x1, x2) - hw, min(y1, y2) - hw, max(x1, x2) + hw, max(y1, y2) + hw)

    def d(self, x, y):
        return _segment_distance(x, y, *self.p) - self.hw


class Arc:
    """A stroke of half-width hw along a circle of radius r, from angle a0 to
    a1 in degrees, counter-clockwise as on paper (0 to the right, 90 up)."""

    def __init__(self, cx, cy, r, hw, a0, a1):
        self.cx, self.cy, self.r, self.hw = cx, cy, r, hw
        self.a0, self.a1 = a0, a1
        self.ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (a0, a1)]
        self.bbox = (cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw)

    def d(self, x, y):
        a = math.degrees(math.atan2(self.cy - y, x - self.cx))
        while a < self.a0:
            a += 360.0
        if a <= self.a1:
            return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.hw
        return min(math.hypot(x - ex, y - ey) for ex, ey in self.ends) - self.hw


class Inset:
    """A shape shrunk by w on every side."""

    def __init__(self, shape, w):
        self.shape, self.w = shape, w
        x0, y0, x1, y1 = shape.bbox
        self.bbox = (x0 + w, y0 + w, x1 - w, y1 - w)

    def d(self, x, y):
        return self.shape.d(x, y) + self.w


class Within:
    """A shape cut to what lies inside another."""

    def __init__(self, shape, bound):
        self.shape, self.bound = shape, bound
        self.bbox = shape.bbox

    def d(self, x, y):
        return max(self.shape.d(x, y), self.bound.d(x, y))


class Moved:
    def __init__(self, shape, dx, dy):
        self.shape, self.dx, self.dy = shape, dx, dy
        x0, y0, x1, y1 = shape.bbox
        self.bbox = (x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    def d(self, x, y):
        return self.shape.d(x - self.dx, y - self.dy)


def _segment_distance(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / ll))
    return math.hypot(x1 + t * dx - x, y1 + t * dy - y)


# ---------------------------------------------------------------------------
# Drawing


class Pen:
    """What a description needs of the scale it is drawn at: a device pixel
    in picture units, and edges put on whole device pixels."""

    def __init__(self, scale):
        self.s = scale

    def px(self, n=1.0):
        return n / self.s

    def snap(self, v):
        return math.floor(v * self.s + 0.5) / self.s

    def box(self, x0, y0, x1, y1):
        return Box(self.snap(x0), self.snap(y0), self.snap(x1), self.snap(y1))

    def poly(self, points):
        return Poly([(self.snap(x), self.snap(y)) for x, y in points])

    def hline(self, x0, x1, y, thick=1.0):
        """A line one device pixel thick (or thick pixels) whose top is at y."""
        top = self.snap(y)
        return Box(self.snap(x0), top, self.snap(x1), top + self.px(thick))

    def vline(self, x, y0, y1, thick=1.0):
        left = self.snap(x)
        return Box(left, self.snap(y0), left + self.px(thick), self.snap(y1))

    def outlined(self, shape, fill, line="K", width=1.0):
        """A shape in fill with an edge width device pixels wide."""
        return [(shape, line), (Inset(shape, self.px(width)), fill)]


class Canvas:
    """Premultiplied RGBA floats, width x height device pixels."""

    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        base = [0.0, 0.0, 0.0, 0.0] if background is None else \
            [c / 255.0 for c in COLOURS[background]] + [1.0]
        self.px = [[list(base) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour):
        self.px[y][x] = [c / 255.0 for c in COLOURS[colour]] + [1.0]

    def draw(self, items, scale, ox, oy):
        """items: (shape, colour[, opacity]) in picture units, the picture's
        origin at device pixel (ox, oy)."""
        half_diagonal = math.sqrt(0.5) / scale
        offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
        for item in items:
            shape, colour = item[0], item[1]
            opacity = item[2] if len(item) > 2 else 1.0
            rgb = [c / 255.0 for c in COLOURS[colour]]
            bx0, by0, bx1, by1 = shape.bbox
            x0 = max(0, int(math.floor(ox + bx0 * scale)) - 1)
            y0 = max(0, int(math.floor(oy + by0 * scale)) - 1)
            x1 = min(self.w, int(math.ceil(ox + bx1 * scale)) + 1)
            y1 = min(self.h, int(math.ceil(oy + by1 * scale)) + 1)
            for py in range(y0, y1):
                for px in range(x0, x1):
                    centre = shape.d((px + 0.5 - ox) / scale, (py + 0.5 - oy) / scale)
                    if centre >= half_diagonal:
                        continue
                    if centre <= -half_diagonal:
                        cover = 1.0
                    else:
                        hits = 0
                        for sy in offsets:
                            uy = (py + sy - oy) / scale
                            for sx in offsets:
                                if shape.d((px + sx - ox) / scale, uy) <= 0:
                                    hits += 1
                        if not hits:
                            continue
                        cover = hits / float(SAMPLES * SAMPLES)
                    a = cover * opacity
                    p = self.px[py][px]
                    for c in range(3):
                        p[c] = rgb[c] * a + p[c] * (1.0 - a)
                    p[3] = a + p[3] * (1.0 - a)

    def rgba_rows(self):
        rows = []
        for row in self.px:
            out = []
            for r, g, b, a in row:
                if a <= 0:
                    out.append((0, 0, 0, 0))
                else:
                    out.append(tuple(int(math.floor(min(1.0, v) * 255 + 0.5))
                                     for v in (r / a, g / a, b / a, a)))
            rows.append(out)
        return rows


# ---------------------------------------------------------------------------
# The fifteen toolbar symbols, in the 18 x 16 units of the 1x symbols and in
# their places there. Each takes a Pen and answers its items, bottom first.

def _page(p, x, y, w=11, h=12, lines=(2, 4, 6, 8), fold=3.5):
    """A white page with its top right corner folded down, and text lines."""
    out = p.outlined(p.poly([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]), "W")
    out += p.outlined(p.poly([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)]), "s")
    for i, ly in enumerate(lines):
        right = x + w - fold - 1.5 if ly < fold + 0.5 else x + w - 2
        if i == len(lines) - 1 and len(lines) > 2:
            right -= 2.5
        out.append((p.hline(x + 2, right, y + ly + 0.25), "n"))
    return out


def _note(p, x, y, w=14, h=13, fold=3.5):
    """A yellow note with its bottom right corner folded over."""
    out = p.outlined(p.poly([(x, y), (x + w, y), (x + w, y + h - fold), (x + w - fold, y + h), (x, y + h)]), "Y")
    out += p.outlined(p.poly([(x + w - fold, y + h - fold), (x + w, y + h - fold), (x + w - fold, y + h)]), "o")
    return out


def sym_close(p):
    out = p.outlined(p.box(0, 3, 15, 16), "Y")
    for ly, right in ((5, 9), (7, 11), (9, 11), (11, 11), (13, 7)):
        out.append((p.hline(2, right, ly + 0.25), "o"))
    # The close box of a window, raised.
    out.append((p.box(8, 0, 18, 10), "K"))
    out.append((p.box(8, 0, 18 - p.px(), 10 - p.px()), "W"))
    out.append((p.box(8 + p.px(), p.px(), 18 - p.px(), 10 - p.px()), "d"))
    out.append((p.box(8 + p.px(), p.px(), 18 - p.px(2), 10 - p.px(2)), "s"))
    out.append((Stroke(10.9, 2.9, 15.1, 7.1, 0.8), "K"))
    out.append((Stroke(15.1, 2.9, 10.9, 7.1, 0.8), "K"))
    return out


def sym_quit(p):
    out = [(p.box(4, 0, 13, 16), "d"), (p.box(4 + p.px(), p.px(), 13 - p.px(), 16 - p.px()), "K")]
    # The door, swung open towards us on its left hinge.
    out += p.outlined(p.poly([(4.5, 0.5), (4.5, 15.5), (0, 13), (0, 3.5)]), "r")
    out.append((p.vline(4.5 - p.px(2), 1.5, 14.5), "R"))
    out.append((Disc(1.6, 8.5, 0.65), "Y"))
    # The way out.
    out += p.outlined(p.poly([(7, 7), (12, 7), (12, 3.5), (17.8, 8.5), (12, 13.5), (12, 10), (7, 10)]), "G")
    return out


def sym_new(p):
    out = _note(p, 0, 3)
    for ly, right in ((6, 11), (8, 11), (10, 8), (12, 7)):
        out.append((p.hline(2, right, ly + 0.25), "o"))
    # A green plus, edged in black.
    arms = [p.box(11, 2, 18, 5), p.box(13, 0, 16, 7)]
    for arm in arms:
        out.append((arm, "K"))
    for arm in arms:
        out.append((Inset(arm, p.px()), "G"))
    return out


def sym_cut(p):
    out = []
    # The red handles, below the pivot.
    for side in (-1, 1):
        cx = 9 + side * 4.7
        out.append((Stroke(9 + side * 0.6, 7.8, 9 + side * 2.9, 10.6, 0.75), "r"))
        out.append((Arc(cx, 12.4, 2.3, 0.85, 0, 360), "r"))
        out.append((Stroke(9 + side * 0.6, 7.8, 9 + side * 2.9, 10.6, 0.75 - p.px()), "R"))
        out.append((Arc(cx, 12.4, 2.3, 0.85 - p.px(), 0, 360), "R"))
    # The blades, crossing at the pivot.
    for side in (-1, 1):
        tip = 9 + side * 5.6
        blade = p.poly([(tip - side * 0.3, 0.2), (tip + side * 0.9, 0.9), (9 + side * 0.2, 8.2), (9 - side * 1.2, 6.8)])
        out += p.outlined(blade, "s")
        out.append((Stroke(tip + side * 0.4, 1.2, 9 - side * 0.3, 7.6, p.px(0.5)), "d"))
    out += p.outlined(Disc(9, 7.1, 0.9), "W")
    return out


def sym_copy(p):
    return _page(p, 0, 0) + _page(p, 7, 4)


def sym_paste(p):
    out = p.outlined(p.box(0, 1, 13, 15), "o")
    out.append((p.box(1.5, 3, 11.5, 13.5), "Y", 0.25))
    # The clip.
    out += p.outlined(p.box(3, 0, 10, 3), "s")
    out.append((p.hline(4, 9, 1), "W"))
    out += _page(p, 8, 5, w=10, h=11, lines=(2, 4, 6, 8))
    return out


def _dashed_frame(p, x0, y0, x1, y1, dash=1.0):
    """A selection's frame: one device pixel, black dashes on white, the
    button's face inside."""
    t = p.px()
    frame = p.box(x0, y0, x1, y1)
    dashes = []
    x = x0
    while x < x1:
        dashes.append(p.box(x, y0, min(x + dash, x1), y0 + t))
        dashes.append(p.box(x, y1 - t, min(x + dash, x1), y1))
        x += 2 * dash
    y = y0
    while y < y1:
        dashes.append(p.box(x0, y, x0 + t, min(y + dash, y1)))
        dashes.append(p.box(x1 - t, y, x1, min(y + dash, y1)))
        y += 2 * dash
    return [(frame, "W"), (Inset(frame, t), "s")] + [(d, "K") for d in dashes]


def sym_select_all(p):
    out = _dashed_frame(p, 0, 0, 18, 16)
    out.append((p.box(2, 2, 16, 14), "W"))
    # Every line selected: white words on the selection's navy.
    rows = ((3, 15, (3.5, 6.5, 9, 13)), (6, 15, (3.5, 5.5, 10.5, 14)), (9, 15, (3.5, 8, 11, 14)),
            (12, 10, (3.5, 6, 7.5, 9)))
    for top, right, words in rows:
        out.append((p.box(3, top, right, top + 2), "n"))
        for a, b in zip(words[::2], words[1::2]):
            out.append((p.hline(a, b, top + 0.75), "W"))
        for a, b in zip(words[1::2], (words[2::2] + (right - 0.5,))):
            out.append((p.hline(a + 0.6, b - 0.6, top + 0.75), "W"))
    return out


def sym_delete(p):
    out = _page(p, 1, 0)
    for x1, y1, x2, y2 in ((9, 8, 16, 15), (16, 8, 9, 15)):
        out.append((Stroke(x1, y1, x2, y2, 1.25), "r"))
    for x1, y1, x2, y2 in ((9, 8, 16, 15), (16, 8, 9, 15)):
        out.append((Stroke(x1, y1, x2, y2, 1.25 - p.px()), "R"))
    return out


def sym_date(p):
    out = p.outlined(p.box(0, 1, 12, 13), "W")
    out.append((p.box(p.px(), 1 + p.px(), 12 - p.px(), 4), "R"))
    out.append((p.hline(0, 12, 4), "K"))
    for x in (1.5, 4.5, 7.5, 10.5):
        out.append((Stroke(x, 0.4, x, 2.2, 0.5), "K"))
    for row, count in ((5.5, 5), (7.5, 5), (9.5, 3)):
        for i in range(count):
            out.append((p.box(1.75 + 1.75 * i, row + 0.25, 2.75 + 1.75 * i, row + 1.25), "d"))
    # The clock.
    out += p.outlined(Disc(13.5, 11.5, 4.5), "W")
    for a in range(0, 360, 30):
        r0 = 3.2 if a % 90 else 2.8
        c, s = math.cos(math.radians(a)), -math.sin(math.radians(a))
        out.append((Stroke(13.5 + r0 * c, 11.5 + r0 * s, 13.5 + 3.7 * c, 11.5 + 3.7 * s, p.px(0.5)), "d"))
    out.append((Stroke(13.5, 11.5, 13.5, 8.4, 0.45), "K"))
    out.append((Stroke(13.5, 11.5, 15.6, 11.5, 0.45), "K"))
    out.append((Disc(13.5, 11.5, 0.7), "R"))
    return out


def sym_background(p):
    # The bucket, tipped towards the swatch: its axis runs up and to the
    # right, from its narrow bottom to its wide mouth.
    cx, cy = 5.4, 6.6

    def at(u, v):
        return (cx + (u + v) * 0.7071, cy + (v - u) * 0.7071)

    out = [(Arc(7.4, 4.4, 4.2, 0.5, 35, 180), "K")]  # the handle
    body = Poly([at(-4.2, -2.4), at(-4.2, 2.4), at(2.6, 3.4), at(2.6, -3.4)])
    out += p.outlined(body, "s")
    out.append((Stroke(*at(-3.6, -1.7), *at(2.0, -2.6), p.px(0.9)), "W"))
    out.append((Stroke(*at(-3.6, 1.7), *at(2.0, 2.6), p.px(0.9)), "d"))
    mx, my = at(2.6, 0)
    out += p.outlined(RotatedOval(mx, my, 3.4, 1.2, 45), "Y")
    # The paint running down onto the swatch.
    lx, ly = at(2.6, 3.0)
    out.append((Stroke(lx, ly, lx + 0.3, 11.5, 0.55), "Y"))
    out += p.outlined(p.box(0, 11, 18, 16), "Y")
    return out


def sym_font(p):
    out = []
    # A serif capital A: a thin left stem, a thick right one, serifs.
    out.append((Stroke(1.6, 13.3, 5.0, 3.6, 0.55), "K"))
    out.append((p.poly([(4.4, 3), (6.1, 3), (9.9, 13.5), (7.9, 13.5)]), "K"))
    out.append((p.box(2.2, 9, 8.6, 10), "K"))
    out.append((p.box(0, 13, 3.3, 14), "K"))
    out.append((p.box(6.8, 13, 11, 14), "K"))
    # A small a.
    out.append((p.box(16.2, 10, 17.6, 14), "K"))
    out.append((Arc(14.9, 10.7, 1.9, 0.6, 0, 150), "K"))
    out.append((Arc(14.6, 12.3, 1.55, 0.6, 0, 360), "K"))
    return out


def sym_text_colour(p):
    out = [(Stroke(5.4, 9.3, 8.5, 0.9, 1.0), "K"), (Stroke(11.6, 9.3, 8.5, 0.9, 1.0), "K"),
           (p.box(6.4, 5, 10.6, 7), "K")]
    out += p.outlined(p.box(1, 11, 17, 16), "R")
    out.append((p.hline(1 + p.px(), 17 - p.px(), 11 + p.px()), "W"))
    return out


def sym_about(p):
    out = [(Disc(9, 8, 8), "n"), (Disc(9, 8, 8 - p.px()), "B"),
           (Disc(9 - 1.2, 8 - 1.6, 5.2), "C", 0.18)]
    out += [(Disc(9, 4, 1.15), "W"), (p.box(8, 6, 10, 12), "W"), (p.box(7, 6, 8, 7), "W"),
            (p.box(7, 12, 11, 13), "W")]
    return out


def _question(p, dx, dy, colour):
    items = [
        Arc(8.5 + dx, 5.3 + dy, 2.95, 1.45, -35, 185),
        Stroke(10.9 + dx, 7.0 + dy, 8.5 + dx, 8.6 + dy, 1.45),
        Box(7 + dx, 8.6 + dy, 10 + dx, 10.6 + dy),
        Disc(8.5 + dx, 12.9 + dy, 1.5),
    ]
    return [(shape, colour) for shape in items]


def sym_help(p):
    return _question(p, 1, 1, "n") + _question(p, 0, 0, "B")


def sym_destroy(p):
    out = p.outlined(p.box(7, 1, 11, 3), "d")
    out += p.outlined(p.box(2, 2, 16, 5), "s")
    out.append((p.hline(2 + p.px(), 16 - p.px(), 2 + p.px()), "W"))
    body = p.poly([(3, 5 - p.px()), (15, 5 - p.px()), (14, 15), (4, 15)])
    out += p.outlined(body, "s")
    out.append((p.vline(4 + p.px(), 5, 14), "W"))
    for x in (6, 8, 10, 12):
        out.append((p.vline(x, 6.5, 13.5), "d"))
    return out


SYMBOLS = [sym_close, sym_quit, sym_new, sym_cut, sym_copy, sym_paste, sym_select_all, sym_delete,
           sym_date, sym_background, sym_font, sym_text_colour, sym_about, sym_help, sym_destroy]


# ---------------------------------------------------------------------------
# Buttons: the 1x button's frame and symbol, at a scale.

BUTTON_W, BUTTON_H = 24, 22
SYMBOL_W, SYMBOL_H = 18, 16


def _bevel(canvas, ring, width, tl, br, corner_bl_br, corner_tr_br):
    """One ring of the button's frame, width device pixels, ring counted
    from the outside; the corners split along their diagonals, a tie going
    as the 1x frame has it."""
    w, h = canvas.w, canvas.h
    lo = ring * width
    for y in range(lo, h - lo):
        for x in range(lo, w - lo):
            left, top = x - lo, y - lo
            right, bottom = (w - lo - 1) - x, (h - lo - 1) - y
            if min(left, top, right, bottom) >= width:
                continue
            if top < width and right < width:  # top right corner
                canvas.put(x, y, br if (right < top or (right == top and corner_tr_br)) else tl)
            elif bottom < width and left < width:  # bottom left corner
                canvas.put(x, y, br if (bottom < left or (bottom == left and corner_bl_br)) else tl)
            elif top < width or left < width:
                canvas.put(x, y, tl)
            else:
                canvas.put(x, y, br)


def button(index, scale, pressed):
    """One toolbar button at a scale: rows of (r, g, b)."""
    w, h = int(round(BUTTON_W * scale)), int(round(BUTTON_H * scale))
    c = Canvas(w, h, "s")
    # The frame belongs with the window's other lines, which the toolkit
    # draws a whole number of device pixels wide: two at 2x, one at 1.5x.
    ring = max(1, int(scale))
    if pressed:
        _bevel(c, 0, ring, "d", "W", False, False)
        _bevel(c, 1, ring, "K", "s", False, True)
    else:
        _bevel(c, 0, ring, "W", "K", True, True)
        _bevel(c, 1, ring, "s", "d", False, True)
    # Centred on the face, one step down and right when pressed, on whole
    # device pixels so that the symbol's straight edges stay sharp.
    shift = int(math.floor(scale + 0.5)) if pressed else 0
    ox = (w - int(round(SYMBOL_W * scale))) // 2 + shift
    oy = (h - int(round(SYMBOL_H * scale))) // 2 + shift
    c.draw(SYMBOLS[index](Pen(scale)), scale, ox, oy)
    return [[px[:3] for px in row] for row in c.rgba_rows()]


# ---------------------------------------------------------------------------
# The 32 x 32 icons.

def _note_32(p):
    body = p.poly([(2, 5), (29, 5), (29, 23.5), (22.5, 30), (2, 30)])
    out = [(Moved(body, p.px(2) if p.s >= 2 else 1, p.px(2) if p.s >= 2 else 1), "d", 0.55),
           (Moved(body, p.px(), p.px()), "d", 0.8)]
    out += p.outlined(body, "Y", "o")
    paper = Inset(body, p.px())
    # The pin's shadow falls on the paper only.
    out.append((Within(Disc(18.2, 7.4, 3.9), paper), "o", 0.55))
    for y, right in ((12, 24), (16, 26), (20, 23), (24, 17)):
        out.append((p.hline(6, right, y + 0.25), "o"))
    out += p.outlined(p.poly([(22, 23.5), (29, 23.5), (22, 30)]), "W", "o")
    # The pin.
    out += [(Disc(16, 5, 4), "r"), (Disc(16, 5, 4 - p.px()), "R"), (Disc(14.7, 3.7, 1.2), "W", 0.9)]
    return out


def _info_disc(p):
    out = [(Disc(25, 24, 6), "n"), (Disc(25, 24, 6 - p.px()), "B")]
    out += [(Disc(25, 21, 1.0), "W"), (p.box(24, 23, 26, 27), "W"), (p.box(23, 23, 24, 24), "W"),
            (p.box(23, 27, 27, 28), "W")]
    return out


def icon(name, scale):
    """'pinvelo' or 'about' at a scale: rows of (r, g, b, a)."""
    size = int(round(32 * scale))
    p = Pen(scale)
    items = _note_32(p)
    if name == "about":
        items += _info_disc(p)
    c = Canvas(size, size)
    c.draw(items, scale, 0, 0)
    return c.rgba_rows()
