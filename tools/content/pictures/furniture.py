"""EngAssets/furniture a1.png: the item sheet.

Frames are 33 x 73 (66 x 73 for double-width items); row r starts at y = 73 r, column c at
x = c * frame width.  `drawSprite` shows the (even-rounded) 32/66 x 72 region centred on the
floor point of the item's grid position, so inside a frame the floor point is the top-left
corner of pixel (16, 36) (33-wide) or (33, 36) (66-wide); the closet is lifted by its zOffset
(-s - 0.16438 * 73 * s window pixels = 13 picture pixels), so its floor point is (33, 49).
Every item is drawn with `Iso.for_sprite` in absolute grid coordinates: it stands exactly where
its grid position puts it in the room, and child poses drawn into item frames (radio row 7,
diary columns 5-6, shelf columns 1-3, bed row 9) stand on the cells the scripts use.

Rows and columns (as the room scenes use them, and the story outline):
 0 radio (66): 0 whole, 1 broken on the floor; 6 the diary's desk without the diary
 1 diary on its desk (66): 0 closed, 1-3 opening, 4 open, 5-6 Haru on his knees at it, taking it
 2 shelf (66): 0 still, 1-3 Haru pushing it left
 3 mirror (33): 0 bright glass, 1-3 misting over (2 all misted, 3 a streak wiped clear),
   4 showing the bed beside it, a bandaged boy asleep in it
 4 garbage bin (33): 0 upright, 1 tipping, 2-3 on its side, spilled (x moves +0.1, +1.1)
 5 bed with Mr. Button (66): 0/1 made, 2 after Haru got up
 6 closet (66): 0 shut, 1-3 its door swinging open toward the viewer, the coats inside
 7 Haru at the radio (66): 0-2 turning the dial (whoosh), 3 banging it, 4 it fell and broke
 8 backpack (33): 0 shut, 1-4 opened, the homework notebook comes out (4: open on the floor)
 9 bed with Haru (66): 0/1 asleep, breathing (the night ends on 0),
   2 stirring, 3 sitting up, an arm round Mr. Button, 4 getting in; Mr. Button sits in the same place in rows 5 and 9
"""
import math
import numpy as np
from .common import Canvas, Iso, C, PAL, KX, KY, LUT_WARM, LUT_DARK
from . import child

SHEET_W, SHEET_H = 7 * 66, 10 * 73
OUT = 'ink'
SHADOW = (6, 12, 22, 110)
SHADOW_CORE = (6, 12, 22, 180)      # right under an item's base, where the floor gets no light
SHADOW_SOFT = (6, 12, 22, 70)       # the faint outer edge of a shadow


def frame(wide):
    return Canvas(66 if wide else 33, 73)


def iso_for(wide, gx, gy, lift=0.0):
    return Iso.for_sprite(33.0 if wide else 16.0, 36.0 + lift, gx, gy)


def floor_shadow(cv, iso, gx0, gx1, gy0, gy1, grow=0.12, soft=0.24):
    """An item's contact shadow on the boards: darkest in a thin band hugging its base, softer
    round that, fading out at its edge; only where nothing is drawn yet."""
    P = iso.P
    for g, c in ((min(grow, 0.05), SHADOW_CORE), (grow, SHADOW), (grow + soft, SHADOW_SOFT)):
        m = cv.poly_mask([P(gx0 - g, gy0 - g * 0.5), P(gx1 + g, gy0 - g * 0.5),
                          P(gx1 + g, gy1 + g), P(gx0 - g, gy1 + g)])
        cv.fill_mask(m & (cv.a[:, :, 3] == 0), c)


def child_at(cv, iso, gx, gy, direction, pose='stand'):
    x, y = iso.P(gx, gy)
    child.draw_child(cv, x, y, direction, pose)
    return x, y


# ------------------------------------------------------------------------------------------------
# radio (row 0) and Haru at the radio (row 7)
RADIO_POS = (7.65, 0.35)


def draw_radio_cabinet(cv, iso):
    floor_shadow(cv, iso, 7.05, 8.35, -0.42, 0.38)
    iso.box(cv, 7.05, 8.35, -0.42, 0.38, 0, 7, 'wood3', 'wood2', 'wood1', OUT)
    # a drawer line and knob on the front
    a = iso.P(7.2, 0.38, 3.5)
    b = iso.P(8.2, 0.38, 3.5)
    cv.line(a[0], a[1], b[0], b[1], 'wood1')
    k = iso.P(7.7, 0.38, 5)
    cv.px(k[0], k[1], 'warm1')


def draw_radio(cv, iso, tilt=0.0, on=False, lift=7.0, aerial=True, knobs=(0.66, 0.9)):
    """The red portable radio standing on the cabinet; tilt shifts it toward the front edge.
    Everything that says "radio" sits on the face turned to the viewer: a big round speaker
    behind a cream grille on the left, a lit tuning scale with its needle on the right and two
    knobs under it; a carrying handle arches over the top and the aerial leans out to the right."""
    g0, g1, y0, y1 = 7.1 + tilt * 0.2, 8.25 + tilt * 0.2, -0.26 + tilt, 0.16 + tilt
    Hr = 9
    m = iso.box(cv, g0, g1, y0, y1, lift, lift + Hr, 'red2', 'red1', 'red0', OUT)
    # the face is drawn pixel by pixel in its own columns u (from its left edge) and rows v
    # (up from its foot); each column sits a third of a pixel lower than the one on its left
    X0, Y0 = iso.P(g0, y1, lift)

    def fpx(u, v, c):
        cv.px(X0 + u, math.floor(Y0 + (u + 0.5) / 3.0) - 1 - v, c)
    # the speaker, round and upright (not slanted with the face): a cream ring round a dark
    # grille of level bars
    sx, sy = X0 + 3.5, math.floor(Y0 + 1.0) - 5.0
    ring = cv.ellipse_mask(sx, sy, 3.6, 3.6)
    grille = cv.ellipse_mask(sx, sy, 2.5, 2.5)
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    cv.fill_mask(ring, 'cream')
    cv.fill_mask(grille, 'wood0')
    cv.fill_mask(grille & (Y % 2 == int(sy) % 2), 'dusk2')
    # the tuning dial: a lit window along the face, tick marks down from its top edge and the
    # red needle standing between them
    u0, u1, v0, v1 = 7, 12, 4, 8
    for u in range(u0, u1):
        for v in range(v0, v1):
            fpx(u, v, 'warm3' if on else 'frost3')
    for u in range(u0, u1, 2):
        fpx(u, v1 - 1, 'wood1')
    nu = u0 + (3 if on else 1)
    for v in range(v0, v1):
        fpx(nu, v, 'red0')
    # two knobs under the dial, each a pale cap with its shadow below
    for f in knobs:
        u = int(round(u0 + (u1 - u0) * (f - 0.6) / 0.35))
        fpx(u, 2, 'dusk4')
        fpx(u + 1, 2, 'cream')
        fpx(u, 1, OUT)
        fpx(u + 1, 1, OUT)
    # the carrying handle arching over the top: two posts and a grip, outlined
    hm = np.zeros((cv.h, cv.w), bool)
    for q in (g0 + 0.2, g1 - 0.2):
        a, b = iso.P(q, (y0 + y1) / 2, lift + Hr), iso.P(q, (y0 + y1) / 2, lift + Hr + 3)
        hm |= cv.poly([(a[0], a[1]), (a[0] + 1, a[1]), (b[0] + 1, b[1]), (b[0], b[1])], 'dusk3')
    a = iso.P(g0 + 0.2, (y0 + y1) / 2, lift + Hr + 3)
    b = iso.P(g1 - 0.2, (y0 + y1) / 2, lift + Hr + 3)
    hm |= cv.poly([(a[0], a[1] - 1), (b[0] + 1, b[1] - 1), (b[0] + 1, b[1] + 0.5), (a[0], a[1] + 0.5)],
                  'dusk3')
    cv.outline_mask(hm & ~m, OUT)
    if not aerial:
        return m
    # the aerial, pulled out and leaning to the right, a bright bead at its tip
    a = iso.P(g1 - 0.08, y0 + 0.08, lift + Hr)
    b = iso.P(g1 + 0.5, y0 + 0.08, lift + Hr + 8)
    cv.line(a[0], a[1], b[0], b[1], 'dusk4')
    cv.px(b[0], b[1], 'cream')
    cv.px(b[0] + 1, b[1], 'cream')
    return m


def _scale2x(a):
    """EPX/Scale2x of an RGBA array: doubles it, keeping hard pixel edges."""
    h, w = a.shape[:2]
    p = np.pad(a, ((1, 1), (1, 1), (0, 0)), mode='edge')
    E = p[1:-1, 1:-1]
    B, D, F, H = p[:-2, 1:-1], p[1:-1, :-2], p[1:-1, 2:], p[2:, 1:-1]

    def eq(x, y):
        return (x == y).all(axis=2)
    out = np.zeros((2 * h, 2 * w, 4), a.dtype)
    cond = ~eq(B, H) & ~eq(D, F)
    e0 = np.where((cond & eq(D, B))[..., None], D, E)
    e1 = np.where((cond & eq(B, F))[..., None], F, E)
    e2 = np.where((cond & eq(D, H))[..., None], D, E)
    e3 = np.where((cond & eq(H, F))[..., None], F, E)
    out[0::2, 0::2], out[0::2, 1::2], out[1::2, 0::2], out[1::2, 1::2] = e0, e1, e2, e3
    return out


def rotate_pixels(a, deg, cx, cy):
    """Rotate a pixel picture by deg (clockwise on screen) about (cx, cy) the way pixel artists
    do: enlarge 8x with Scale2x, turn it with nearest sampling, take every block's centre."""
    big = _scale2x(_scale2x(_scale2x(a)))
    h, w = a.shape[:2]
    th = math.radians(deg)
    ct, st = math.cos(th), math.sin(th)
    Y, X = np.mgrid[0:h, 0:w]
    # sample the source at the inverse-rotated centre of every target pixel (8 sub-steps)
    out = np.zeros_like(a)
    xs, ys = X + 0.5 - cx, Y + 0.5 - cy
    sx = ct * xs + st * ys + cx
    sy = -st * xs + ct * ys + cy
    bx, by = np.floor(sx * 8).astype(int), np.floor(sy * 8).astype(int)
    ok = (bx >= 0) & (by >= 0) & (bx < 8 * w) & (by < 8 * h)
    out[ok] = big[by[ok], bx[ok]]
    return out


