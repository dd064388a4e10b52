"""Shared palette, canvas, drawing primitives, isometric helpers and pixel fonts.

Everything here is deterministic: no randomness except generators seeded by the caller.
Coordinates are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1); polygons are filled
where the pixel centre (i + 0.5, j + 0.5) lies inside.
"""
import os
import numpy as np
from PIL import Image

# ---------------------------------------------------------------------------------------------
# Palette: built around the game colours (background, text, date, tip title).
# A cold winter night (navy, frost, dusk violet) and one small warm lamp (amber ramp).
# ---------------------------------------------------------------------------------------------
PAL = {
    'ink': (6, 12, 22),
    'night0': (10, 25, 44),        # BackgroundColor
    'night1': (18, 36, 60),
    'night2': (28, 50, 78),
    'night3': (42, 68, 100),
    'night4': (62, 92, 126),
    'frost0': (44, 100, 124),
    'frost1': (84, 166, 185),      # TipTitleColor
    'frost2': (148, 206, 214),
    'frost3': (214, 236, 236),
    'dusk0': (40, 36, 58),
    'dusk1': (60, 54, 80),
    'dusk2': (88, 80, 106),
    'dusk3': (133, 120, 141),      # DateColor
    'dusk4': (172, 160, 174),
    'wood0': (38, 27, 35),
    'wood1': (58, 40, 45),
    'wood2': (84, 58, 55),
    'wood3': (116, 80, 64),
    'wood4': (150, 104, 74),
    'warm0': (186, 112, 62),
    'warm1': (226, 154, 82),
    'warm2': (246, 200, 122),
    'warm3': (252, 232, 178),
    'cream': (237, 226, 209),      # TextColor
    'skin0': (172, 118, 104),
    'skin1': (224, 174, 148),
    'red0': (98, 36, 52),
    'red1': (150, 58, 68),
    'red2': (200, 94, 86),
    'moss0': (44, 66, 64),
    'moss1': (70, 100, 86),
    'moss2': (110, 138, 104),
    'rose0': (90, 62, 78),
    'rose1': (126, 86, 90),
    'rose2': (168, 118, 106),
}
PAL_NAMES = list(PAL.keys())
PAL_ARR = np.array([PAL[n] for n in PAL_NAMES], dtype=np.int32)

BACKGROUND = PAL['night0']
TEXT = PAL['cream']
DATE = PAL['dusk3']
TIPTITLE = PAL['frost1']


def C(name, a=255):
    """RGBA tuple of a palette colour (or pass an RGB/RGBA tuple through)."""
    if isinstance(name, str):
        r, g, b = PAL[name]
        return (r, g, b, a)
    if len(name) == 3:
        return (name[0], name[1], name[2], a)
    return tuple(name)


CLEAR = (0, 0, 0, 0)
SHADOW = (6, 12, 22, 120)      # the soft shadow under things standing on the floor
SHADOW_LIGHT = (6, 12, 22, 70)

BAYER4 = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]],
                   dtype=np.float64) + 0.5) / 16.0


def nearest_index(rgb):
    d = ((PAL_ARR - np.array(rgb, dtype=np.int32)) ** 2 * np.array([3, 4, 2])).sum(axis=1)
    return int(np.argmin(d))


def make_lut(target, amount, brighten=0.0):
    """Palette LUT: each colour moved toward `target` by `amount` (and up by `brighten`),
    snapped to the nearest different palette colour when the move is big enough."""
    lut = {}
    t = np.array(target, dtype=np.float64)
    for n in PAL_NAMES:
        c = np.array(PAL[n], dtype=np.float64)
        m = c * (1 - amount) + t * amount + brighten * 255
        m = np.clip(m, 0, 255)
        lut[PAL[n]] = PAL[PAL_NAMES[nearest_index(m)]]
    return lut


def _chain_lut(pairs):
    lut = {PAL[n]: PAL[n] for n in PAL_NAMES}
    for a, b in pairs.items():
        lut[PAL[a]] = PAL[b]
    return lut


