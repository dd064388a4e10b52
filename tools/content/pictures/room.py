"""EngAssets/room.png: the child's room (the room scene places it and puts the floor grid on it).

Geometry.  The picture is 240 x 152 and is drawn at scale s centred at
(cx, cy + int(0.62 cy) - int(0.258 s 152) - 1): its top-left corner lands at window
(0, 40 s) for s = 3 and s = 2 alike, so picture pixels coincide with the sprites' snapped pixel
grid.  With `gridToScreen` (tile 11 s, origin offset int(0.62 cy), constant 0.33333333333333)
the centre of floor cell (gx, gy) falls on the picture at
    x = 120 + 11 (gx - gy),   y = 86 + (11 / 3) (gx + gy)          (s = 3)
    x = 120 + 11 (gx - gy),   y = 87.5 + 3.5 (gx + gy)             (s = 2, axis y rounds to 7)
so the 9 x 9 floor (cells -0.5 .. 8.5 on both axes) is the diamond with corners (120, 82.33),
(219, 115.33), (120, 148.33), (21, 115.33); at s = 2 every cell lies inside that diamond (at most
1.5 picture pixels nearer its middle).  The back walls stand on the two upper edges: the left
wall in the plane gx = -0.5, the right wall in the plane gy = -0.5.

Things fixed by the scenes and placed here: the window above the bed (left wall), the door on
the right wall where the pushed shelf ends (x 5.9 -> 3.41) and where the neighbour appears
(cell (3, 1)), the hall door in the left wall in front of cell (1, 7) where Haru kneels to listen
on the last day, the December calendar on the right wall above the radio, hung clear of its
handle with the lower half of its page inside the calendar hit area (picture x 196-210,
y 85-99), the warm pool of the desk lamp around the diary's desk.
"""
import numpy as np
from .common import (Canvas, Iso, C, PAL, LUT_WARM, LUT_COLD, LUT_DARK, KX, KY, FONT3,
                     draw_text, dither_mix, rng)

W, H = 240, 152
ISO = Iso(120.0, 86.0)
WALL_H = 64.0      # as high as the text box above the room allows
T = 0.42            # wall thickness in cells
SLAB = KY           # floor slab thickness in pixels

LAMP = (5.45, 3.4, 19.0)   # the desk lamp's bulb (grid x, y, height)
WINDOW = (1.05, 3.55, 19.0, 47.0)   # left wall: gy from, gy to, h from, h to
DOOR = (2.3, 3.9, 0.0, 37.0)      # right wall: gx from, gx to, h from, h to
HALL_DOOR = (6.35, 7.7, 0.0, 36.0)  # left wall: gy from, gy to, h from, h to


def floor_coords():
    Y, X = np.mgrid[0:H, 0:W]
    xc, yc = X + 0.5, Y + 0.5
    u = (xc - 120.0) / KX
    v = (yc - 86.0) / KY
    return (u + v) / 2.0, (v - u) / 2.0


def left_wall_coords():
    Y, X = np.mgrid[0:H, 0:W]
    xc, yc = X + 0.5, Y + 0.5
    gy = (120.0 - xc) / KX - 0.5
    h = 86.0 + KY * (-0.5 + gy) - yc
    return gy, h


def right_wall_coords():
    Y, X = np.mgrid[0:H, 0:W]
    xc, yc = X + 0.5, Y + 0.5
    gx = (xc - 120.0) / KX - 0.5
    h = 86.0 + KY * (gx - 0.5) - yc
    return gx, h


def lamp_amount(gx, gy, h, radius=4.3, strength=3.2):
    d = np.sqrt((gx - LAMP[0]) ** 2 + (gy - LAMP[1]) ** 2 + ((h - LAMP[2]) / 14.0) ** 2)
    t = np.clip(1.0 - d / radius, 0, 1)
    return strength * t ** 1.6