def draw_broken_radio(cv, iso):
    """The radio knocked off the cabinet, lying tipped over on its back on the floor in front of
    the cabinet: its face turned up toward the viewer (drawn a little squat, as it leans away),
    so the cream-ringed round speaker, the tuning scale and the knob still read at a glance; its
    underside, now turned to the front, shows as a darker band with two little feet; the
    carrying handle lies back behind it.  The aerial has snapped off its corner and lies on the
    floor beside it, a thin bright rod with its bead; a crack runs across the case beside the
    speaker, the scale's glass is cracked and one knob is gone."""
    t = Canvas(cv.w, cv.h)
    draw_radio(t, iso, tilt=0.0, lift=0.0, aerial=False, knobs=(0.66,))
    for (gx, h) in ((7.9, 9), (7.93, 8), (7.88, 7)):
        p = iso.P(gx + 0.04, 0.16, h)
        t.px(p[0], p[1], 'ink')
    p = iso.P(8.16, 0.16, 7)
    t.px(p[0], p[1], 'frost1')
    t.px(p[0] + 1, p[1] + 1, 'frost1')
    alpha = t.a[:, :, 3] > 0
    rows = np.nonzero(alpha.any(axis=1))[0]
    cols = np.nonzero(alpha.any(axis=0))[0]
    r0, r1 = rows[0], rows[-1] + 1
    h = r1 - r0
    nh = int(round(h * 0.75))
    # squash it upward: every row of the lying radio samples the upright one
    src = r0 + np.minimum(h - 1, ((np.arange(nh) + 0.5) * h / nh).astype(int))
    face = t.a[src][:, :, :]
    fx, fy = iso.P(FALL_GX, FALL_GY)
    dx = int(round(fx - (cols[0] + cols[-1] + 1) / 2.0))
    top = int(round(fy)) - 3 - nh                       # the underside band is 3 rows tall
    w = (cols[-1] - cols[0] + 1) / 2.0
    # the contact shadow, darkest right under it
    cv.ellipse(fx + 1.0, fy - 0.5, w + 2.0, 2.2, SHADOW)
    cv.ellipse(fx + 0.5, fy - 0.8, w, 1.4, SHADOW_CORE)
    over = Canvas(cv.w, cv.h)
    over.a[top:top + nh] = np.roll(face, dx, axis=1)
    # the underside, turned to the front: a dark red band following the face's lower edge
    lower = np.zeros((cv.h, cv.w), bool)
    om = over.a[:, :, 3] > 0
    body_cols = [x for x in range(cv.w) if om[:, x].any()]
    for x in body_cols:
        yb = np.nonzero(om[:, x])[0].max()
        lower[yb + 1:yb + 4, x] = True
    lower &= ~om
    over.fill_mask(lower, 'red0')
    om2 = over.a[:, :, 3] > 0
    over.outline_mask(om2 & lower, OUT)
    # two little feet on the underside
    xl, xr = body_cols[0], body_cols[-1]
    for x in (xl + 3, xr - 4):
        yb = np.nonzero(lower[:, x])[0]
        if len(yb):
            over.px(x, yb.min() + 1, 'wood0')
            over.px(x + 1, yb.min() + 1, 'wood0')
    cv.blit(over, 0, 0)
    om2 = over.a[:, :, 3] > 0
    # the snapped aerial lying on the boards beside its left end, well inside the floor: a thin
    # bright rod running back along the floor's gx lines toward the shelf, its bead at the far end
    a = iso.P(FALL_GX - 0.75, FALL_GY + 0.6)
    b = iso.P(FALL_GX - 1.35, FALL_GY + 0.6)
    a, b = (int(round(a[0])), int(round(a[1]))), (int(round(b[0])), int(round(b[1])))
    cv.line(a[0], a[1] + 1, b[0], b[1] + 1, SHADOW)
    cv.line(a[0], a[1], b[0], b[1], 'frost3')
    cv.px(b[0] - 1, b[1], 'cream')
    cv.px(b[0] - 1, b[1] - 1, 'cream')
    # the stub of it left on the case's corner
    ay = np.nonzero(om2[:, xr - 1])[0]
    if len(ay):
        cv.px(xr, ay.min() - 1, 'dusk4')


# where the fallen radio lies: the middle of its foot on the floor in front of the cabinet
FALL_GX, FALL_GY = 8.95, 1.1


def whoosh(cv, iso, phase):
    """Little curved lines of static drifting out of the speaker."""
    base = iso.P(7.35, 0.45, 12)
    for k in range(2):
        r = 3 + 2 * k + phase
        for a in (-1, 0, 1):
            x = base[0] - r + abs(a)
            y = base[1] - 3 + a + k
            cv.px(x, y - 2 * k, 'frost2' if k == 0 else 'frost1')


def row_radio(col):
    cv = frame(True)
    iso = iso_for(True, *RADIO_POS)
    if col == 0:
        draw_radio_cabinet(cv, iso)
        draw_radio(cv, iso)
    elif col == 1:
        draw_radio_cabinet(cv, iso)
        draw_broken_radio(cv, iso)
    elif col == 6:
        return desk_frame(diary=None, pos_iso=iso_for(True, *DIARY_POS))
    return cv


def row_radio_child(col):
    cv = frame(True)
    iso = iso_for(True, *RADIO_POS)
    draw_radio_cabinet(cv, iso)
    if col <= 2:
        draw_radio(cv, iso, on=col > 0)
        if col > 0:
            whoosh(cv, iso, col - 1)
    elif col == 3:
        draw_radio(cv, iso, tilt=0.3)
    else:
        draw_broken_radio(cv, iso)
    # Haru stands in front of the cabinet facing up-right (he walked to cell (8, 2)), his back
    # to the viewer; his arms and the turn of his head tell what he does
    cx, cy = child_at(cv, iso, 8.0, 1.55, 0, 'stand')
    x0, top = int(np.floor(cx)) - 7, int(np.floor(cy)) - 12    # the body template's corner
    # both arms go up to the radio: the right one no longer hangs at his side
    cv.px(x0 + 12, top + 3, 'dusk4')
    cv.px(x0 + 12, top + 4, 'dusk4')
    R = (x0 + 11, top + 1)             # the right shoulder, L the left one
    L = (x0 + 2, top + 1)
    if col == 0:
        # both hands laid on the radio's front, the elbows bent out at his sides
        arm(cv, R, (x0 + 14, top + 1), (x0 + 15, top - 2))
        elbow(cv, x0, top)
        turn_head(cv, x0, top, 1)
    elif col in (1, 2):
        # the right hand up on the dial, turning it; the left steadies the radio, the head
        # turned a little to listen
        arm(cv, R, (x0 + 14, top - 1), (x0 + 15 + (col == 2), top - 5))
        elbow(cv, x0, top)
        turn_head(cv, x0, top, 2)
    elif col == 3:
        # the right arm raised high to bang on its top, the way Mum does
        arm(cv, R, (x0 + 14, top - 3), (x0 + 15, top - 8))
        elbow(cv, x0, top)
        turn_head(cv, x0, top, 1)
        # a jolt line
        cv.px(cx + 10, cy - 25, 'cream')
        cv.px(cx + 12, cy - 24, 'cream')
    elif col == 4:
        # startled: both hands pulled back up to his shoulders, the head turned to the radio
        # on the floor
        arm(cv, R, (x0 + 14, top + 2), (x0 + 14, top - 1))
        arm(cv, L, (x0 - 1, top + 2), (x0 - 1, top - 1))
        turn_head(cv, x0, top, 3)
    return cv