# Light ramps, written out by hand so that a lit or darkened colour stays in its family.
LUT_WARM = _chain_lut({
    'ink': 'wood0', 'wood0': 'wood1', 'wood1': 'wood2', 'wood2': 'wood3', 'wood3': 'wood4',
    'wood4': 'warm0', 'warm0': 'warm1', 'warm1': 'warm2', 'warm2': 'warm3', 'warm3': 'cream',
    'dusk0': 'dusk1', 'dusk1': 'rose0', 'dusk2': 'rose1', 'dusk3': 'rose2', 'dusk4': 'cream',
    'rose0': 'rose1', 'rose1': 'rose2', 'rose2': 'warm1',
    'red0': 'red1', 'red1': 'red2', 'red2': 'warm1',
    'night0': 'dusk0', 'night1': 'dusk1', 'night2': 'dusk2', 'night3': 'rose0', 'night4': 'rose1',
    'moss0': 'moss1', 'moss1': 'moss2', 'moss2': 'warm2',
    'skin0': 'skin1', 'skin1': 'warm3', 'cream': 'warm3',
    'frost0': 'moss1', 'frost1': 'moss2', 'frost2': 'warm3', 'frost3': 'cream',
})
LUT_COLD = _chain_lut({
    'ink': 'night0', 'wood0': 'dusk0', 'wood1': 'dusk1', 'wood2': 'dusk2', 'wood3': 'dusk3',
    'wood4': 'dusk4', 'dusk0': 'night2', 'dusk1': 'night3', 'dusk2': 'night4', 'dusk3': 'frost1',
    'dusk4': 'frost2', 'night0': 'night1', 'night1': 'night2', 'night2': 'night3',
    'night3': 'night4', 'night4': 'frost1', 'red0': 'dusk1', 'red1': 'dusk2', 'red2': 'dusk3',
    'moss0': 'night3', 'moss1': 'frost0', 'moss2': 'frost1', 'cream': 'frost3',
    'skin0': 'dusk3', 'skin1': 'dusk4', 'rose0': 'dusk2', 'rose1': 'dusk3', 'rose2': 'dusk4',
    'warm0': 'rose2', 'warm1': 'dusk4', 'warm2': 'frost3', 'warm3': 'frost3',
    'frost0': 'frost1', 'frost1': 'frost2', 'frost2': 'frost3',
})
LUT_DARK = _chain_lut({
    'wood0': 'ink', 'wood1': 'wood0', 'wood2': 'wood1', 'wood3': 'wood2', 'wood4': 'wood3',
    'dusk0': 'night1', 'dusk1': 'dusk0', 'dusk2': 'dusk1', 'dusk3': 'dusk2', 'dusk4': 'dusk3',
    'night0': 'ink', 'night1': 'night0', 'night2': 'night1', 'night3': 'night2', 'night4': 'night3',
    'red0': 'wood0', 'red1': 'red0', 'red2': 'red1', 'moss0': 'night1', 'moss1': 'moss0',
    'moss2': 'moss1', 'rose0': 'dusk0', 'rose1': 'rose0', 'rose2': 'rose1',
    'warm0': 'wood3', 'warm1': 'warm0', 'warm2': 'warm1', 'warm3': 'warm2', 'cream': 'dusk4',
    'skin0': 'wood3', 'skin1': 'skin0', 'frost0': 'night3', 'frost1': 'frost0',
    'frost2': 'frost1', 'frost3': 'frost2',
})