def draw_floor(cv):
    P = ISO.P
    gx, gy = floor_coords()
    floor = cv.poly([P(-0.5, -0.5), P(8.5, -0.5), P(8.5, 8.5), P(-0.5, 8.5)], 'wood2')
    # slab (front faces of the floor)
    ISO.wall_gy(cv, -0.5, 8.5, 8.5, -SLAB, 0, 'wood1')
    ISO.wall_gx(cv, 8.5, -0.5, 8.5, -SLAB, 0, 'wood0')
    r = rng(11)
    # boards run along gx, one board per cell row; butt joints staggered
    board = np.floor(gy + 0.5).astype(int)
    joints = {}
    for b in range(-1, 10):
        off = r.randint(0, 3)
        joints[b] = [off + 0.5 + 3 * k for k in range(-1, 4)] + [off + 2.0 + 3 * k for k in range(-1, 4)]
        joints[b] = sorted(set(j for j in joints[b] if -0.5 < j < 8.5))[::2]
    # plank tint: alternate rows slightly
    for b in range(0, 9):
        m = floor & (board == b)
        if b % 2 == 1:
            cv.fill_mask(m & (((gx * 7 + b * 3).astype(int) % 5) != 0), 'wood2')
        # grain streaks along the board
        seg = np.floor((gx + 0.37 * b) * 2.3).astype(int)
        lane = np.abs(gy - b + 0.18 * ((b % 3) - 1)) < 0.07
        cv.fill_mask(m & lane & ((seg % 3) == 0), 'wood1')
    # seams between boards: the lines gy = k + 0.5 (3:1 pixel steps)
    Y, X = np.mgrid[0:H, 0:W]
    xc = X + 0.5
    for k in range(-1, 9):
        c = k + 0.5
        yline = np.floor(86.0 + (xc - 120.0) / 3.0 + 2 * KY * c)
        m = floor & (Y == yline) & (gx > -0.5) & (gx < 8.5)
        cv.fill_mask(m, 'wood0')
    # butt joints: short segments along gx = const within one board
    for b in range(0, 9):
        for j in joints[b]:
            yline = np.floor(86.0 + 2 * KY * j - (xc - 120.0) / 3.0)
            m = floor & (Y == yline) & (board == b) & (np.abs(gy - b) < 0.42)
            cv.fill_mask(m, 'wood1')
    # highlight: the upper edge pixels of each board catch a little light
    for k in range(0, 9):
        c = k - 0.5
        yline = np.floor(86.0 + (xc - 120.0) / 3.0 + 2 * KY * c) + 1
        m = floor & (Y == yline) & (((X // 3) % 4) == 1)
        cv.fill_mask(m, 'wood3')
    return floor, gx, gy


def draw_rug(cv):
    """A worn rectangular rug under the low table."""
    gx0, gx1, gy0, gy1 = 3.75, 6.75, 2.55, 5.2
    m = ISO.floor_quad(cv, gx0, gx1, gy0, gy1, 'red0')
    inner = ISO.floor_quad(Canvas(W, H), gx0 + 0.28, gx1 - 0.28, gy0 + 0.22, gy1 - 0.22, 'red1')
    gx, gy = floor_coords()
    cv.fill_mask(inner, 'red1')
    # a quiet pattern: diamonds along the middle
    mid = inner & (np.abs(((gx - gx0) * 2.0) % 1.0 - 0.5) + np.abs(gy - (gy0 + gy1) / 2) * 2.2 < 0.28)
    cv.fill_mask(mid, 'red2')
    band = inner & (np.abs(gy - (gy0 + 0.5)) < 0.06)
    band |= inner & (np.abs(gy - (gy1 - 0.5)) < 0.06)
    cv.fill_mask(band, 'red0')
    # fringe on the short ends
    Y, X = np.mgrid[0:H, 0:W]
    for gxe in (gx0, gx1):
        for k in range(0, 14):
            t = gy0 + 0.12 + k * (gy1 - gy0 - 0.24) / 13
            x, y = ISO.P(gxe + (0.12 if gxe == gx1 else -0.12), t)
            cv.px(x, y, 'dusk3')
    return m


def draw_walls(cv):
    P = ISO.P
    # left wall (plane gx = -0.5), right wall (plane gy = -0.5)
    lw = ISO.wall_gx(cv, -0.5, -0.5, 8.5, 0, WALL_H, 'dusk2')
    rw = ISO.wall_gy(cv, -0.5, 8.5, -0.5, 0, WALL_H, 'dusk1')
    lgy, lh = left_wall_coords()
    rgx, rh = right_wall_coords()
    Y, X = np.mgrid[0:H, 0:W]
    # wallpaper: thin vertical stripes with small dots between
    stripe_l = lw & ((X % 11) == 4) & (lh > 5)
    cv.fill_mask(stripe_l, 'dusk1')
    dots_l = lw & ((X % 11) == 9) & (((Y + (X // 11)) % 6) == 0) & (lh > 6) & (lh < 50)
    cv.fill_mask(dots_l, 'dusk1')
    stripe_r = rw & ((X % 11) == 6) & (rh > 5)
    cv.fill_mask(stripe_r, 'dusk0')
    dots_r = rw & ((X % 11) == 1) & (((Y + (X // 11)) % 6) == 3) & (rh > 6) & (rh < 50)
    cv.fill_mask(dots_r, 'dusk0')
    # picture rail at h 51
    cv.fill_mask(lw & (np.abs(lh - 51.5) < 0.5), 'dusk3')
    cv.fill_mask(lw & (np.abs(lh - 50.5) < 0.5), 'dusk1')
    cv.fill_mask(rw & (np.abs(rh - 51.5) < 0.5), 'dusk2')
    cv.fill_mask(rw & (np.abs(rh - 50.5) < 0.5), 'dusk0')
    # above the rail: plain, darker
    cv.fill_mask(lw & (lh > 52), 'dusk1')
    cv.fill_mask(rw & (rh > 52), 'dusk0')
    # skirting boards
    cv.fill_mask(lw & (lh < 3.2), 'wood2')
    cv.fill_mask(lw & (lh >= 3.2) & (lh < 4.2), 'wood3')
    cv.fill_mask(rw & (rh < 3.2), 'wood1')
    cv.fill_mask(rw & (rh >= 3.2) & (rh < 4.2), 'wood2')
    # the corner line
    cv.fill_mask((lw | rw) & (X == 119) & (Y < 83), 'dusk0')
    return lw, rw, lgy, lh, rgx, rh


def draw_wall_tops(cv):
    P = ISO.P
    # top caps (thin) and the cut ends of the walls
    cv.poly([P(-0.5 - T, -0.5 - T, WALL_H), P(-0.5, -0.5 - T, WALL_H), P(-0.5, 8.5, WALL_H),
             P(-0.5 - T, 8.5, WALL_H)], 'dusk3')
    cv.poly([P(-0.5 - T, -0.5 - T, WALL_H), P(8.5, -0.5 - T, WALL_H), P(8.5, -0.5, WALL_H),
             P(-0.5, -0.5, WALL_H)], 'dusk3')
    ISO.wall_gy(cv, -0.5 - T, -0.5, 8.5, -SLAB, WALL_H, 'dusk0')
    ISO.wall_gx(cv, 8.5, -0.5 - T, -0.5, -SLAB, WALL_H, 'night1')
    # the edges of the ends catch a line of light
    x0, y0 = P(-0.5, 8.5, WALL_H)
    x1, y1 = P(-0.5, 8.5, -SLAB)
    cv.line(x0 - 1, y0, x1 - 1, y1 - 1, 'dusk1')
    x0, y0 = P(8.5, -0.5, WALL_H)
    x1, y1 = P(8.5, -0.5, -SLAB)
    cv.line(x0, y0, x1, y1 - 1, 'dusk0')


def draw_window(cv):
    """Window in the left wall above the bed: snowy night, the block of flats opposite."""
    gy0, gy1, h0, h1 = WINDOW
    P = ISO.P
    w = Iso(ISO.ox, ISO.oy)
    # outer frame (architrave)
    w.wall_gx(cv, -0.5, gy0 - 0.22, gy1 + 0.22, h0 - 2, h1 + 2, 'dusk4')
    glass = w.wall_gx(cv, -0.5, gy0, gy1, h0, h1, 'night1')
    lgy, lh = left_wall_coords()
    # sky: darker at the top, a little lighter toward the horizon
    t = np.clip((h1 - lh) / (h1 - h0), 0, 1)
    dither_mix(cv, glass, 'night1', 'night2', t * 1.1 - 0.1)
    # block of flats opposite: a dark shape with a few windows, one lit warm
    bld = glass & (lh < h0 + 11) & (lgy > gy0 + 0.25) & (lgy < gy1 - 0.55)
    cv.fill_mask(bld, 'dusk0')
    roof = glass & (np.abs(lh - (h0 + 11)) < 0.6) & (lgy > gy0 + 0.25) & (lgy < gy1 - 0.55)
    cv.fill_mask(roof, 'dusk1')
    Y, X = np.mgrid[0:H, 0:W]
    wins = bld & ((X % 3) == 0) & ((np.floor(lh) % 4) == 1) & (lh < h0 + 9)
    cv.fill_mask(wins, 'night2')
    # one lit window (someone awake)
    lit = wins & (np.abs(lgy - (gy0 + 1.2)) < 0.14) & (np.abs(lh - (h0 + 5.5)) < 1)
    cv.fill_mask(lit, 'warm1')
    # the streetlamp outside: a post, a warm head and its glow; snow glows near it
    mx, my = P(-0.5, gy0 + 0.6, h1 - 6)
    post = glass & (np.abs(X + 0.5 - (mx + 0.5)) < 0.6) & (Y + 0.5 > my + 1)
    cv.fill_mask(post, 'night3')
    # the halo: the light itself, brightest round the head and thinning out into the night as
    # a scatter of warm pixels, never darker than the sky it lies on
    dist = np.sqrt(((X + 0.5 - mx) / 8.0) ** 2 + ((Y + 0.5 - my) / 7.0) ** 2)
    halo = glass & (dist < 1) & ~post
    dither_mix(cv, halo & (dist >= 0.62), 'night2', 'warm0', np.clip((1 - dist) * 1.6, 0, 1))
    dither_mix(cv, halo & (dist >= 0.3) & (dist < 0.62), 'warm0', 'warm1', (0.62 - dist) * 3.2)
    cv.fill_mask(halo & (dist < 0.3), 'warm2')
    head = glass & (np.abs(X + 0.5 - mx) < 1.6) & (np.abs(Y + 0.5 - my) < 0.9)
    cv.fill_mask(head, 'warm3')
    cv.fill_mask(glass & (np.abs(X + 0.5 - mx) < 1.6) & (np.abs(Y + 0.5 - (my - 1)) < 0.5), 'night3')
    # snow flakes (fixed, sparse); the ones near the lamp are lit like little lanterns
    r = rng(7)
    ys, xs = np.nonzero(glass & ~head & ~post)
    for i in r.choice(len(xs), size=len(xs) // 13, replace=False):
        near = dist[ys[i], xs[i]] < 1.3
        cv.a[ys[i], xs[i], :3] = PAL['warm2'] if near else (PAL['frost2'] if (i % 3) else PAL['frost3'])
    # snow on the sill outside: lower 2 rows light
    cv.fill_mask(glass & (lh < h0 + 1.2), 'frost2')
    # mullions
    cv.fill_mask(glass & (np.abs(lgy - (gy0 + gy1) / 2) < 0.06), 'dusk3')
    cv.fill_mask(glass & (np.abs(lh - (h0 + h1) / 2 - 2) < 0.5), 'dusk3')
    # frame shading: inner left edge dark
    cv.fill_mask(glass & (lgy < gy0 + 0.09), 'dusk2')
    # sill (a thin box sticking out of the wall)
    w.box(cv, -0.5, -0.1, gy0 - 0.3, gy1 + 0.3, h0 - 3, h0 - 1, 'cream', 'dusk3', 'dusk4')
    # curtains hanging on both sides, gathered
    for (a, b) in ((gy0 - 0.55, gy0 - 0.05), (gy1 + 0.05, gy1 + 0.55)):
        cm = w.wall_gx(cv, -0.45, a, b, h0 - 6, h1 + 4, 'moss1')
        folds = cm & (((X + (1 if a > gy0 else 0)) % 3) == 0)
        cv.fill_mask(folds, 'moss0')
        hl = cm & (((X + (1 if a > gy0 else 0)) % 3) == 1) & (Y % 5 != 0)
        cv.fill_mask(hl, 'moss2')
    # curtain rod
    x0, y0 = P(-0.45, gy0 - 0.7, h1 + 5)
    x1, y1 = P(-0.45, gy1 + 0.7, h1 + 5)
    cv.line(x0, y0, x1, y1, 'wood3')
    cv.line(x0, y0 + 1, x1, y1 + 1, 'wood1')
    return glass


def draw_door(cv):
    gx0, gx1, h0, h1 = DOOR
    w = ISO
    Y, X = np.mgrid[0:H, 0:W]
    rgx, rh = right_wall_coords()
    # architrave
    w.wall_gy(cv, gx0 - 0.25, gx1 + 0.25, -0.5, 0, h1 + 2, 'dusk3')
    door = w.wall_gy(cv, gx0, gx1, -0.5, h0, h1, 'wood2')
    # panels
    for (a, b) in ((h0 + 4, h0 + 15), (h0 + 19, h1 - 4)):
        pm = door & (rgx > gx0 + 0.22) & (rgx < gx1 - 0.22) & (rh > a) & (rh < b)
        cv.fill_mask(pm, 'wood1')
        cv.fill_mask(pm & (rh > b - 1), 'wood0')
        cv.fill_mask(pm & (rgx > gx1 - 0.3), 'wood3')
    # the edge of the door against the frame
    cv.fill_mask(door & (rgx < gx0 + 0.1), 'wood1')
    # the dark gap under the door
    cv.fill_mask(door & (rh < 1.0), 'ink')
    # knob
    x, y = w.P(gx1 - 0.28, -0.5, 17)
    cv.px(x, y, 'warm2')
    cv.px(x - 1, y, 'warm0')
    cv.px(x, y + 1, 'wood0')
    return door


def draw_hall_door(cv):
    """The door to the hall and the flat's front door, in the left wall near the front: where Haru
    listens for Mum on the last day."""
    gy0, gy1, h0, h1 = HALL_DOOR
    w = ISO
    lgy, lh = left_wall_coords()
    w.wall_gx(cv, -0.5, gy0 - 0.25, gy1 + 0.25, 0, h1 + 2, 'dusk4')
    door = w.wall_gx(cv, -0.5, gy0, gy1, h0, h1, 'wood3')
    for (a, b) in ((h0 + 4, h0 + 15), (h0 + 19, h1 - 4)):
        pm = door & (lgy > gy0 + 0.22) & (lgy < gy1 - 0.22) & (lh > a) & (lh < b)
        cv.fill_mask(pm, 'wood2')
        cv.fill_mask(pm & (lh > b - 1), 'wood1')
        cv.fill_mask(pm & (lgy < gy0 + 0.3), 'wood4')
    cv.fill_mask(door & (lgy > gy1 - 0.1), 'wood2')
    # the thin line of light from the hall under the door
    cv.fill_mask(door & (lh < 1.0), 'warm0')
    x, y = w.P(-0.5, gy0 + 0.28, 17)
    cv.px(x, y, 'warm2')
    cv.px(x + 1, y, 'warm0')
    cv.px(x, y + 1, 'wood0')
    return door


def draw_calendar(cv):
    """The small December calendar hung on the right wall above the radio, clear of its handle:
    a loop of string from a nail down to the two white rings of its binding, a soft shadow on
    the wall below and right of the page, a red band across its top for the month, and under it
    the white page of days, two rows of big boxes ruled along the wall, the first days struck
    off in red, the rest still blank; its lower right corner curls up off the wall."""
    w = ISO
    gx0, gx1, h0, h1 = 6.6, 7.75, 19.0, 33.0
    # the soft contact shadow: the wall a step darker just below and right of the page
    sh = w.wall_gy(Canvas(W, H), gx0 + 0.1, gx1 + 0.1, -0.5, h0 - 1, h1 - 1, 'ink')
    paper = w.wall_gy(Canvas(W, H), gx0, gx1, -0.5, h0, h1, 'ink')
    cv.shade(LUT_DARK, 1.0, mask=sh & ~paper, steps=1, sharp=0)
    paper = w.wall_gy(cv, gx0, gx1, -0.5, h0, h1, 'cream')
    Y, X = np.mgrid[0:H, 0:W]
    # Everything on the page is laid out by pixel rows counted down each column from the
    # page's top edge, so its bands step with the wall in whole pixels.
    cols = np.nonzero(paper.any(axis=0))[0]
    xl, xr = cols.min(), cols.max()
    top = np.full(W, 10 ** 6)
    bot = np.full(W, -1)
    for x in cols:
        top[x] = np.nonzero(paper[:, x])[0].min()
        bot[x] = np.nonzero(paper[:, x])[0].max()
    r = Y - top[None, :]
    # the month band: red, lit along its top, darker at its foot
    band = paper & (r <= 3)
    cv.fill_mask(band, 'red1')
    cv.fill_mask(band & (r == 0), 'red2')
    cv.fill_mask(band & (r == 3), 'red0')
    # the days: rows of three big boxes, ruled along the wall (each box stands straight and
    # the next one steps down with the wall); the days gone by struck off, one red stroke
    # each, the rest still blank
    for c in range(3):
        qa = 4 * c + 1
        ref = top[xl + qa + 2]
        for row in range(2):
            y = ref + 5 + 4 * row
            for k in range(-1, 4):
                cv.px(xl + qa + k, y - 1, 'dusk3')
                cv.px(xl + qa + k, y + 3, 'dusk3')
            for k in range(-1, 4):
                if c > 0:
                    cv.px(xl + qa - 1, y + k, 'dusk3')
                if c < 2:
                    cv.px(xl + qa + 3, y + k, 'dusk3')
            if row * 3 + c < 4:
                for u, v in ((0, 2), (1, 1), (2, 0)):
                    cv.px(xl + qa + u, y + v, 'red1')
    # the foot of the page: its lower edge in shadow, and the lower right corner curling up
    # off the wall, the back of the paper showing and its shadow under it
    cv.fill_mask(paper & (Y == bot[None, :]), 'dusk4')
    for dx, dy, c in ((0, 0, None), (0, -1, 'dusk3'), (-1, 0, 'dusk3'), (-1, -1, 'dusk4'),
                      (0, -2, 'dusk4'), (-2, 0, 'dusk4')):
        x, y = xr + dx, bot[xr + dx] + dy
        if c is None:
            cv.a[y, x] = cv.a[y - 3, x + 1]                 # the wall shows behind the lifted tip
        else:
            cv.px(x, y, c)
    # the two white rings of the binding over the band, the string looped up from them to a
    # nail in the wall above the page's middle
    nx = (xl + xr) // 2
    ny = top[nx] - 5
    for rx in (xl + 3, xr - 3):
        ry = top[rx]
        cv.line(rx, ry - 2, nx, ny + 1, 'dusk4')
        for dx, dy, c in ((-1, -1, 'cream'), (0, -2, 'cream'), (1, -1, 'cream'), (0, -1, 'ink'),
                          (0, 0, 'red0')):
            cv.px(rx + dx, ry + dy, c)
    cv.px(nx, ny, 'ink')
    cv.px(nx, ny - 1, 'dusk4')
    return paper


def draw_wall_details(cv):
    w = ISO
    Y, X = np.mgrid[0:H, 0:W]
    lgy, lh = left_wall_coords()
    rgx, rh = right_wall_coords()
    # a child's crayon drawing pinned on the left wall: a house with its window lit, a sun, the
    # green of the ground; u runs left to right across the paper, v from its foot up
    g0, g1, h0, h1 = 4.3, 5.75, 18, 34
    d = w.wall_gx(cv, -0.5, g0, g1, h0, h1, 'cream')
    cv.fill_mask(d & (lgy > g1 - 0.1), 'dusk4')
    u = (g1 - lgy) / (g1 - g0)
    v = (lh - h0) / (h1 - h0)
    cv.fill_mask(d & (v > 0.08) & (v < 0.17) & (u > 0.08) & (u < 0.92), 'moss2')       # the ground
    house = d & (u > 0.22) & (u < 0.66) & (v >= 0.17) & (v < 0.5)
    cv.fill_mask(house, 'frost1')
    cv.fill_mask(house & ((u < 0.29) | (u > 0.59) | (v > 0.44)), 'frost0')           # its crayon edge
    cv.fill_mask(d & (v >= 0.5) & (v < 0.78) & (np.abs(u - 0.44) < (0.78 - v) * 1.1), 'red1')   # the roof
    cv.fill_mask(d & (u > 0.32) & (u < 0.43) & (v > 0.28) & (v < 0.4), 'warm1')      # the lit window
    cv.fill_mask(d & (u > 0.48) & (u < 0.57) & (v >= 0.17) & (v < 0.36), 'wood3')    # the door
    sun = d & (((u - 0.8) / 0.12) ** 2 + ((v - 0.8) / 0.1) ** 2 <= 1)
    cv.fill_mask(sun, 'warm2')
    cv.fill_mask(d & ~sun & (((u - 0.8) / 0.19) ** 2 + ((v - 0.8) / 0.16) ** 2 <= 1) &
                 (((lh.astype(int) + (lgy * 11).astype(int)) % 2) == 0), 'warm1')    # its rays
    x, y = w.P(-0.5, (g0 + g1) / 2, h1 - 0.5)
    cv.px(x, y, 'red2')                                                               # the pin
    # light switch by the door
    x, y = w.P(4.3, -0.5, 21)
    cv.rect(int(x), int(y), 2, 3, 'dusk4')
    cv.px(x, y + 1, 'dusk2')
    # the wall clock above the shelf, stopped at twenty to eight: a round face with hour marks and
    # two dark hands on a small wooden case whose pendulum hangs still
    cxk, cyk = w.P(5.75, -0.5, 46)
    case = w.wall_gy(cv, 5.45, 6.05, -0.5, 30, 43, 'wood2')
    win = w.wall_gy(cv, 5.57, 5.93, -0.5, 32, 40, 'night1')
    cv.outline_mask(case, 'ink')
    px_, py_ = w.P(5.75, -0.5, 39)
    cv.line(px_, py_, px_, py_ + 4, 'warm0')
    cv.ellipse(px_ + 0.5, py_ + 5.5, 1.3, 1.3, 'warm1')
    cv.px(px_, py_ + 5, 'warm3')
    rim = cv.ellipse(cxk, cyk, 5.6, 5.6, 'wood1')
    cv.outline_mask(rim, 'ink')
    face = cv.ellipse(cxk, cyk, 4.4, 4.4, 'cream')
    # the hour marks as notches in the rim, not dots inside the face (dots there read as eyes)
    for (dx, dy) in ((0, -4), (4, 0), (0, 4), (-4, 0)):
        cv.px(cxk + dx, cyk + dy, 'wood1')
    cx0, cy0 = int(np.floor(cxk)), int(np.floor(cyk))
    # minute hand long on the eight, hour hand short just past the seven, a dark pin between them
    cv.line(cx0, cy0, cx0 - 3, cy0 + 2, 'wood0')
    cv.px(cx0, cy0 + 1, 'wood0')
    cv.px(cx0, cy0, 'wood0')
    # a framed photo on the left wall, high: Mum in her green coat and Haru beside her
    g0, g1, h0, h1 = 5.05, 6.1, 36, 47
    pf = w.wall_gx(cv, -0.5, g0, g1, h0, h1, 'wood3')
    pi = w.wall_gx(cv, -0.5, g0 + 0.1, g1 - 0.1, h0 + 1, h1 - 1, 'dusk4')
    cv.outline_mask(pf, 'ink')
    u = (g1 - 0.1 - lgy) / (g1 - g0 - 0.2)
    v = (lh - h0 - 1) / (h1 - h0 - 2)
    cv.fill_mask(pi & (v < 0.3), 'frost1')                                           # a summer day
    mum = pi & (u > 0.12) & (u < 0.5) & (v < 0.55)
    cv.fill_mask(mum, 'moss1')
    cv.fill_mask(pi & (((u - 0.31) / 0.16) ** 2 + ((v - 0.72) / 0.16) ** 2 <= 1), 'skin1')
    cv.fill_mask(pi & (((u - 0.31) / 0.19) ** 2 + ((v - 0.8) / 0.14) ** 2 <= 1) & (v > 0.78), 'wood1')
    boy = pi & (u > 0.56) & (u < 0.86) & (v < 0.36)
    cv.fill_mask(boy, 'frost0')
    cv.fill_mask(pi & (((u - 0.71) / 0.14) ** 2 + ((v - 0.5) / 0.13) ** 2 <= 1), 'skin1')
    cv.fill_mask(pi & (((u - 0.71) / 0.16) ** 2 + ((v - 0.58) / 0.1) ** 2 <= 1) & (v > 0.56), 'wood0')


def light_and_shade(cv, floor, lw, rw):
    gx, gy = floor_coords()
    lgy, lh = left_wall_coords()
    rgx, rh = right_wall_coords()
    Y, X = np.mgrid[0:H, 0:W]
    # darkness gathers high on the walls and in the far corners
    dark = np.zeros((H, W))
    # in whole steps that follow the wall's lines (a dithered ramp there steps unevenly)
    band = lambda h: (h >= 50.0).astype(float) + (h >= 58.0).astype(float)
    dark = np.where(lw, band(lh), dark)
    dark = np.where(rw, band(rh) + 0.35, dark)
    corner = np.clip(1 - np.sqrt((gx + 0.5) ** 2 + (gy + 0.5) ** 2) / 3.0, 0, 1)
    dark = np.where(floor, corner * 1.2, dark)
    # the floor toward the front edges sinks into the night a little
    edge = np.clip((np.maximum(gx, gy) - 6.5) / 2.0, 0, 1)
    dark = np.where(floor, np.maximum(dark, edge * 1.1), dark)
    cv.shade(LUT_DARK, dark, steps=2)
    # the lamp's warm pool
    amt = np.zeros((H, W))
    amt = np.where(floor, lamp_amount(gx, gy, 0.0), amt)
    amt = np.where(lw, lamp_amount(-0.5, lgy, lh, 6.0, 1.2), amt)
    amt = np.where(rw, lamp_amount(rgx, -0.5, rh, 5.5, 1.25), amt)
    cv.shade(LUT_WARM, amt, steps=3)


def generate():
    cv = Canvas(W, H)
    lw, rw, *_ = draw_walls(cv)
    floor, gx, gy = draw_floor(cv)
    draw_rug(cv)
    light_and_shade(cv, floor, lw, rw)
    draw_window(cv)
    draw_door(cv)
    draw_hall_door(cv)
    draw_calendar(cv)
    draw_wall_details(cv)
    draw_wall_tops(cv)
    return cv