def arm(cv, shoulder, elbow, hand):
    """One of Haru's arms seen from behind: the short cream sleeve off the shoulder, the bare
    forearm from the elbow, a small hand, closed in the outline."""
    pts = {}

    def run(a, b, c):
        n = max(abs(b[0] - a[0]), abs(b[1] - a[1]), 1)
        for i in range(n + 1):
            x = int(round(a[0] + (b[0] - a[0]) * i / n))
            y = int(round(a[1] + (b[1] - a[1]) * i / n))
            pts.setdefault((x, y), c)
    run(shoulder, elbow, 'cream')
    run(elbow, hand, 'skin1')
    pts[elbow] = 'skin0'                       # the point of the elbow
    hx, hy = hand
    for q in ((hx, hy), (hx + 1, hy), (hx, hy - 1), (hx + 1, hy - 1)):
        pts[q] = 'skin1'
    pts[(hx + 1, hy)] = 'skin0'
    ring = {(x + dx, y + dy) for (x, y) in pts for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    for (x, y) in sorted(ring - set(pts)):
        if 0 <= x < cv.w - 1 and 0 <= y < cv.h - 1:
            cv.px(x, y, 'ink')
    for (x, y), c in pts.items():
        cv.px(x, y, c)


def elbow(cv, x0, top):
    """Haru's left arm bent forward to the radio: from behind only the elbow shows, out at
    his side, the hand hidden in front of him."""
    pts = {(x0 + 1, top + 1): 'cream', (x0 + 0, top + 2): 'cream', (x0 + 0, top + 3): 'skin0',
           (x0 + 1, top + 3): 'skin1'}
    ring = {(x + dx, y + dy) for (x, y) in pts for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    for (x, y) in sorted(ring - set(pts)):
        if x >= x0 - 1 and x <= x0 + 1:
            cv.px(x, y, 'ink')
    for (x, y), c in pts.items():
        cv.px(x, y, c)


def turn_head(cv, x0, top, k):
    """Haru's head, seen from behind, turned k steps to his right: his ear and the edge of his
    cheek come out of the hair on that side."""
    ht = top - 10                      # the head template's top row
    cheek = [(12, 6), (12, 7), (11, 7), (12, 8), (11, 8), (11, 9), (10, 9), (10, 10)]
    for (x, y) in cheek[:2 + 2 * k]:
        cv.px(x0 + x, ht + y, 'skin1' if x < 12 or y > 6 else 'skin0')
    if k >= 2:
        cv.px(x0 + 12, ht + 5, 'skin0')          # the ear
    if k >= 3:
        cv.px(x0 + 12, ht + 7, 'ink')            # the corner of an eye, wide open


# ------------------------------------------------------------------------------------------------
# diary desk (row 1; row 0 column 6)
DIARY_POS = (5.2, 3.76)


# The desk lamp, hand-placed pixels standing on the table top (the bottom row is the table
# top): a green cone of a shade lit warm along its lower rim with the bulb showing under it,
# a thin metal stem, a round dark base.
LAMP_LEGEND = {'o': OUT, 'M': 'moss2', 'm': 'moss1', 'n': 'moss0', 'y': 'warm2', 'W': 'warm3',
               's': 'dusk3', 'D': 'dusk2', 'd': 'dusk1', 'h': 'dusk4'}
LAMP_SHAPE = ["..ooooo..",
              ".oMMmmno.",
              ".oMMmmno.",
              "oMMMmmmno",
              "oyyyyyyyo",
              ".ooWWWoo.",
              "...oso...",
              "...oso...",
              "...oso...",
              "...oso...",
              "..oosoo..",
              ".ohDDDdo.",
              "..ooooo.."]


def draw_lamp(cv, iso):
    bx, by = 5.45, 3.4
    x, y = iso.P(bx, by, 9)
    x0, y0 = int(round(x)) - 4, int(round(y)) - len(LAMP_SHAPE) + 1
    for r, row in enumerate(LAMP_SHAPE):
        for q, ch in enumerate(row):
            if ch in LAMP_LEGEND:
                cv.px(x0 + q, y0 + r, LAMP_LEGEND[ch])


def draw_table(cv, iso):
    # a faint shadow on the floor under the top, then the four legs, lit on their left faces
    P = iso.P
    legs = ((4.68, 3.33), (5.72, 3.33), (4.68, 4.17), (5.72, 4.17))
    for (gx, gy) in legs:
        # a dark spot where each leg meets the boards
        fx, fy = P(gx, gy)
        cv.fill_mask(cv.ellipse_mask(fx + 0.5, fy + 0.2, 2.4, 1.1) & (cv.a[:, :, 3] == 0),
                     SHADOW_CORE)
    m = cv.poly_mask([P(4.65, 3.3), P(5.75, 3.3), P(5.75, 4.2), P(4.65, 4.2)])
    cv.fill_mask(m & (cv.a[:, :, 3] == 0), (6, 12, 22, 80))
    for (gx, gy) in legs:
        iso.box(cv, gx - 0.07, gx + 0.07, gy - 0.07, gy + 0.07, 0, 7, None, 'wood3', 'wood2', OUT)
    iso.box(cv, 4.55, 5.85, 3.2, 4.3, 7, 9, 'wood3', 'wood2', 'wood1', OUT)
    # grain on the top
    for k in range(3):
        a = iso.P(4.7, 3.45 + k * 0.3, 9)
        b = iso.P(5.5, 3.45 + k * 0.3, 9)
        cv.line(a[0] + 1, a[1], b[0] - 2, b[1], 'wood2' if k != 1 else 'wood4')


# Haru's diary, hand-placed pixels lying on the table top: a blue cloth cover with a darker
# spine (gold bands) on the left, cream page edges along the front and the right end, a red
# strap over the cover closed by a gold clasp on the page edge, a gold star on the cover.
DIARY_COVER, DIARY_SPINE, DIARY_EDGE = 'frost0', 'night2', 'night3'
DIARY_LEGEND = {'o': OUT, 'B': DIARY_COVER, 'S': DIARY_SPINE, 'D': DIARY_EDGE, 'w': 'cream',
                'W': 'dusk4', 'N': 'night3', 'R': 'red1', 'r': 'red0', 'G': 'warm2', 'Y': 'warm1',
                'y': 'warm2'}
DIARY_SHAPES = {
    # closed, strap fastened
    0: ["...ooooooooooooo",
        "..oSBBBBBBBRBBBo",
        ".oYBBByBBBRBBBwo",
        "oSBBBBBBBRBBBwWo",
        "oSDDDDDDDRDDDwwo",
        "oYwWwWwWwGwWwDo.",
        "oSDDDDDDDDDDDo..",
        ".ooooooooooooo.."],
    # strap undone, the cover lifting on the spine
    1: ["..oo............",
        ".oBBoooooooooo..",
        ".oBBBwwwwwwwwwo.",
        "oSBBBwNNNwNNwwo.",
        "oSDBowwwwwwwwwWo",
        "oYwoDDDDDDDDDDwo",
        "oSDDDDDDDDDDDDor",
        ".oooooooooooooo."],
    # the cover upright, the first page showing
    2: ["oo..............",
        "oBo.............",
        "oBBoooooooooooo.",
        "oBBowwwwwwwwwwo.",
        "oSBwNNNNwNNNwwo.",
        "oSBwwwwwwwwwwWo.",
        "oYDDDDDDDDDDDDor",
        ".ooooooooooooo.."],
    # open flat: two written pages, the spine in the middle, the strap out of sight under it
    3: ["....ooooooooooooooo..",
        "...owwwwwwwowwwwwwwo.",
        "..owNNNNNwwoNNNNwwwo.",
        ".owwwwwwwwowwwwwwwo..",
        "owNNNNNNwoNNNNNwwWo..",
        "oBBBBBBBBoBBBBBBBBo..",
        ".ooooooooooooooooo...."],
}


def draw_diary_on_table(cv, iso, state):
    """state 0 closed, 1 cover lifting, 2 cover upright, 3/4 open."""
    rows = DIARY_SHAPES[min(state, 3)]
    cx, cy = iso.P(5.08, 3.86, 9)
    x0 = int(cx) - len(rows[0]) // 2
    y0 = int(cy) - len(rows) + 3
    for r, row in enumerate(rows):
        for q, ch in enumerate(row):
            if ch in DIARY_LEGEND:
                cv.px(x0 + q, y0 + r, DIARY_LEGEND[ch])


def desk_frame(diary, pos_iso=None, child_pose=None):
    cv = frame(True)
    iso = pos_iso or iso_for(True, *DIARY_POS)
    draw_table(cv, iso)
    if diary is not None:
        draw_diary_on_table(cv, iso, diary)
    draw_lamp(cv, iso)
    if child_pose is not None:
        draw_kneeling_at_table(cv, iso, child_pose)
    return cv


# Kneeling at the low table, seen from behind: the shirt, then his folded legs with the soles of
# his socks toward the viewer (two rows lower than when he stands).
KNEEL_AT_TABLE = child.KNEEL_BACK


def draw_kneeling_at_table(cv, iso, pose):
    """Haru on his knees at the low table, his back to the viewer (facing up-right).  reach: the
    right arm stretched out over the table top to the diary, the head bent toward it; hold: the
    diary taken, held to his chest in both arms (its blue corner at his side), the head bowed
    over it."""
    ax, ay = iso.P(5.0, 4.75)
    body = KNEEL_AT_TABLE
    x0 = int(np.floor(ax)) - 7
    feet = int(np.floor(ay)) - 1
    top = feet - len(body) + 1
    child.floor_shadow(cv, ax, ay)
    # the head bowed: a row lower on the collar than when he stands, and leaning to the table
    lean = 1 if pose == 'reach' else 0
    head_top = top - len(child.HEAD_BACK) + 3
    child._stamp(cv, child.HEAD_BACK, x0 + lean, head_top)
    child._stamp(cv, body[:6], x0 + lean, top)
    child._stamp(cv, body[6:], x0, top + 6)
    tx = x0 + lean
    # the right arm no longer hangs at his side
    cv.px(tx + 12, top + 3, 'dusk4')
    cv.px(tx + 12, top + 4, 'dusk4')
    if pose == 'reach':
        # stretched out over the table top, the hand on the diary's cover
        arm(cv, (tx + 11, top + 1), (tx + 14, top), (tx + 17, top - 2))
        elbow(cv, tx, top)
        turn_head(cv, tx, top + 1, 1)
    else:
        # both arms folded round the diary against his chest: the elbows out at his sides, its
        # blue corner and the edge of its pages showing past his right arm
        elbow(cv, tx, top)
        pts = {}
        for y in range(top, top + 5):
            pts[(tx + 12, y)] = DIARY_COVER
            pts[(tx + 13, y)] = DIARY_COVER if y in (top, top + 4) else 'cream'
            pts[(tx + 14, y)] = DIARY_SPINE
        pts[(tx + 12, top + 2)] = 'skin1'            # his fingers round its edge
        pts[(tx + 12, top + 3)] = 'skin0'
        ring = {(x + dx, y + dy) for (x, y) in pts for dx, dy in ((1, 0), (-1, 0), (0, -1), (0, 1))}
        for (x, y) in sorted(ring - set(pts)):
            if cv.a[y, x, 3] == 0:
                cv.px(x, y, 'ink')
        for (x, y), c in pts.items():
            cv.px(x, y, c)
        turn_head(cv, tx, top + 1, 1)


def row_diary(col):
    if col <= 4:
        return desk_frame(min(col, 3) if col < 4 else 3)
    if col == 5:
        return desk_frame(0, child_pose='reach')
    return desk_frame(None, child_pose='hold')


# ------------------------------------------------------------------------------------------------
# shelf (row 2)
SHELF_POS = (5.9, 0.6)


def draw_shelf(cv, iso):
    g0, g1, y0, y1 = 5.05, 6.75, -0.45, 0.25
    H = 26
    floor_shadow(cv, iso, g0, g1, y0, y1, 0.18)
    iso.box(cv, g0, g1, y0, y1, 0, H, 'wood3', 'wood2', 'wood1', OUT)
    # its shadow thrown up the wall behind it by the desk lamp (lower than its top, in front of
    # it and a little to the left): a dark band above its back edge, so that wherever it is
    # pushed (along the bare wall or across the door) it stands clearly in front of it
    cv.fill_mask(iso.wall_gy(Canvas(cv.w, cv.h), g0 + 0.05, g1 + 0.12, -0.5, 0, H + 2, 'ink')
                 & (cv.a[:, :, 3] == 0), SHADOW)
    # the open front (+gy face): three shelves of books
    books = ['red1', 'moss1', 'frost0', 'dusk3', 'warm0', 'night3', 'red0', 'cream', 'moss0', 'frost1']
    k = 0
    for level, (h0, h1) in enumerate(((2, 9), (10, 17), (18, 24))):
        iso.wall_gy(cv, g0 + 0.1, g1 - 0.1, y1, h0, h1, 'wood0')
        gx = g0 + 0.12
        while gx < g1 - 0.2:
            wdt = 0.1 + 0.05 * ((k * 7 + level) % 3)
            top = h1 - 1 - ((k * 5 + level * 3) % 3)
            if (k + level) % 7 == 3:
                gx += wdt
                k += 1
                continue
            iso.wall_gy(cv, gx, min(gx + wdt, g1 - 0.12), y1, h0, top, books[(k * 3 + level) % len(books)])
            gx += wdt + 0.02
            k += 1
    # boards
    for hb in (1, 9, 17, 24):
        iso.wall_gy(cv, g0, g1, y1, hb, hb + 1, 'wood3')
    iso.wall_gy(cv, g0, g0 + 0.1, y1, 0, H, 'wood2')
    iso.wall_gy(cv, g1 - 0.1, g1, y1, 0, H, 'wood2')
    # nothing stands on top: anything that small only puzzles the eye at this size


# Haru pushing the shelf to the left, seen from behind (facing up-left): he stands at its
# front corner, clear of the radio's cabinet beside it, leans his whole weight into it with his
# shoulder and both hands flat on its side, his head down and to the left but in full view; the
# legs brace (1), the back leg shoves off (2), the front foot steps in (3).
PUSH_AT = (7.06, 0.94)
# the shoulders and back, the same in every frame; the legs under them change
PUSH_TORSO = ["....owwwwwwwo.....",
              "...owwwwwwwwwo....",
              "sswwWwwwwwwwwWo...",
              "ssWWWwwwwwwwwWo...",
              "ooo.oWwwwwwwWWo...",
              "....oWWWWWWWWo...."]
PUSH_LEGS = {
    1: ["....oPPPPPPPPPo...",
        "...oPpPPoooPPPPo..",
        "...oPpPo...oPPPo..",
        "..oPpPo.....oPPPo.",
        "..oFFFo.....oFFFo.",
        "..ooooo.....ooooo."],
    2: ["....oPPPPPPPPPo...",
        "...oPpPPoooPPPPo..",
        "...oPpPo....oPPPo.",
        "...oPpPo.....oPPPo",
        "...oFFFo.....oFFFo",
        "...ooooo.....ooooo"],
    3: ["....oPPPPPPPPPo...",
        "...oPpPoooPPPPo...",
        "..oPpPo...oPPPo...",
        ".oPpPo....oPPPo...",
        ".oFFFo....oFFFo...",
        ".ooooo....ooooo..."],
}
PUSH_BODY = {col: PUSH_TORSO + legs for col, legs in PUSH_LEGS.items()}


def draw_pushing(cv, iso, col):
    ax, ay = iso.P(*PUSH_AT)
    body = PUSH_BODY[col]
    x0 = int(np.floor(ax)) - 9
    feet = int(np.floor(ay)) - 1
    body_top = feet - len(body) + 1
    child.floor_shadow(cv, ax, ay)
    # the head bowed into the push, lower and further left than when he stands
    child._stamp(cv, child.HEAD_BACK, x0 - 1, body_top - len(child.HEAD_BACK) + 3, flip=True)
    child._stamp(cv, body, x0, body_top)


def row_shelf(col):
    cv = frame(True)
    iso = iso_for(True, *SHELF_POS)
    draw_shelf(cv, iso)
    if col >= 1:
        draw_pushing(cv, iso, col)
    return cv


# ------------------------------------------------------------------------------------------------
# mirror (row 3)
MIRROR_POS = (1.48, 0.285)

# What the glass shows in column 4 (bottom rows on the glass's bottom, its left edge on the
# glass's left edge): the bed beside it seen in the glass, its headboard at the left, the pillow,
# a small dark-haired head with a white bandage round it, the blanket pulled up.
MIRROR_LEGEND = {'W': 'wood2', 'w': 'wood1', 'P': 'dusk4', 'p': 'dusk3', 'h': 'wood0',
                 'B': 'cream', 'b': 'dusk4', 's': 'skin1', 'S': 'skin0', 'e': 'wood0',
                 'K': 'frost1', 'k': 'frost0', 'o': 'ink'}
MIRROR_BED = [
    "W...hhhh....",
    "W..hhhhhh...",
    "WPBBBBBBBBP.",
    "WPBBBbBBBBP.",
    "WPhssssssh..",
    "WPsSSssSSs..",
    "WPpssssssPP.",
    "WPPPsSSsPPPP",
    "WKKKKKKKKKKK",
    "WkKkkkkkkkkK",
    "wkkkkkkkkkkk",
]


def dither_rows(cv, m, c0, c1, Y):
    """Fill m with c0 and c1 in alternate pixels (a checker), for a soft step between two tones."""
    X = np.arange(cv.w)[None, :]
    cv.fill_mask(m, c0)
    cv.fill_mask(m & (((X + Y) % 2) == 0), c1)


def row_mirror(col):
    cv = frame(False)
    iso = iso_for(False, *MIRROR_POS)
    g0, g1, gy, H = 0.85, 2.05, -0.3, 27
    floor_shadow(cv, iso, g0 - 0.05, g1, gy - 0.1, gy + 0.4, 0.05, 0.1)
    Y, X = np.mgrid[0:73, 0:33]
    # a cheval glass: two plain upright posts, each standing on one short foot that runs from
    # the wall out into the room, hold the framed glass at a pivot well clear of the floor;
    # nothing more under it, so the stand reads clearly beside the bed's headboard
    stand = np.zeros((73, 33), bool)
    for g in (g0 - 0.1, g1 - 0.16):
        stand |= iso.wall_gy(cv, g, g + 0.12, gy + 0.02, 1, H - 8, 'wood3')
    cv.outline_mask(stand, 'ink')
    for g in (g0 - 0.1, g1 - 0.16):
        # the feet: under each post a short wooden block running from the wall out into the
        # room, lighter on its top face, so the stand reads as two trestle feet on the boards
        cv.poly([iso.P(g, gy - 0.14, 0), iso.P(g, gy + 0.26, 0), iso.P(g, gy + 0.26, 2),
                 iso.P(g, gy - 0.14, 2)], 'wood3')
        iso.wall_gx(cv, g + 0.12, gy - 0.14, gy + 0.26, 0, 2, 'wood2')
        cv.poly([iso.P(g, gy - 0.14, 2), iso.P(g + 0.12, gy - 0.14, 2), iso.P(g + 0.12, gy + 0.26, 2),
                 iso.P(g, gy + 0.26, 2)], 'wood4')
    # the frame, its top arched, lit along its upper left edge
    frame_m = iso.wall_gy(cv, g0 - 0.04, g1 + 0.02, gy, 6, H + 1, 'wood3')
    top = {x: np.nonzero(frame_m[:, x])[0].min() for x in range(33) if frame_m[:, x].any()}
    xl, xr = min(top), max(top)
    xc, rx, ry = (xl + xr + 1) / 2.0, (xr - xl + 1) / 2.0, 5.0
    arch = np.zeros_like(frame_m)
    for x, t in top.items():
        yy = Y[:, x] + 0.5 - (t + ry)
        arch[:, x] = (yy < 0) & (((x + 0.5 - xc) / rx) ** 2 + (yy / ry) ** 2 > 1.0)
    cv.a[frame_m & arch] = 0
    frame_m &= ~arch
    glass = frame_m.copy()
    for _ in range(2):                  # two pixels of frame all round
        g2 = glass.copy()
        g2[1:, :] &= glass[:-1, :]
        g2[:-1, :] &= glass[1:, :]
        g2[:, 1:] &= glass[:, :-1]
        g2[:, :-1] &= glass[:, 1:]
        g2[0, :] = g2[-1, :] = False
        glass = g2
    cv.fill_mask(frame_m & ~glass & (X < xc - 2), 'wood4')
    cv.fill_mask(frame_m & ~glass & (Y > Y[glass].max() if glass.any() else 0), 'wood2')
    cv.fill_mask(glass, 'night2')
    cv.outline_mask(cv.opaque_mask() & ~(cv.a[:, :, 3] < 255), 'ink')
    # the pivot knobs on the posts
    for g in (g0 - 0.1, g1 + 0.09):
        k = iso.P(g, gy + 0.02, H - 11)
        cv.px(k[0], k[1], 'warm1')
    gys = np.nonzero(glass.any(axis=1))[0]
    gtop, gbot = (gys.min(), gys.max()) if len(gys) else (0, 0)
    span = max(1, gbot - gtop)
    v = (Y - gtop) / span
    d = (X + Y) - (xc + (gtop + gbot) / 2.0)            # across the glass, top left to bottom right
    def clear_glass():
        # a silvered glass: bright and cool at the top, the dim room it reflects below (the far
        # wall darkening toward the floor boards), a narrow bright edge down its left, and the
        # two diagonal streaks of light every mirror is drawn with
        cv.fill_mask(glass, 'frost1')
        dither_rows(cv, glass & (v > 0.16) & (v < 0.3), 'frost1', 'frost0', Y)
        cv.fill_mask(glass & (v >= 0.3), 'frost0')
        dither_rows(cv, glass & (v > 0.46) & (v < 0.58), 'frost0', 'night3', Y)
        cv.fill_mask(glass & (v >= 0.58), 'night3')
        cv.fill_mask(glass & (v > 0.76), 'wood1')
        cv.fill_mask(glass & (v > 0.76) & ((Y % 3) == 1), 'wood2')
        cv.fill_mask(glass & (v > 0.6) & (v < 0.74) & (X < xc - 1) & (X > xc - 4), 'night4')
        left = np.nonzero(glass.any(axis=0))[0].min()
        cv.fill_mask(glass & (X == left) & (v < 0.7), 'frost2')
        cv.fill_mask(glass & (np.abs(d + 3.5) < 1.1) & (v < 0.8), 'frost3')
        cv.fill_mask(glass & (np.abs(d - 1) < 0.6) & (v < 0.7), 'frost2')

    if col == 0:
        clear_glass()
    elif col in (1, 2, 3):
        # While Haru sleeps the glass mists over, as a window does on a cold night: a pale grey
        # breath of mist rising from its foot (1) until it covers the whole glass, beads of it
        # running down in thin dark trickles (2); then a streak across its middle is wiped clear,
        # as if by a hand, and the dark glass shows through it (3).
        clear_glass()
        level = {1: 0.45, 2: 1.1, 3: 1.1}[col]
        edge = 1.0 - level
        mist = glass & (v >= edge + 0.08)
        soft = glass & (v >= edge) & (v < edge + 0.08)
        cv.fill_mask(soft & (((X + Y) % 2) == 0), 'dusk3')
        cv.fill_mask(mist, 'dusk3')
        # the mist is thinnest and lightest where the lamp's light falls on it, up and left
        cv.fill_mask(mist & (((X + Y) % 2) == 0) & (d < -2), 'dusk4')
        cv.fill_mask(mist & (d < -4), 'dusk4')
        if col >= 2:
            cols_ = np.nonzero(glass.any(axis=0))[0]
            gl, gr = cols_.min(), cols_.max()
            # trickles: a bead at the top of each, a thin dark line below it
            for x, y0, n in ((gl + 2, gtop + int(span * 0.35), 5),
                             (gl + 5, gtop + int(span * 0.6), 4),
                             (gr - 2, gtop + int(span * 0.45), 6)):
                for y in range(y0, y0 + n):
                    if glass[y, x]:
                        cv.px(x, y, 'night4' if y == y0 else 'dusk2')
        if col == 3:
            # the wiped streak: dark glass with a faint cool sheen, its edges left a little misty
            band = glass & (np.abs(Y - (gtop + span * 0.42) + (X - xc) * 0.3) < 2.6)
            rim = glass & (np.abs(Y - (gtop + span * 0.42) + (X - xc) * 0.3) < 3.6) & ~band
            cv.fill_mask(band, 'night3')
            cv.fill_mask(band & (np.abs(d + 3.5) < 1.1), 'frost0')
            cv.fill_mask(rim & (((X + Y) % 2) == 0), 'dusk2')
    else:
        # The glass, still a little misted at its foot, reflects the room: the dim far wall, the
        # warm glint of the desk lamp's light, and low in it the bed beside the mirror with a
        # boy asleep in it, a white bandage round his head.
        cv.fill_mask(glass, 'frost0')
        dither_rows(cv, glass & (v > 0.2) & (v < 0.34), 'frost0', 'night3', Y)
        cv.fill_mask(glass & (v >= 0.34), 'night3')
        cv.fill_mask(glass & (v > 0.62) & (((X * 3 + Y * 5) % 7) == 0), 'night4')
        cols_ = np.nonzero(glass.any(axis=0))[0]
        xl, xr = cols_.min(), cols_.max()
        # the lamp's light caught in the glass, a warm glow on the far wall
        lx, ly = xr - 3, gtop + int(span * 0.22)
        cv.fill_mask(glass & (np.abs(X - lx) + np.abs(Y - ly) <= 2), 'warm0')
        cv.fill_mask(glass & (np.abs(X - lx) + np.abs(Y - ly) <= 1), 'warm2')
        cv.px(lx, ly, 'warm3')
        rows = MIRROR_BED
        y0 = gbot - len(rows) + 1
        for r, row in enumerate(rows):
            for q, ch in enumerate(row):
                x, y = xl + q, y0 + r
                if ch in MIRROR_LEGEND and 0 <= y < 73 and 0 <= x < 33 and glass[y, x]:
                    cv.px(x, y, MIRROR_LEGEND[ch])
        # the glass itself: the bright edge down its left and a streak of light across it
        cv.fill_mask(glass & (X == xl) & (v < 0.55), 'frost2')
        cv.fill_mask(glass & (np.abs(d + 3.5) < 1.1) & (Y < y0), 'frost3')
        cv.fill_mask(glass & (np.abs(d - 1) < 0.6) & (Y < y0 - 1), 'frost2')
    return cv


# ------------------------------------------------------------------------------------------------
# garbage bin (row 4)
BIN_POS = (0.2, 5.0)


BIN_BODY, BIN_SHADE, BIN_DARK, BIN_SHINE = 'dusk4', 'dusk3', 'dusk2', 'cream'


def _paper_ball(cv, x, y, big=False):
    """A crumpled ball of paper: white with grey creases, outlined."""
    m = cv.ellipse(x, y, 2.2 if big else 1.6, 1.8 if big else 1.4, 'cream')
    cv.outline_mask(m, OUT)
    cv.px(x - 0.5, y + 0.5, 'dusk3')
    cv.px(x + 0.5, y - 0.5, 'dusk3')
    if big:
        cv.px(x - 1.5, y - 0.5, 'dusk4')
        cv.px(x + 1.0, y + 0.8, 'dusk4')


def _tilted_ellipse(cx, cy, rx, ry, ang, n=24):
    c, s_ = math.cos(ang), math.sin(ang)
    return [(cx + rx * math.cos(t) * c - ry * math.sin(t) * s_,
             cy + rx * math.cos(t) * s_ + ry * math.sin(t) * c)
            for t in np.linspace(0, 2 * math.pi, n, endpoint=False)]


def draw_bin_upright(cv, iso, gx, gy, lean=0.0):
    """A metal pedal bin, pale and ribbed, too full to shut: its lid sits askew on a crumpled
    ball of paper that pushes up out of the dark mouth, and the pedal sticks out at its foot."""
    x, y = iso.P(gx, gy)
    x0, y0 = int(round(x)), int(round(y))
    rb, rt, ry, H = 4.0, 4.5, 1.5, 10
    cv.ellipse(x0 + 1, y0 + 0.5, rb + 1.5, ry + 0.8, SHADOW)
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    sh = lean * 3 * (y0 - (Y + 0.5)) / H                 # the lean shifts rows sideways
    tx, ty = x0 + lean * 3, y0 - H
    pts = [(x0 - rb, y0), (x0 + rb, y0), (tx + rt, ty), (tx - rt, ty)]
    body = cv.poly(pts, BIN_BODY)
    body |= cv.ellipse(x0, y0, rb, ry, BIN_BODY)
    c = np.floor(X + 0.5 - x0 - sh).astype(int)          # column across the front, 0 = middle
    # round metal: a bright stripe on the left, ribs down the front, the right side in shadow
    cv.fill_mask(body & (c == -3), BIN_SHINE)
    cv.fill_mask(body & ((c == -1) | (c == 1)) & (Y + 1 < y0), BIN_SHADE)
    cv.fill_mask(body & (c >= 2), BIN_SHADE)
    cv.fill_mask(body & (c >= 3), BIN_DARK)
    # the pedal, a dark tab at its foot toward the viewer
    pd = (X >= x0 - 2) & (X <= x0) & (Y == y0 + 1)
    cv.fill_mask(pd, BIN_DARK)
    cv.outline_mask(body | pd, OUT)
    # the rolled rim round the dark mouth
    rim = cv.ellipse(tx, ty, rt, ry, BIN_BODY)
    cv.fill_mask(rim & (X + 0.5 > tx + 2), BIN_SHADE)
    cv.outline_mask(rim, OUT)
    cv.ellipse(tx, ty + 0.3, rt - 1.2, ry - 0.6, 'dusk0')
    # the lid resting tipped up on what is inside: a crumpled ball of paper pushes up under its
    # raised right edge
    lid_pts = _tilted_ellipse(tx - 0.5, ty - 3.2, rt - 0.3, 1.4, -0.38)
    lid = cv.poly(lid_pts, BIN_BODY)
    lx = X + 0.5 - (tx - 0.5)
    ly = Y + 0.5 - (ty - 3.2) + lx * 0.4
    cv.fill_mask(lid & (ly > 0.5), BIN_SHADE)
    cv.outline_mask(lid, OUT)
    cv.px(tx - 3, ty - 2.6, BIN_SHINE)
    cv.px(tx - 2, ty - 3.0, BIN_SHINE)
    cv.px(tx - 0.5, ty - 5.4, OUT)                      # the lid's little grip
    _paper_ball(cv, tx + 2.2, ty - 1.6, big=True)


NOODLE_CUP = [".oooooo.",
              "okkkkkko",
              "ocwwwwco",
              ".orrrro.",
              ".ocwwco.",
              "..oooo.."]


def _noodle_cup(cv, x, y):
    """An empty noodle cup standing on the boards, (x, y) its top-left corner: the rim round
    its dark open top, the white paper side narrowing to the foot, lit on the left, and a red
    band round it."""
    legend = {'o': OUT, 'k': 'dusk0', 'c': 'cream', 'w': 'frost3', 'r': 'red2'}
    for r, row in enumerate(NOODLE_CUP):
        for q, ch in enumerate(row):
            if ch in legend:
                cv.px(int(round(x)) + q, int(round(y)) + r, legend[ch])


def _wrapper(cv, x, y, c1, c2):
    """A flat sweet wrapper on the floor: a little twist of colour, its ends pinched."""
    cv.px(x - 1, y, c2)
    cv.px(x, y, c1)
    cv.px(x + 1, y, c1)
    cv.px(x + 2, y, c2)


def _flat_sheet(cv, x, y):
    """The school letter, crumpled and smoothed out on the boards: a white sheet lying along
    the floor's gx lines, outlined, with its fold across the middle and two lines of print."""
    x, y = int(round(x)), int(round(y))
    m = cv.poly([(x, y), (x + 7, y + 2.33), (x + 7, y + 5.33), (x, y + 3)], 'cream')
    cv.outline_mask(m, OUT)
    for i in range(1, 6):
        if i != 3:
            cv.px(x + i, y + 1 + i // 3, 'dusk3')           # a line of print
    cv.px(x + 3, y + 1, 'dusk4')                           # the fold, across the sheet
    cv.px(x + 3, y + 2, 'dusk4')
    cv.px(x + 4, y + 3, 'dusk4')


def _litter_shadow(cv, x, y, w):
    """The small soft shadow a piece of litter casts on the floor, down and right of it."""
    cv.ellipse(x + 0.8, y + 0.6, w, 1.0, SHADOW)


def draw_bin_fallen(cv, iso, spill):
    """The bin knocked over, lying on its side on the floor along the wall, clear of the wardrobe
    (which stands in front of everything right of the frame's column 11): the tapered can lies
    along the floor's gy lines, seen from the side, its narrow bottom toward the back corner and
    its wide open end turned toward the door on the left, a pale rolled rim round the dark
    inside, the ribs round its body.  What fell out lies flat on the boards below and in front
    of its mouth, fanned out along the floor toward the front of the room (the school letter,
    crumpled and flat, a noodle cup, a cracker wrapper; later the lid rolled off and another
    ball of paper), every piece with its own small shadow."""
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    # the middle of the open end, on the floor a little behind where the upright bin stood
    mx, my = iso.P(BIN_POS[0] + 0.13, BIN_POS[1] + 0.07)
    mx += 1.0                                          # clear of the frame's left edge
    Rm, Rb, wm = 4.3, 3.6, 2.8                         # mouth and bottom radius, mouth half-width
    L = 7.0                                            # from the mouth to the bottom, in pixels
    dx, dy = 1.0, -1.0 / 3.0                           # along the boards (-gy), per pixel of x
    def end(t):
        """The can's cross-section t of the way from the mouth (0) to the bottom (1): an upright
        ellipse, narrow because it is seen nearly edge-on, resting on the floor line."""
        r = Rm + (Rb - Rm) * t
        cx, fy = mx + dx * L * t, my + dy * L * t
        return cx, fy - r, r

    def ell(t, inset=0.0):
        cx, cy, r = end(t)
        return (((X + 0.5 - cx) / (wm - inset)) ** 2 + ((Y + 0.5 - cy) / (r - inset)) ** 2) <= 1.0
    # its shadow along the floor under it
    for k in range(0, 7):
        cx, cy, r = end(k / 6.0)
        cv.fill_mask(cv.ellipse_mask(cx + 0.8, cy + r + 0.2, wm + 1.5, 1.2) & (cv.a[:, :, 3] == 0),
                     SHADOW)
    body = np.zeros((cv.h, cv.w), bool)
    for k in range(0, 23):
        body |= ell(k / 22.0)
    cv.fill_mask(body, BIN_BODY)
    # round metal: a bright stripe along its upper side, the underside in shadow
    top_y = np.full(cv.w, 10 ** 6)
    bot = np.full(cv.w, -1)
    for x in range(cv.w):
        col = np.nonzero(body[:, x])[0]
        if len(col):
            top_y[x], bot[x] = col.min(), col.max()
    r_ = Y - top_y[None, :]
    cv.fill_mask(body & (r_ == 2), BIN_SHINE)
    cv.fill_mask(body & (Y >= bot[None, :] - 2), BIN_SHADE)
    cv.fill_mask(body & (Y >= bot[None, :]), BIN_DARK)
    # the ribs round it: two darker bands across its side, each curving away from the mouth
    for t in (0.4, 0.72):
        cx, cy, r = end(t)
        rib = ell(t) & ~(((X + 0.5 - cx + 1.0) / wm) ** 2 + ((Y + 0.5 - cy) / r) ** 2 <= 1.0)
        cv.fill_mask(body & rib & (X + 0.5 > cx) & (r_ > 2) & (Y < bot[None, :] - 2), BIN_SHADE)
    cv.outline_mask(body, OUT)
    # the open end: the rolled rim, lit along its top and left, round the dark inside
    mouth = ell(0.0)
    inner = ell(0.0, 0.9)
    cx, cy, r = end(0.0)
    cv.fill_mask(mouth, BIN_BODY)
    cv.fill_mask(mouth & ~inner & (Y + 0.5 < cy - 1.5) & (X + 0.5 < cx + 1.0), BIN_SHINE)
    cv.fill_mask(mouth & ~inner & (Y + 0.5 > cy + 2.0), BIN_SHADE)
    cv.fill_mask(inner, 'dusk0')
    cv.fill_mask(inner & (X + 0.5 > cx + 0.3) & (Y + 0.5 > cy - 2.0), 'dusk1')  # the far inside
    cv.outline_mask(mouth, OUT)
    # what fell out, lying flat on the floor in front of and below the mouth and fanning out
    # toward the front of the room along the boards (+gx, down and to the right), each piece
    # on its own shadow; everything stays left of column 11, where the wardrobe does not cover it
    pieces = [('ball', mx - 0.8, my + 2.6), ('cup', mx + 2.2, my + 1.6),
              ('sheet', mx - 1.0, my + 5.4), ('wrapper', mx + 7.2, my + 7.6)]
    if spill >= 4:
        pieces += [('lid', mx + 1.8, my + 9.4), ('ball', mx + 5.6, my + 9.0)]
    for kind, x, y in pieces:
        w = {'sheet': 4.2, 'cup': 3.2, 'wrapper': 2.2, 'ball': 2.0, 'lid': 3.8}[kind]
        cx = x + {'sheet': 2.5, 'cup': 3.0, 'wrapper': 0.5, 'ball': 0.0, 'lid': 0.0}[kind]
        cy = y + {'sheet': 3.0, 'cup': 3.4, 'wrapper': 0.6, 'ball': 1.2, 'lid': 1.2}[kind]
        _litter_shadow(cv, cx, cy, w)
    for kind, x, y in pieces:
        if kind == 'sheet':
            _flat_sheet(cv, x, y)
        elif kind == 'cup':
            _noodle_cup(cv, x, y)
        elif kind == 'wrapper':
            _wrapper(cv, x, y, 'warm2', 'red2')
        elif kind == 'ball':
            _paper_ball(cv, x, y, big=False)
        else:
            # the lid, rolled off to lie flat on the floor further out
            lid = cv.poly(_tilted_ellipse(x, y, 3.4, 1.4, 0.32), BIN_BODY)
            cv.fill_mask(lid & (Y + 0.5 > y + 0.4 + (X + 0.5 - x) * 0.32), BIN_SHADE)
            cv.outline_mask(lid, OUT)
            cv.px(x - 1.5, y - 1.0, BIN_SHINE)
            cv.px(x, y - 0.1, OUT)                    # its little grip


def row_bin(col):
    cv = frame(False)
    if col == 0:
        iso = iso_for(False, *BIN_POS)
        draw_bin_upright(cv, iso, *BIN_POS)
    elif col == 1:
        iso = iso_for(False, BIN_POS[0] + 0.1, BIN_POS[1])
        draw_bin_upright(cv, iso, BIN_POS[0] + 0.1, BIN_POS[1], lean=0.8)
    else:
        iso = iso_for(False, BIN_POS[0] + 1.2, BIN_POS[1])
        draw_bin_fallen(cv, iso, 3 if col == 2 else 4)
    return cv


# ------------------------------------------------------------------------------------------------
# bed (rows 5 and 9)
BED_POS = (0.03, 1.25)
BED = (-0.45, 0.55, 0.2, 2.45)


# Mr Button, the small worn teddy bear (x, y = bottom centre): one round ear; the other torn
# off at its root, where a line of pale stitches crosses his crown, and hanging down the side
# of his head by one thread, all in his own worn brown; one black eye and one dark wooden
# button sewn on for the other; a light muzzle and belly.
DOLL_LEGEND = {'o': OUT, 'B': 'wood4', 'b': 'wood3', 'L': 'skin1', 'd': 'wood2', 'e': OUT,
               'k': 'dusk3', 'K': 'wood1', 'n': OUT, 'M': 'skin1', 'x': 'dusk4', 'w': 'cream'}
DOLL = [
    ".ooo..........",
    "oBLBoooxoxo...",
    "oBLBBBBdBdBo..",
    ".oBBBBBBBBBxo.",
    ".oBeBBBkKBoobo",
    "oBBeBBBKKboBbo",
    "oBBBMMMBBboBdo",
    "oBBMMnMMbbobdo",
    ".obBMMMbbo.oo.",
    "..obbbbbo.....",
    ".oBBLLLBbo....",
    "oBBoLLLobBo...",
    "oBboLLLobBo...",
    ".ooBBoBBBoo...",
    "..oooxooo.....",
]


def draw_doll(cv, x, y):
    x, y = int(x), int(y)
    x0, y0 = x - 5, y - len(DOLL) + 1
    for r, row in enumerate(DOLL):
        for q, ch in enumerate(row):
            if ch in DOLL_LEGEND:
                cv.px(x0 + q, y0 + r, DOLL_LEGEND[ch])


def draw_bed_frame(cv, iso):
    g0, g1, y0, y1 = BED
    floor_shadow(cv, iso, g0, g1, y0, y1)
    iso.box(cv, g0, g1, y0, y1, 0, 4, 'wood2', 'wood2', 'wood1', OUT)
    # the headboard at the back end, drawn before the mattress: one plain board standing up
    # over the pillow, its top edge lit
    iso.box(cv, g0, g1, y0 - 0.12, y0, 0, 21, 'wood4', 'wood3', 'wood2', OUT)
    iso.box(cv, g0 + 0.03, g1 - 0.03, y0 + 0.02, y1 - 0.05, 4, 7, 'cream', 'dusk4', 'dusk3', None)


def draw_pillow(cv, iso, dent=False):
    g0, g1, y0, _ = BED
    iso.box(cv, g0 + 0.12, g1 - 0.12, y0 + 0.1, y0 + 0.62, 7, 9, 'cream', 'dusk4', 'dusk3', OUT)
    if dent:
        p = iso.P((g0 + g1) / 2, y0 + 0.35, 9)
        cv.px(p[0], p[1], 'dusk4')
        cv.px(p[0] + 1, p[1], 'dusk4')


def draw_blanket(cv, iso, from_gy, h=9, pattern=True, turned=False):
    g0, g1, _, y1 = BED
    m = iso.box(cv, g0 - 0.02, g1 + 0.02, from_gy, y1 - 0.02, 4, h, 'frost0', 'night4', 'night3', OUT)
    if pattern:
        Y, X = np.mgrid[0:cv.h, 0:cv.w]
        cv.fill_mask(m & (((X // 3) + (Y // 2)) % 4 == 0) & (np.asarray(cv.a[:, :, :3] == PAL['frost0']).all(axis=2)), 'frost1')
    if turned:
        # the top edge folded back: a cream band of sheet
        iso.box(cv, g0 - 0.02, g1 + 0.02, from_gy - 0.18, from_gy, 4, h + 0.5, 'cream', 'dusk4', 'dusk3', OUT)
    # footboard in front
    iso.box(cv, g0, g1, BED[3], BED[3] + 0.1, 0, 10, 'wood3', 'wood2', 'wood1', OUT)
    return m


# Mr. Button's one place in the bed, in every frame of rows 5 and 9: sitting up on the pillow's
# far corner by the headboard, just beside Haru's head (drawn before him, so never over his
# face), as in the ending's view of the room.
DOLL_SPOT = (0.55, BED[2] + 0.02, 9)


def draw_doll_in_bed(cv, iso):
    draw_doll(cv, *iso.P(*DOLL_SPOT))


def draw_head_on_pillow(cv, hx, hy, eyes):
    """His head lying on the pillow: hair, face, eyes 'shut' or 'open', the mouth unless the
    blanket will cover it."""
    cv.rect(int(hx) - 4, int(hy) - 5, 8, 6, 'skin1')
    cv.rect(int(hx) - 5, int(hy) - 7, 10, 3, 'wood0')
    cv.rect(int(hx) - 5, int(hy) - 4, 2, 3, 'wood0')
    if eyes == 'open':
        cv.px(hx, hy - 2, 'ink')
        cv.px(hx + 2, hy - 2, 'ink')
    elif eyes == 'shut':
        # shut: each eye a short dark line of lashes, so he reads as asleep
        for ex in (hx - 1, hx + 2):
            cv.px(ex, hy - 3, 'wood0')
            cv.px(ex + 1, hy - 3, 'wood0')
    cv.px(hx + 1, hy, 'red2' if eyes == 'open' else 'skin0')
    m = np.zeros((cv.h, cv.w), bool)
    m[int(hy) - 7:int(hy) + 1, int(hx) - 5:int(hx) + 5] = True
    m &= cv.a[:, :, 3] > 0
    cv.outline_mask(m, 'ink')


def draw_sleeper(cv, iso, pose, breath=0):
    """Haru in bed.  pose: asleep, stir, situp, getin."""
    g0, g1, y0, y1 = BED
    hx, hy = iso.P(0.05, y0 + 0.38, 10)
    if pose == 'situp':
        # sitting up against the pillow, the blanket over his legs, still sleepy
        draw_doll_in_bed(cv, iso)
        bx, by = iso.P(0.05, y0 + 0.55, 9)
        x0, top = int(bx) - 7, int(by) - 18
        child._stamp(cv, child.head_rows(True, 'write'), x0, top)
        child._stamp(cv, child.BODY_FRONT['stand'][:6], x0, top + 10)
        draw_blanket(cv, iso, y0 + 0.95, 9, turned=True)
        # his arm round Mr. Button beside him, the small hand on the bear's tummy
        hug = {(x0 + 11, top + 11): 'cream', (x0 + 12, top + 11): 'cream', (x0 + 12, top + 12): 'dusk4',
               (x0 + 13, top + 13): 'skin1', (x0 + 14, top + 13): 'skin1', (x0 + 15, top + 13): 'skin0',
               (x0 + 16, top + 12): 'skin1', (x0 + 16, top + 13): 'skin1', (x0 + 17, top + 13): 'skin0'}
        ring = {(x + dx, y + dy) for (x, y) in hug for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
        for (x, y) in sorted(ring - set(hug)):
            if x > x0 + 11:
                cv.px(x, y, 'ink')
        for (x, y), c in hug.items():
            cv.px(x, y, c)
        return
    if pose == 'getin':
        # sitting on the edge of the bed, about to slide under the blanket
        draw_blanket(cv, iso, y0 + 1.3, 8, turned=True)
        draw_doll_in_bed(cv, iso)
        bx, by = iso.P(0.3, y0 + 1.0, 7)
        x0, top = int(bx) - 7, int(by) - 19
        child._stamp(cv, child.HEAD_FRONT, x0, top)
        child._stamp(cv, child.SIT_FRONT['sit'], x0, top + 11)
        return
    # lying on his back: the pillow plumped up and showing all round his head, the head drawn
    # upright on its own and then laid back onto it, the crown toward the headboard and the
    # face turned up to the ceiling and a little toward the room; the blanket up to his
    # shoulders, lower than the pillow, so the pillow reads under and beside his head
    draw_doll_in_bed(cv, iso)
    iso.box(cv, g0 + 0.06, g1 - 0.06, y0 + 0.06, y0 + 0.72, 7, 11, 'cream', 'dusk4', 'dusk3', OUT)
    hx, hy = iso.P(0.0, y0 + 0.42, 11)
    head = Canvas(cv.w, cv.h)
    asleep = pose != 'stir'
    # asleep, the shut eyes are drawn after the head is laid back: turned with it, their short
    # lines of lashes would shrink to single dark dots and read as open eyes
    draw_head_on_pillow(head, hx, hy + 3, 'none' if asleep else 'open')
    head.a = rotate_pixels(head.a, 55, hx, hy - 1)
    if asleep:
        th = math.radians(55)
        for ex in (hx, hx + 3):
            dx, dy = ex - hx, (hy + 3 - 2.5) - (hy - 1)
            tx = math.cos(th) * dx - math.sin(th) * dy + hx
            ty = math.sin(th) * dx + math.cos(th) * dy + (hy - 1)
            for x in (int(math.floor(tx)) - 1, int(math.floor(tx))):
                head.px(x, int(math.floor(ty)), 'wood0')
    # a dent of shadow in the pillow round him
    hm = head.a[:, :, 3] > 0
    ring = (np.roll(hm, 1, 0) | np.roll(hm, 1, 1)) & ~hm & (cv.a[:, :, 3] > 0)
    cv.fill_mask(ring, 'dusk4')
    cv.blit(head, 0, 0)
    draw_blanket(cv, iso, y0 + 0.8, 8 + breath)
    # the shape of his body under the blanket
    a = iso.P(0.05, y0 + 1.1, 8 + breath)
    b = iso.P(0.05, y1 - 0.3, 8 + breath)
    cv.line(a[0], a[1], b[0], b[1], 'frost1')


def row_bed_doll(col):
    cv = frame(True)
    iso = iso_for(True, *BED_POS)
    draw_bed_frame(cv, iso)
    draw_pillow(cv, iso, dent=(col == 2))
    draw_doll_in_bed(cv, iso)
    if col == 2:
        draw_blanket(cv, iso, BED[2] + 1.25, 8, turned=True)
    else:
        draw_blanket(cv, iso, BED[2] + 0.7, 9)
    return cv


def row_bed_child(col):
    """0 and 1 asleep, breathing (0 is the frame the night ends on, and the one the neighbour
    finds him in), 2 stirring, 3 sitting up, 4 getting in."""
    cv = frame(True)
    iso = iso_for(True, *BED_POS)
    draw_bed_frame(cv, iso)
    draw_pillow(cv, iso)
    # columns 0 and 1 take turns while he sleeps (and the night ends on column 0): both are
    # asleep, eyes shut, the blanket rising and falling with his breath
    pose = {0: 'asleep', 1: 'asleep', 2: 'stir', 3: 'situp', 4: 'getin'}[col]
    draw_sleeper(cv, iso, pose, breath=1 if col == 1 else 0)
    return cv


# ------------------------------------------------------------------------------------------------
# closet (row 6): a tall wardrobe in the front-left part of the room, standing nearly as high as
# the frame allows, with a pair of doors on the face turned to the viewer, a brass handle on
# each at the middle where they meet, and a drawer under them.  Haru opens it from cell (7, 8),
# right of it, and stays in view: the wardrobe keeps clear of that cell on the screen.  The
# right-hand door, on his side and hinged at the corner next to him, swings out and round toward
# him until it stands folded back beside him, its pale inner face to the room and his hand on
# its edge, and the right half shows Mum's coats inside; the left one stays shut.
CLOSET_POS = (6.7, 8.9)
CLOSET_LIFT = 13.0
CLOSET_BOX = (4.45, 5.95, 7.72, 8.3, 33)     # gx from, gx to, gy from, gy to, height


def row_closet(col):
    cv = frame(True)
    iso = iso_for(True, *CLOSET_POS, lift=CLOSET_LIFT)
    g0, g1, y0, y1, H = CLOSET_BOX
    P = iso.P
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    # its contact shadow: dark right under it, spreading out on the floor in front and to the
    # right, away from the lamp behind it
    core = cv.poly_mask([P(g0 - 0.05, y0 - 0.03), P(g1 + 0.08, y0 - 0.03), P(g1 + 0.08, y1 + 0.1),
                         P(g0 - 0.05, y1 + 0.1)])
    cv.fill_mask(core, SHADOW_CORE)
    m = cv.poly_mask([P(g0 - 0.12, y0 - 0.05), P(g1 + 0.3, y0 - 0.05), P(g1 + 0.3, y1 + 0.4),
                      P(g0 - 0.12, y1 + 0.4)])
    cv.fill_mask(m & ~core, SHADOW)
    m2 = cv.poly_mask([P(g0 - 0.2, y0 - 0.08), P(g1 + 0.45, y0 - 0.08), P(g1 + 0.45, y1 + 0.55),
                       P(g0 - 0.2, y1 + 0.55)])
    cv.fill_mask(m2 & ~m & ~core, SHADOW_SOFT)
    # four short turned feet at the corners, the carcass standing on them, a moulded cap
    for (fx, fy) in ((g0 + 0.02, y1 - 0.1), (g1 - 0.1, y1 - 0.1), (g1 - 0.1, y0 + 0.02)):
        iso.box(cv, fx, fx + 0.08, fy, fy + 0.08, 0, 2.5, None, 'wood2', 'wood1', OUT)
    body = iso.box(cv, g0, g1, y0, y1, 2, H, 'wood2', 'wood2', 'wood1', None)
    body |= iso.box(cv, g0 - 0.03, g1 + 0.03, y0 - 0.03, y1 + 0.03, 2, 4, None, 'wood0', 'wood0', None)
    cap = iso.box(cv, g0 - 0.07, g1 + 0.07, y0 - 0.07, y1 + 0.07, H - 1, H + 1,
                  'wood3', 'wood2', 'wood1', None)
    a, b = P(g0 - 0.07, y1 + 0.07, H), P(g1 + 0.07, y1 + 0.07, H)
    cv.line(a[0], a[1], b[0], b[1], 'wood4')
    # the side (toward Haru): one long sunk panel
    iso.wall_gx(cv, g1, y0 + 0.12, y1 - 0.1, 5, H - 4, 'wood0')
    iso.wall_gx(cv, g1, y0 + 0.14, y1 - 0.1, 5, H - 5, 'wood1')
    # the drawer under the doors, its knob in the middle
    dm = (g0 + g1) / 2
    a, b = P(g0 + 0.05, y1, 7.5), P(g1 - 0.05, y1, 7.5)
    cv.line(a[0], a[1], b[0], b[1], 'wood0')
    k = P(dm, y1, 5)
    cv.px(k[0], k[1], 'warm2')
    cv.px(k[0] + 1, k[1], 'warm0')
    cv.outline_mask(body | cap, OUT)
    d0, d1, dh0, dh1 = g0 + 0.06, g1 - 0.06, 9, H - 2

    def door_leaf(a0, a1, knob_at):
        """A shut door on the front face from gx a0 to a1: a tall sunk panel, its handle."""
        iso.wall_gy(cv, a0, a1, y1, dh0, dh1, 'wood3')
        iso.wall_gy(cv, a0 + 0.1, a1 - 0.1, y1, dh0 + 2, dh1 - 2, 'wood1')
        iso.wall_gy(cv, a0 + 0.14, a1 - 0.1, y1, dh0 + 2, dh1 - 3, 'wood2')
        a, b = P(a0, y1, dh1), P(a1, y1, dh1)
        cv.line(a[0], a[1], b[0], b[1], 'wood4')
        for hh in (19, 20, 21, 22):
            p = P(knob_at, y1, hh)
            cv.px(p[0], p[1], 'warm2' if hh < 22 else 'warm3')

    def seam():
        a, b = P(dm, y1, dh0), P(dm, y1, dh1)
        cv.line(a[0], a[1], b[0], b[1], 'ink')

    door_leaf(dm + 0.01, d1, dm + 0.1)
    if col == 0:
        door_leaf(d0, dm - 0.01, dm - 0.1)
        seam()
        return cv
    # open: the dark inside of the left half with Mum's coats on their hangers
    inside = iso.wall_gy(cv, d0, dm, y1, dh0, dh1, 'ink')
    seam()
    rail, rail2 = P(d0, y1, dh1 - 2), P(dm, y1, dh1 - 2)
    cv.line(rail[0], rail[1], rail2[0], rail2[1], 'dusk2')
    span = dm - d0
    coats = [(d0 + 0.04, d0 + span * 0.36, 'dusk3', 'dusk2', 4),
             (d0 + span * 0.36, d0 + span * 0.68, 'red1', 'red0', 2),
             (d0 + span * 0.68, dm - 0.05, 'moss1', 'moss0', 0)]
    for (a0, a1, c, cd, short) in coats:
        # each coat on its hanger: the hook over the rail, the shoulders sloping down from it,
        # the sleeves hanging as darker bands down both sides, a pale collar at the neck
        m = iso.wall_gy(cv, a0, a1, y1, dh0 + 4 + short, dh1 - 4, c) & inside
        cols_ = np.nonzero(m.any(axis=0))[0]
        if len(cols_):
            l, r = cols_.min(), cols_.max()
            top = {x: np.nonzero(m[:, x])[0].min() for x in cols_}
            for x in (l, r):
                cv.a[top[x], x, :3] = PAL['ink']          # the sloping shoulders
                cv.a[top[x], x, 3] = 255
            cv.fill_mask(m & ((X == l) | (X == r)) & (Y > min(top.values()) + 1), cd)
            mid = (l + r) // 2
            cv.px(mid, top[mid], 'cream' if c != 'dusk3' else 'dusk4')
            cv.px(mid, top[mid] - 1, 'dusk4')          # the hanger's hook
    # the left-hand door, hinged at the wardrobe's left corner, swings out toward the viewer:
    # first just ajar, its outer face turned a little, then standing out into the room at an
    # angle and at last square to the front, its pale inner face turned to the room and its
    # thick free edge toward the viewer
    ang = math.radians({1: 32, 2: 62, 3: 92}[col])
    L = dm - d0
    ex, ey = d0 + L * math.cos(ang), y1 + L * math.sin(ang)

    def along(f, h):
        return (d0 + (ex - d0) * f, y1 + (ey - y1) * f, h)
    inner_side = col >= 2
    # the door's shadow on the floor under it, a soft wedge out from the hinge
    far = along(1, 0)
    sh = cv.poly_mask([P(d0, y1), P(far[0], far[1]), P(far[0] + 0.2, far[1] + 0.12),
                       P(d0 + 0.2, y1 + 0.12)])
    cv.fill_mask(sh & (cv.a[:, :, 3] == 0), SHADOW)
    leaf = iso.quad(cv, [along(0, dh0), along(1, dh0), along(1, dh1), along(0, dh1)],
                    'wood3' if inner_side else 'wood2')
    panel = iso.quad(Canvas(cv.w, cv.h), [along(0.18, dh0 + 2), along(0.8, dh0 + 2),
                                         along(0.8, dh1 - 2), along(0.18, dh1 - 2)], 'wood4')
    cv.fill_mask(panel & leaf, 'wood4' if inner_side else 'wood1')
    # the lit top edge of the leaf
    a, b = P(*along(0, dh1)[:2], dh1), P(*along(1, dh1)[:2], dh1)
    cv.line(a[0], a[1], b[0], b[1], 'wood4')
    cv.outline_mask(leaf, OUT)
    if inner_side:
        # the free edge, the door's thickness, a dark strip just left of the leaf
        ys, xs = np.nonzero(leaf)
        for y in range(ys.min(), ys.max() + 1):
            row = xs[ys == y]
            if len(row):
                x = row.min() - 1
                if x >= 0 and cv.a[y, x, 3] == 255 and not leaf[y, x]:
                    cv.px(x, y, 'wood1')
    else:
        for hh in (19, 20, 21):
            k = P(*along(0.88, hh)[:2], hh)
            cv.px(k[0], k[1], 'warm2')
    return cv


# ------------------------------------------------------------------------------------------------
# backpack (row 8): Haru's school backpack standing on the floor, hand-placed pixels: a carry
# handle, a rounded flap with a gold buckle, a zipped front pocket with a felt-lantern charm, a
# shoulder strap down its right side; opened, the flap lifts off and falls forward over its
# front, the bag slumps, the red lining shows in its gaping mouth and the homework notebook
# comes out and ends up lying open on the floor beside it.
PACK_POS = (7.6, 7.0)
PACK_LEGEND = {'o': OUT, 'F': 'night4', 'f': 'night3', 'B': 'night3', 'b': 'night2', 'd': 'night2',
               'P': 'frost0', 'p': 'night4', 'c': 'warm2', 'G': 'warm2', 'S': 'dusk3', 's': 'dusk2',
               'h': 'dusk3', 'r': 'red0', 'R': 'red1', 'w': 'cream', 'W': 'dusk4', 'k': 'warm1',
               'K': 'red1', 'n': 'night3'}
PACK_BODY = [
    "oBBoooooooBoSo",
    "oBoPPPPPPoBoSo",
    "oBoPpPPcPoBosk",
    "oBoPPPPPPoBoSK",
    "oBBoooooooBoso",
    "oBBBBBBBBBBodo",
    ".oooooooooooo.",
]
PACK_TOPS = {
    # shut: the handle, the flap down over the front, its buckle
    0: ["....................",
        "....................",
        "....................",
        "....................",
        ".....ooo......",
        "....ohhho.....",
        "..ooooooooo...",
        ".oFFFFFFFFFoo.",
        "oFFFFFFFFFFodo",
        "oFFFFFFFFFFoSo",
        "ofFFFFGFFFfoSo",
        "offFFFGFFffodo",
        "obbbbbbbbbbodo"],
    # the buckle undone, the flap lifting
    1: ["....................",
        "....................",
        "....................",
        "..ooooooooo...",
        ".oFFFFFFFFFo..",
        ".oFFFFFFFFFo..",
        ".ofFFFGFFFfo..",
        "..obbbbbbbo...",
        ".orrrrrrrrroo.",
        "oBrrrrrrrrBodo",
        "oBBBBBBBBBBoSo",
        "oBBBBBBBBBBoSo",
        "oBBBBBBBBBBodo"],
}
# opened, once the notebook is out: the bag slumped on the floor, its mouth gaping on the red
# lining with a paper still sticking up, the flap undone and hanging forward loose over its
# front, the buckle dangling off its lower edge
PACK_OPEN = [
    ".....oooo.....",
    "...oowwWooo...",
    "..orrwWwrrroo.",
    ".oRrrrrrrrrRodo",
    "oooooooooooooSo",
    "oFFFFFFFFFFFoSo",
    "oFFFFFFFFFFFoSo",
    "ofFFFFFFFFFfoSo",
    ".offFFFFFffoBSo",
    "oBooofGfoooBBdo",
    "oBBoPPoGoPPoBSo",
    "oBBoPPPPPPcoBSo",
    "oBBBooooooooBdo",
    ".ooooooooooooo.",
]
# the flap just thrown forward, the mouth still empty, and the notebook being pulled up out of it
PACK_OPENING = {
    2: ["...........",
        "...........",
        "...oooooooo....",
        "..orrrrrrrroo..",
        ".oRrrrrrrrrRodo"] + PACK_OPEN[4:],
    3: ["....ooooo......",
        "...owwwwwo.....",
        "...owwKwwoo....",
        "..orwWWWwrroo..",
        ".oRrwwwwwrrRodo"] + PACK_OPEN[4:],
}
# the homework lying open on the floor beside it, on the side away from Haru and from the
# floor's front edges (toward the back of the room): an exercise book, its two pages ruled in
# pale blue across, the red cover showing round them and in its thickness under the front edge,
# the spine's fold down the middle; its top edge runs with the grid.  Behind it the pencil, lying
# the same way, its point toward the bag.
HOMEWORK_AT = (20, 32)
PENCIL_AT = (22, 26)


def draw_homework(cv, x0, y0):
    W, PH = 9, 4
    body = np.zeros((cv.h, cv.w), bool)

    def top(x):
        return y0 - (x + 1) // 3

    # an exercise book lying open: the pages' pale edge all round, the red cover showing only
    # as a strip under them, so it reads as paper rather than a red box
    for x in range(-1, W + 1):
        t = top(max(0, min(W - 1, x)))
        for y in range(t - 1, t + PH + 1):
            cv.px(x0 + x, y, 'frost3' if y < t + PH else 'red1')
            if 0 <= x0 + x < cv.w:
                body[y, x0 + x] = True
        cv.px(x0 + x, t + PH + 1, 'red0')
        if 0 <= x0 + x < cv.w:
            body[t + PH + 1, x0 + x] = True
    for x in range(W):
        t = top(x)
        for r in range(PH):
            ruled = r in (1, 3)
            c = 'frost1' if ruled else 'cream'
            if x in (3, 5):
                c = 'dusk4' if ruled else 'frost3'
            elif x == 4:
                c = 'dusk3'
            cv.px(x0 + x, t + r, c)
    cv.outline_mask(body, OUT)


def draw_pencil(cv, x0, y0, n=9, along_gx=False):
    """The graphite point (at x0), the bare wood, the yellow painted body (light on top, darker
    below), the metal band and the pink rubber; it runs up to the right (along gy) or down to
    the right (along gx)."""
    m = np.zeros((cv.h, cv.w), bool)
    for i in range(n):
        x, y = x0 + i, (y0 + i // 3) if along_gx else (y0 - (i + 1) // 3)
        if i == 0:
            cv.px(x, y + 1, OUT)
            m[y + 1, x] = True
            continue
        top, bot = {1: ('wood4', 'wood4'), n - 2: ('frost3', 'dusk3'),
                    n - 1: ('rose2', 'rose1')}.get(i, ('warm2', 'warm0'))
        cv.px(x, y, top)
        cv.px(x, y + 1, bot)
        m[y, x] = m[y + 1, x] = True
    cv.outline_mask(m, OUT)


def stamp(cv, rows, x0, y0, legend):
    for r, row in enumerate(rows):
        for q, ch in enumerate(row):
            if ch in legend:
                cv.px(x0 + q, y0 + r, legend[ch])


def row_pack(col):
    cv = frame(False)
    iso = iso_for(False, *PACK_POS)
    floor_shadow(cv, iso, 7.3, 7.95, 6.72, 7.22, 0.1)
    if col in PACK_OPENING:
        # the bag slumps a little to the left as the notebook is pulled out of it
        rows = PACK_OPENING[col]
        stamp(cv, rows, 16 - 8, 38 - len(rows), PACK_LEGEND)
        return cv
    if col == 4:
        # the notebook and the pencil lie behind the bag's right side, so the bag is drawn last
        draw_pencil(cv, *PENCIL_AT, n=8)
        # the book's near corner runs on under the bag: keep it from peeking out below the bag
        book = Canvas(cv.w, cv.h)
        draw_homework(book, *HOMEWORK_AT)
        book.a[37:, :HOMEWORK_AT[0] + 2] = 0
        cv.blit(book, 0, 0)
        stamp(cv, PACK_OPEN, 16 - 9, 38 - len(PACK_OPEN), PACK_LEGEND)
        return cv
    rows = PACK_TOPS[col] + PACK_BODY
    x0, y0 = 16 - 7, 38 - len(rows)
    stamp(cv, rows, x0, y0, PACK_LEGEND)
    return cv


ROWS = {
    0: (True, row_radio, [0, 1, 6]),
    1: (True, row_diary, [0, 1, 2, 3, 4, 5, 6]),
    2: (True, row_shelf, [0, 1, 2, 3]),
    3: (False, row_mirror, [0, 1, 2, 3, 4]),
    4: (False, row_bin, [0, 1, 2, 3]),
    5: (True, row_bed_doll, [0, 1, 2]),
    6: (True, row_closet, [0, 1, 2, 3]),
    7: (True, row_radio_child, [0, 1, 2, 3, 4]),
    8: (False, row_pack, [0, 1, 2, 3, 4]),
    9: (True, row_bed_child, [0, 1, 2, 3, 4]),
}


def drop_lone_shadow(cv):
    """Clear the shadow pixels that poke out alone past a thing's outline (at the corners where
    its shadow reaches beyond it): on the floor they read as stray dark specks."""
    sh = (cv.a[:, :, 3] > 0) & (cv.a[:, :, 3] < 255)
    p = np.pad(sh, 1)
    n = sum(p[1 + dy:1 + dy + cv.h, 1 + dx:1 + dx + cv.w].astype(int)
            for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dy or dx)
    cv.a[sh & (n < 2)] = 0


def generate():
    sheet = Canvas(SHEET_W, SHEET_H)
    for r, (wide, fn, cols) in ROWS.items():
        fw = 66 if wide else 33
        for c in cols:
            f = fn(c)
            drop_lone_shadow(f)
            # nothing may spill into the never-drawn last row / column of a frame
            f.a[72:, :] = 0
            if not wide:
                f.a[:, 32:] = 0
            sheet.blit(f, c * fw, r * 73)
    return sheet