# ---------------------------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------------------------
class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.a = np.zeros((h, w, 4), dtype=np.uint8)
        self.a[:, :] = C(fill) if not (isinstance(fill, tuple) and len(fill) == 4) else fill

    # --- basic pixels --------------------------------------------------------------------
    def px(self, x, y, c):
        x, y = int(np.floor(x)), int(np.floor(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self._put(x, y, C(c))

    def _put(self, x, y, c):
        if len(c) == 4 and c[3] < 255:
            if c[3] == 0:
                self.a[y, x] = (0, 0, 0, 0)
                return
            self.a[y, x] = blend_px(self.a[y, x], c)
        else:
            self.a[y, x] = c

    def get(self, x, y):
        return tuple(int(v) for v in self.a[y, x])

    def rect(self, x, y, w, h, c):
        c = C(c)
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.w, int(x + w)), min(self.h, int(y + h))
        if x1 <= x0 or y1 <= y0:
            return
        if c[3] == 255 or c[3] == 0:
            self.a[y0:y1, x0:x1] = c if c[3] else (0, 0, 0, 0)
        else:
            m = np.zeros((self.h, self.w), bool)
            m[y0:y1, x0:x1] = True
            self.fill_mask(m, c)

    def fill_mask(self, m, c):
        c = C(c)
        if c[3] == 255:
            self.a[m] = c
        elif c[3] == 0:
            self.a[m] = (0, 0, 0, 0)
        else:
            sub = self.a[m].astype(np.float64)
            self.a[m] = blend_arr(sub, c)

    # --- shapes --------------------------------------------------------------------------
    def poly_mask(self, pts):
        pts = [(float(x), float(y)) for x, y in pts]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1 = max(0, int(np.floor(min(xs)))), min(self.w, int(np.ceil(max(xs))) + 1)
        y0, y1 = max(0, int(np.floor(min(ys)))), min(self.h, int(np.ceil(max(ys))) + 1)
        m = np.zeros((self.h, self.w), bool)
        if x1 <= x0 or y1 <= y0:
            return m
        X, Y = np.meshgrid(np.arange(x0, x1) + 0.5, np.arange(y0, y1) + 0.5)
        inside = np.zeros(X.shape, bool)
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            if ay == by:
                continue
            cond = (ay > Y) != (by > Y)
            xint = ax + (Y - ay) * (bx - ax) / (by - ay)
            inside ^= cond & (X < xint)
        m[y0:y1, x0:x1] = inside
        return m

    def poly(self, pts, c):
        m = self.poly_mask(pts)
        self.fill_mask(m, c)
        return m

    def line(self, x0, y0, x1, y1, c):
        """DDA line between pixel positions (integers after flooring)."""
        x0, y0, x1, y1 = int(np.floor(x0)), int(np.floor(y0)), int(np.floor(x1)), int(np.floor(y1))
        n = max(abs(x1 - x0), abs(y1 - y0))
        if n == 0:
            self.px(x0, y0, c)
            return
        for i in range(n + 1):
            t = i / n
            self.px(int(np.floor(x0 + (x1 - x0) * t + 0.5)), int(np.floor(y0 + (y1 - y0) * t + 0.5)), c)

    def ellipse(self, cx, cy, rx, ry, c):
        m = self.ellipse_mask(cx, cy, rx, ry)
        self.fill_mask(m, c)
        return m

    def ellipse_mask(self, cx, cy, rx, ry):
        Y, X = np.mgrid[0:self.h, 0:self.w]
        return ((X + 0.5 - cx) / rx) ** 2 + ((Y + 0.5 - cy) / ry) ** 2 <= 1.0

    def outline_mask(self, m, c, diag=False):
        """Draw colour c on the pixels just outside mask m (4- or 8-neighbourhood)."""
        o = np.zeros_like(m)
        o[1:, :] |= m[:-1, :]
        o[:-1, :] |= m[1:, :]
        o[:, 1:] |= m[:, :-1]
        o[:, :-1] |= m[:, 1:]
        if diag:
            o[1:, 1:] |= m[:-1, :-1]
            o[:-1, :-1] |= m[1:, 1:]
            o[1:, :-1] |= m[:-1, 1:]
            o[:-1, 1:] |= m[1:, :-1]
        o &= ~m
        self.fill_mask(o, c)
        return o

    def opaque_mask(self):
        return self.a[:, :, 3] > 0

    # --- composition ----------------------------------------------------------------------
    def blit(self, other, x, y):
        """Alpha-composite another canvas with its top-left at (x, y)."""
        x, y = int(x), int(y)
        sx0, sy0 = max(0, -x), max(0, -y)
        dx0, dy0 = max(0, x), max(0, y)
        w = min(other.w - sx0, self.w - dx0)
        h = min(other.h - sy0, self.h - dy0)
        if w <= 0 or h <= 0:
            return
        src = other.a[sy0:sy0 + h, sx0:sx0 + w].astype(np.float64)
        dst = self.a[dy0:dy0 + h, dx0:dx0 + w].astype(np.float64)
        self.a[dy0:dy0 + h, dx0:dx0 + w] = over(dst, src)

    def copy(self):
        c = Canvas(self.w, self.h)
        c.a = self.a.copy()
        return c

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        c.a = self.a[y:y + h, x:x + w].copy()
        return c

    def flip_h(self):
        c = Canvas(self.w, self.h)
        c.a = self.a[:, ::-1].copy()
        return c

    def scaled(self, k):
        c = Canvas(self.w * k, self.h * k)
        c.a = np.repeat(np.repeat(self.a, k, axis=0), k, axis=1)
        return c

    # --- palette lighting -----------------------------------------------------------------
    def shade(self, lut, amount, mask=None, steps=3, sharp=3.0):
        """Apply a palette LUT a dithered number of times: amount is a float array (h, w)
        (or a scalar) of how many LUT steps to take, in [0, steps]."""
        amt = np.broadcast_to(np.asarray(amount, dtype=np.float64), (self.h, self.w))
        if sharp and sharp > 1:
            f = amt - np.floor(amt)
            amt = np.floor(amt) + np.clip((f - 0.5) * sharp + 0.5, 0, 1)
        th = np.tile(BAYER4, (self.h // 4 + 1, self.w // 4 + 1))[:self.h, :self.w]
        n = np.clip(np.floor(amt + th), 0, steps).astype(int)
        op = self.a[:, :, 3] == 255
        if mask is not None:
            op &= mask
        keys = np.array(list(lut.keys()), dtype=np.int64)
        vals = np.array(list(lut.values()), dtype=np.uint8)
        code = lambda arr: (arr[..., 0].astype(np.int64) << 16) | (arr[..., 1].astype(np.int64) << 8) | arr[..., 2]
        kcode = code(keys)
        order = np.argsort(kcode)
        kcode, vals = kcode[order], vals[order]
        for k in range(1, steps + 1):
            sel = op & (n >= k)
            if not sel.any():
                continue
            sub = self.a[sel]
            cc = code(sub[:, :3])
            idx = np.clip(np.searchsorted(kcode, cc), 0, len(kcode) - 1)
            hit = kcode[idx] == cc
            sub[hit, :3] = vals[idx[hit]]
            self.a[sel] = sub

    def snap_palette(self):
        """Move every opaque pixel to its nearest palette colour."""
        op = self.a[:, :, 3] > 0
        cols = self.a[op][:, :3].astype(np.int32)
        if len(cols) == 0:
            return
        uniq, inv = np.unique(cols, axis=0, return_inverse=True)
        mapped = np.array([PAL_ARR[nearest_index(u)] for u in uniq], dtype=np.uint8)
        sub = self.a[op]
        sub[:, :3] = mapped[inv.reshape(-1)]
        self.a[op] = sub

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        Image.fromarray(self.a, 'RGBA').save(path, optimize=False, compress_level=9)


def blend_px(dst, c):
    d = dst.astype(np.float64)[None, :]
    return blend_arr(d, c)[0]


def blend_arr(dst, c):
    src = np.zeros_like(dst)
    src[:] = c
    return over(dst, src)


def over(dst, src):
    sa = src[..., 3:4] / 255.0
    da = dst[..., 3:4] / 255.0
    oa = sa + da * (1 - sa)
    rgb = np.where(oa > 0, (src[..., :3] * sa + dst[..., :3] * da * (1 - sa)) / np.maximum(oa, 1e-9), 0)
    out = np.concatenate([rgb, oa * 255.0], axis=-1)
    return np.clip(np.floor(out + 0.5), 0, 255).astype(np.uint8)


def dither_mix(canvas, mask, c1, c2, t):
    """Inside mask: c2 where t(x, y) > Bayer threshold, else c1 (t scalar or array in 0..1)."""
    h, w = canvas.h, canvas.w
    th = np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]
    tt = np.broadcast_to(np.asarray(t, dtype=np.float64), (h, w))
    m2 = mask & (tt > th)
    m1 = mask & ~m2
    canvas.fill_mask(m1, c1)
    canvas.fill_mask(m2, c2)


# ---------------------------------------------------------------------------------------------
# Isometric projection (the floor grid with angle 0: a step in gx moves (+11, +11/3) picture pixels,
# a step in gy moves (-11, +11/3); h lifts a point straight up).
# ---------------------------------------------------------------------------------------------
KX = 11.0
KY = 11.0 / 3.0


class Iso:
    def __init__(self, ox, oy):
        """ox, oy: picture position of grid point (0, 0)."""
        self.ox, self.oy = ox, oy

    @staticmethod
    def for_sprite(anchor_x, anchor_y, gx, gy):
        """Projection for a sprite frame whose anchor (floor point of grid position gx, gy)
        lies at the continuous frame position (anchor_x, anchor_y)."""
        return Iso(anchor_x - KX * (gx - gy), anchor_y - KY * (gx + gy))

    def P(self, gx, gy, h=0.0):
        return (self.ox + KX * (gx - gy), self.oy + KY * (gx + gy) - h)

    def quad(self, cv, corners, c):
        return cv.poly([self.P(*p) for p in corners], c)

    def floor_quad(self, cv, gx0, gx1, gy0, gy1, c, h=0.0):
        return cv.poly([self.P(gx0, gy0, h), self.P(gx1, gy0, h), self.P(gx1, gy1, h),
                        self.P(gx0, gy1, h)], c)

    def box(self, cv, gx0, gx1, gy0, gy1, h0, h1, top, left, right, outline=None):
        """Axis-aligned box; left = the +gy face (lower left on screen), right = the +gx face."""
        P = self.P
        ml = cv.poly([P(gx0, gy1, h0), P(gx1, gy1, h0), P(gx1, gy1, h1), P(gx0, gy1, h1)], left) \
            if left is not None else None
        mr = cv.poly([P(gx1, gy0, h0), P(gx1, gy1, h0), P(gx1, gy1, h1), P(gx1, gy0, h1)], right) \
            if right is not None else None
        mt = cv.poly([P(gx0, gy0, h1), P(gx1, gy0, h1), P(gx1, gy1, h1), P(gx0, gy1, h1)], top) \
            if top is not None else None
        allm = np.zeros((cv.h, cv.w), bool)
        for m in (ml, mr, mt):
            if m is not None:
                allm |= m
        if outline is not None:
            cv.outline_mask(allm, outline)
        return allm

    def wall_gy(self, cv, gx0, gx1, gy, h0, h1, c):
        """Vertical rectangle in the plane gy = const (faces +gy, i.e. toward lower left)."""
        P = self.P
        return cv.poly([P(gx0, gy, h0), P(gx1, gy, h0), P(gx1, gy, h1), P(gx0, gy, h1)], c)

    def wall_gx(self, cv, gx, gy0, gy1, h0, h1, c):
        """Vertical rectangle in the plane gx = const (faces +gx, i.e. toward lower right)."""
        P = self.P
        return cv.poly([P(gx, gy0, h0), P(gx, gy1, h0), P(gx, gy1, h1), P(gx, gy0, h1)], c)


# ---------------------------------------------------------------------------------------------
# Pixel fonts (drawn for this project).  FONT5: 5x7 capitals and digits, lower case with
# 2-row descenders; each glyph is a list of 9 rows.  FONT3: 3x5 digits for the calendar.
# ---------------------------------------------------------------------------------------------
_F5 = {
    'A': ".###. #...# #...# ##### #...# #...# #...#",
    'B': "####. #...# #...# ####. #...# #...# ####.",
    'C': ".###. #...# #.... #.... #.... #...# .###.",
    'D': "####. #...# #...# #...# #...# #...# ####.",
    'E': "##### #.... #.... ####. #.... #.... #####",
    'F': "##### #.... #.... ####. #.... #.... #....",
    'G': ".###. #...# #.... #.### #...# #...# .####",
    'H': "#...# #...# #...# ##### #...# #...# #...#",
    'I': "### .#. .#. .#. .#. .#. ###",
    'J': "..### ...#. ...#. ...#. ...#. #..#. .##..",
    'K': "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    'L': "#.... #.... #.... #.... #.... #.... #####",
    'M': "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    'N': "#...# #...# ##..# #.#.# #..## #...# #...#",
    'O': ".###. #...# #...# #...# #...# #...# .###.",
    'P': "####. #...# #...# ####. #.... #.... #....",
    'Q': ".###. #...# #...# #...# #.#.# #..#. .##.#",
    'R': "####. #...# #...# ####. #.#.. #..#. #...#",
    'S': ".#### #.... #.... .###. ....# ....# ####.",
    'T': "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    'U': "#...# #...# #...# #...# #...# #...# .###.",
    'V': "#...# #...# #...# #...# #...# .#.#. ..#..",
    'W': "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    'X': "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    'Y': "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    'Z': "##### ....# ...#. ..#.. .#... #.... #####",
    '0': ".###. #...# #..## #.#.# ##..# #...# .###.",
    '1': "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    '2': ".###. #...# ....# ...#. ..#.. .#... #####",
    '3': "##### ...#. ..#.. ...#. ....# #...# .###.",
    '4': "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    '5': "##### #.... ####. ....# ....# #...# .###.",
    '6': "..##. .#... #.... ####. #...# #...# .###.",
    '7': "##### ....# ...#. ..#.. .#... .#... .#...",
    '8': ".###. #...# #...# .###. #...# #...# .###.",
    '9': ".###. #...# #...# .#### ....# ...#. .##..",
    'a': "..... ..... .###. ....# .#### #...# .####",
    'b': "#.... #.... ####. #...# #...# #...# ####.",
    'c': "..... ..... .#### #.... #.... #.... .####",
    'd': "....# ....# .#### #...# #...# #...# .####",
    'e': "..... ..... .###. #...# ##### #.... .###.",
    'f': "..## .#.. #### .#.. .#.. .#.. .#..",
    'g': "..... ..... .#### #...# #...# #...# .#### ....# .###.",
    'h': "#.... #.... ####. #...# #...# #...# #...#",
    'i': ".#. ... ##. .#. .#. .#. ###",
    'j': "...# .... ..## ...# ...# ...# ...# #..# .##.",
    'k': "#... #... #..# #.#. ##.. #.#. #..#",
    'l': "#. #. #. #. #. #. .#",   # a stem with a foot: never read as a "1"
    'm': "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#",
    'n': "..... ..... ####. #...# #...# #...# #...#",
    'o': "..... ..... .###. #...# #...# #...# .###.",
    'p': "..... ..... ####. #...# #...# #...# ####. #.... #....",
    'q': "..... ..... .#### #...# #...# #...# .#### ....# ....#",
    'r': ".... .... #.## ##.. #... #... #...",
    's': "..... ..... .#### #.... .###. ....# ####.",
    't': ".#.. .#.. #### .#.. .#.. .#.. ..##",
    'u': "..... ..... #...# #...# #...# #...# .####",
    'v': "..... ..... #...# #...# #...# .#.#. ..#..",
    'w': "..... ..... #...# #...# #.#.# #.#.# .#.#.",
    'x': "..... ..... #...# .#.#. ..#.. .#.#. #...#",
    'y': "..... ..... #...# #...# #...# #...# .#### ....# .###.",
    'z': "..... ..... ##### ...#. ..#.. .#... #####",
    ' ': "... ... ... ... ... ... ...",
    '.': ". . . . . . #",
    ',': ".. .. .. .. .. .# .# #.",
    ':': ". . # . . # .",
    ';': ".. .. .# .. .. .# .# #.",
    "'": "# # . . . . .",
    '"': "#.# #.# ... ... ... ... ...",
    '-': "... ... ... ### ... ... ...",
    '!': "# # # # # . #",
    '?': ".###. #...# ....# ...#. ..#.. ..... ..#..",
    '(': "..# .#. #.. #.. #.. .#. ..#",
    ')': "#.. .#. ..# ..# ..# .#. #..",
    '/': "....# ...#. ...#. ..#.. .#... .#... #....",
    '&': ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",
    '+': "..... ..#.. ..#.. ##### ..#.. ..#.. .....",
    '*': "..... #.#.# .###. ##### .###. #.#.# .....",
    '#': ".#.#. ##### .#.#. .#.#. .#.#. ##### .#.#.",
    '_': "..... ..... ..... ..... ..... ..... #####",
}

FONT5 = {}
for _ch, _rows in _F5.items():
    _r = _rows.split(' ')
    _w = len(_r[0])
    _r = _r + ['.' * _w] * (9 - len(_r))
    FONT5[_ch] = [[1 if c == '#' else 0 for c in row] for row in _r]

_F3 = {
    '0': "### #.# #.# #.# ###", '1': ".#. ##. .#. .#. ###", '2': "### ..# ### #.. ###",
    '3': "### ..# .## ..# ###", '4': "#.# #.# ### ..# ..#", '5': "### #.. ### ..# ###",
    '6': "### #.. ### #.# ###", '7': "### ..# .#. .#. .#.", '8': "### #.# ### #.# ###",
    '9': "### #.# ### ..# ###",
    'M': "#.# ### ### #.# #.#", 'T': "### .#. .#. .#. .#.", 'W': "#.# #.# ### ### #.#",
    'F': "### #.. ##. #.. #..", 'S': ".## #.. .#. ..# ##.", 'D': "##. #.# #.# #.# ##.",
    'E': "### #.. ##. #.. ###", 'C': ".## #.. #.. #.. .##", 'B': "##. #.# ##. #.# ##.",
    'R': "##. #.# ##. #.# #.#", ' ': "... ... ... ... ...",
}
FONT3 = {k: [[1 if c == '#' else 0 for c in row] for row in v.split(' ')] for k, v in _F3.items()}


def text_width(s, font=FONT5, spacing=1, scale=1):
    w = 0
    for i, ch in enumerate(s):
        g = font.get(ch, font.get('?', font.get(' ')))
        w += len(g[0]) * scale
        if i < len(s) - 1:
            w += spacing * scale
    return w


def draw_text(cv, x, y, s, c, font=FONT5, spacing=1, scale=1, shadow=None):
    """Draw text with its top-left at (x, y); returns the width drawn."""
    cx = int(x)
    for i, ch in enumerate(s):
        g = font.get(ch, font.get('?', font.get(' ')))
        for r, row in enumerate(g):
            for q, v in enumerate(row):
                if v:
                    if shadow is not None:
                        cv.rect(cx + q * scale + scale, int(y) + r * scale + scale, scale, scale, shadow)
                    cv.rect(cx + q * scale, int(y) + r * scale, scale, scale, c)
        cx += len(g[0]) * scale + spacing * scale
    return cx - int(x)


def draw_text_centered(cv, xc, y, s, c, font=FONT5, spacing=1, scale=1, shadow=None):
    w = text_width(s, font, spacing, scale)
    draw_text(cv, xc - w // 2, y, s, c, font, spacing, scale, shadow)
    return w


def rng(seed):
    return np.random.RandomState(seed)
