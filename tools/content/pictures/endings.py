"""The two ending animations and the picture frame laid over them.

All pictures are 192 x 132 and are drawn at WindowScale, centred 8 % of the height above the
window centre, with "trueend/waku.png" on top; the frame covers a 6-pixel border, so nothing
important is drawn there.  What each frame shows follows tools/content/story-outline.md
("The ending animations"): the bad ending is the dark room fading away thing by thing; the true
ending is the radio's light, the lanternfall, the hands, the dream dissolving and the hospital
room on New Year's Eve.  Quiet and sad, nothing graphic.

The scenes are drawn from shapes with float coordinates, so the hospital room can be drawn at
several distances (the "move closer" frames) without enlarging pixels.
"""
import math
import numpy as np
from .common import Canvas, C, PAL, LUT_WARM, LUT_COLD, LUT_DARK, rng, BAYER4, _chain_lut, dither_mix
from .furniture import DOLL_LEGEND

FW, FH = 192, 132
BORDER = 6

LUT_PALE = _chain_lut({
    'ink': 'night1', 'night0': 'night2', 'night1': 'night3', 'night2': 'night4', 'night3': 'frost1',
    'night4': 'frost2', 'dusk0': 'dusk2', 'dusk1': 'dusk3', 'dusk2': 'dusk4', 'dusk3': 'frost2',
    'dusk4': 'frost3', 'wood0': 'dusk1', 'wood1': 'dusk2', 'wood2': 'dusk3', 'wood3': 'dusk4',
    'wood4': 'cream', 'red0': 'rose1', 'red1': 'rose2', 'red2': 'cream', 'rose0': 'dusk3',
    'rose1': 'dusk4', 'rose2': 'cream', 'moss0': 'frost0', 'moss1': 'frost1', 'moss2': 'frost2',
    'frost0': 'frost1', 'frost1': 'frost2', 'frost2': 'frost3', 'skin0': 'skin1', 'skin1': 'cream',
    'warm0': 'warm1', 'warm1': 'warm2', 'warm2': 'warm3', 'warm3': 'cream', 'cream': 'frost3',
})


# One step lighter, each colour staying in its own family: lamplight on glass and blanket.
LUT_LIFT = _chain_lut({
    'ink': 'night1', 'night0': 'night1', 'night1': 'night2', 'night2': 'night3', 'night3': 'night4',
    'night4': 'frost1', 'frost0': 'frost1', 'frost1': 'frost2', 'frost2': 'frost3', 'dusk0': 'dusk1',
    'dusk1': 'dusk2', 'dusk2': 'dusk3', 'dusk3': 'dusk4', 'dusk4': 'frost3', 'wood0': 'wood1',
    'wood1': 'wood2', 'wood2': 'wood3', 'wood3': 'wood4', 'wood4': 'warm0', 'warm0': 'warm1',
    'warm1': 'warm2', 'warm2': 'warm3', 'warm3': 'cream', 'cream': 'frost3', 'skin0': 'skin1',
    'skin1': 'cream', 'red0': 'red1', 'red1': 'red2', 'red2': 'rose2', 'rose0': 'rose1',
    'rose1': 'rose2', 'rose2': 'skin1', 'moss0': 'moss1', 'moss1': 'moss2', 'moss2': 'frost2',
})


# A streetlamp's light on the night: each step a little lighter and warmer than the one before,
# from the dark blue of the sky through a warm rose to the lamp's own yellow, so a glow
# is always a soft warm pool lighter than the sky round it.
LUT_GLOW = _chain_lut({
    'ink': 'night1', 'night0': 'night2', 'night1': 'night3', 'night2': 'night3', 'night3': 'rose1',
    'night4': 'rose1', 'dusk0': 'dusk2', 'dusk1': 'dusk2', 'dusk2': 'rose1', 'dusk3': 'rose2',
    'rose0': 'rose1', 'rose1': 'rose2', 'rose2': 'warm1', 'warm0': 'warm1', 'warm1': 'warm2',
    'warm2': 'warm3', 'frost0': 'frost1', 'frost1': 'frost2', 'frost2': 'warm3', 'frost3': 'warm3',
    'moss0': 'moss1', 'moss1': 'moss2', 'wood0': 'wood1', 'wood1': 'wood2',
})
GLOW_STEPS = 5


def lamp_glow(cv, cx, cy, radius, strength, mask=None, squash=1.2):
    """The halo round a lamp: a round pool of light, strongest at (cx, cy) and fading smoothly
    to nothing at radius, the steps between one tone and the next finely dithered; strength
    is how many steps of LUT_GLOW the centre is lifted (at most GLOW_STEPS)."""
    X, Y = grid()
    d = np.sqrt((X - cx) ** 2 + ((Y - cy) * squash) ** 2) / max(radius, 0.5)
    amt = np.clip(1 - d, 0, 1) ** 1.4 * min(strength, GLOW_STEPS)
    cv.shade(LUT_GLOW, amt, mask=mask, steps=GLOW_STEPS, sharp=0)


# A streetlamp's light on the night air and the wall beside it: from the dark blue through the
# dusk violets and a rose to the lamp's amber close to it, snow going warm close to the lamp.
LUT_STREET = _chain_lut({
    'night0': 'night1', 'night1': 'dusk0', 'dusk0': 'dusk1', 'dusk1': 'rose0', 'rose0': 'rose1',
    'rose1': 'rose2', 'rose2': 'warm0', 'warm0': 'warm1', 'night2': 'dusk1', 'night3': 'dusk2',
    'dusk2': 'rose1', 'night4': 'dusk3', 'dusk3': 'rose2', 'frost1': 'frost2', 'frost2': 'frost3',
    'frost3': 'warm3',
})
STREET_STEPS = 7


def street_glow(cv, cx, cy, radius, mask=None, squash=1.0, falloff=1.9, strength=1.0):
    """A streetlamp's halo: round rings of light, each a step of LUT_STREET, fading to nothing
    at radius; only a thin band between one ring and the next is dithered, so the halo keeps a
    round soft edge instead of showing the dither's square grain.  squash flattens it, falloff
    is how fast it dims outward, strength (0-1) how bright the lamp burns.  The courtyard's
    lamp uses it whole; the lamp seen through the room's window, small inside the glass."""
    X, Y = grid()
    d = np.hypot(X - cx, (Y - cy) * squash) / max(radius, 0.5)
    amt = np.clip(1 - d, 0, 1) ** falloff * STREET_STEPS * strength
    cv.shade(LUT_STREET, amt, mask=mask, steps=STREET_STEPS, sharp=2.5)


# The last steps of the fade: everything lifted toward the pale light, then the light itself.
FADE_STEPS = 4


def fade_white(cv, amount):
    """The whole picture lifted evenly toward white, amount in steps along LUT_PALE (each colour
    staying in its own family as it pales; a half step is a fine even mix of the two steps, so
    the fade can move by half steps); past FADE_STEPS it is all white.  Nothing
    shrinks or moves: the passage from the dream to the hospital reads as one soft breath of
    light, not as a hole opening somewhere."""
    if amount <= 0:
        return
    if amount > FADE_STEPS:
        cv.rect(0, 0, cv.w, cv.h, 'frost3')
        return
    cv.shade(LUT_PALE, float(amount), steps=FADE_STEPS, sharp=0)


def light_steps(cv, lut, amount, mask=None, steps=6):
    """Move every pixel a whole number of steps along a palette ramp, amount rounded down:
    no dither, so a spatially varying amount gives clean bands, like rings of light spreading
    or dark closing in, instead of a screen-door pattern."""
    cv.shade(lut, np.floor(np.clip(amount, 0, steps)), mask=mask, steps=steps, sharp=0)


def stamp_template(cv, rows, x0, y0, legend):
    for r, row in enumerate(rows):
        for q, ch in enumerate(row):
            if ch in legend:
                cv.px(x0 + q, y0 + r, legend[ch])


def bayer(h, w):
    return np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]


def grid():
    Y, X = np.mgrid[0:FH, 0:FW]
    return X + 0.5, Y + 0.5


def rect_mask(x, y, w, h):
    X, Y = grid()
    return (X >= x) & (X < x + w) & (Y >= y) & (Y < y + h)


# ------------------------------------------------------------------------------------------------
# snow
def snow_positions(seed, n, phase, x0, x1, y0, y1, speed=3.0, drift=0.6):
    r = rng(seed)
    xs = r.uniform(x0, x1, n)
    ys = r.uniform(0, 1, n)
    sp = r.uniform(0.7, 1.3, n)
    out = []
    hgt = y1 - y0
    for i in range(n):
        y = y0 + ((ys[i] * hgt + phase * speed * sp[i]) % hgt)
        x = xs[i] + drift * math.sin(phase * 0.7 + i)
        out.append((x, y, i))
    return out


def draw_snow(cv, mask, flakes, glow_fn=None, lantern=0.0):
    for (x, y, i) in flakes:
        xi, yi = int(x), int(y)
        if 0 <= xi < cv.w and 0 <= yi < cv.h and mask[yi, xi]:
            g = glow_fn(x, y) if glow_fn else 0
            if lantern > 0 and (i % 3 != 2 or lantern > 0.6):
                cv.px(xi, yi, 'warm3' if i % 2 else 'warm2')
                if lantern > 0.5 and i % 4 == 0 and yi > 0 and mask[yi - 1, xi]:
                    cv.px(xi, yi - 1, 'warm0')
            elif g > 0.3:
                cv.px(xi, yi, 'warm2')
            else:
                cv.px(xi, yi, 'frost3' if i % 3 else 'frost1')


# ------------------------------------------------------------------------------------------------
# Scene A: the dream room at night, front view
WIN = (54, 16, 92, 56)      # x0, y0, x1, y1 of the window glass
RADIO_FLOOR = (141, 112)    # where the broken radio lies on the floor, its top left corner
FLOOR_Y = 92
NIGHTSTAND_H = 10           # the radio's nightstand: low, wider than it is tall


EVERY = ('calendar', 'radio', 'shelf', 'backpack', 'desk', 'closet', 'bin', 'mirror')


def plank_wall(cv, top, bottom, spacing=7):
    """The room's wall: upright boards, each lit a little along its left edge, the seams dark,
    a nail at the top and the middle of each board; above it a rim of pale wood."""
    cv.rect(0, 0, FW, top, 'night1')
    cv.rect(0, top, FW, bottom - top, 'dusk1')
    for x in range(2, FW, spacing):
        cv.rect(x, top + 2, 1, bottom - top - 2, 'dusk0')
        cv.rect(x + 1, top + 2, 1, bottom - top - 2, 'dusk2')
        for ny in (top + 5, (top + bottom) // 2 + (3 if (x // spacing) % 2 else 0)):
            cv.px(x + spacing // 2 + 1, ny, 'dusk0')
    cv.rect(0, top, FW, 2, 'dusk3')
    cv.rect(0, top + 2, FW, 1, 'dusk0')


def plank_floor(cv, top, bottom):
    """Long boards running across the room, narrower toward the wall, their joints staggered."""
    cv.rect(0, top, FW, bottom - top, 'wood2')
    yy, step, k = top + 3, 3, 0
    prev = top
    while yy < bottom:
        cv.rect(0, yy, FW, 1, 'wood1')
        # the joints between the ends of two boards, staggered from row to row
        for jx in range((k * 23) % 41, FW, 41):
            cv.rect(jx, prev + 1, 1, yy - prev - 1, 'wood1')
        cv.rect(0, prev + 1, FW, 1, 'wood3') if k % 2 else None
        prev = yy
        step += 2
        yy += step
        k += 1


DESK_DX = -6     # the rug and his table sit a little left of the middle, clear of the shelf,
DESK_DY = 7      # and forward on the floor, with room between the table and the shelf behind


def shifted(cv, draw, dx, dy=0):
    """Draw something with draw(canvas) moved dx pixels to the right and dy down."""
    t = Canvas(FW, FH)
    draw(t)
    cv.blit(t, dx, dy)


def draw_rug(cv):
    """The red rug under his little table, its warm border."""
    m = cv.poly_mask([(104, 100), (150, 100), (158, 120), (96, 120)])
    cv.fill_mask(m, 'red1')
    inner = cv.poly_mask([(108, 103), (146, 103), (152, 117), (102, 117)])
    cv.fill_mask(m & ~inner, 'red0')
    cv.fill_mask(inner & ~cv.poly_mask([(112, 106), (142, 106), (146, 114), (108, 114)]), 'red2')
    cv.outline_mask(m, 'red0')


def draw_desk(cv, diary=True):
    """His low table on the rug, as the room shows it: a thick dark top on four short legs, the
    green reading lamp standing on its right end (switched off) and, until he takes it on the
    last day, the diary lying open beside it; once the diary has gone his pencil is still
    there where he wrote."""
    top = rect_mask(107, 96, 40, 4)
    cv.fill_mask(top, 'wood2')
    cv.rect(107, 96, 40, 1, 'wood3')                     # the top's near edge catches the light
    cv.rect(107, 99, 40, 1, 'wood1')
    legs = rect_mask(0, 0, 0, 0)
    for lx, h, c in ((112, 5, 'wood0'), (140, 5, 'wood0'), (108, 9, 'wood1'), (143, 9, 'wood1')):
        legs |= rect_mask(lx, 100, 3, h)
        cv.rect(lx, 100, 3, h, c)
        if c == 'wood1':
            cv.rect(lx + 2, 100, 1, h, 'wood0')
    cv.outline_mask(top | legs, 'ink')
    if diary:
        # the diary lying open on the table where he writes in it, as in the room: the blue
        # cover showing round two pale pages, the fold down the middle, a few lines written
        book = rect_mask(113, 93, 16, 3)
        cv.fill_mask(book, 'night3')
        cv.rect(114, 93, 14, 2, 'cream')
        cv.rect(114, 93, 6, 1, 'frost2')
        cv.rect(121, 93, 6, 1, 'frost2')
        cv.rect(120, 93, 1, 2, 'dusk3')
        cv.outline_mask(book, 'ink')
    else:
        # his pencil, left lying on the table
        cv.line(117, 95, 125, 94, 'warm2')
        cv.px(116, 95, 'wood0')
        cv.px(126, 94, 'rose1')
    # the lamp, switched off: a round foot, a thin stem, the green shade
    foot = rect_mask(135, 94, 7, 2)
    cv.fill_mask(foot, 'moss0')
    stem = rect_mask(138, 86, 1, 8)
    cv.fill_mask(stem, 'dusk3')
    shade = cv.poly_mask([(133, 87), (144, 87), (141, 82), (136, 82)])
    cv.fill_mask(shade, 'moss1')
    cv.rect(136, 83, 4, 1, 'moss2')
    cv.rect(134, 87, 10, 1, 'moss0')
    cv.outline_mask(shade | foot | stem, 'ink')


BIN_DX = 10         # the tipped bin lies on the floor below the door, clear of the wardrobe


def draw_bin(cv):
    """The pale ribbed waste-paper bin as he left it, tipped over on the floor by the door: it
    lies on its side, its closed bottom to the left and its open mouth to the right, and out of
    the mouth has spilled a little rubbish, crumpled paper, the letter, a noodle cup and the
    cake's ribbon; the lid has rolled a little way off."""
    X, Y = grid()
    cv.ellipse(20, 111.5, 12, 1.5, 'wood1')                            # its shadow
    # the body, a little wider at the mouth: its upper side catches the light, ribs run round it
    body = cv.poly_mask([(9, 101.5), (27, 100), (27, 111), (9, 109.5)])
    cv.fill_mask(body, 'dusk3')
    cv.fill_mask(body & (Y < 103.5), 'dusk4')
    cv.fill_mask(body & (Y >= 108), 'dusk2')
    for rx in (13, 17, 21):
        cv.rect(rx, 101, 1, 10, 'dusk2')
    bottom = cv.ellipse_mask(9, 105.5, 1.6, 4.0)
    cv.fill_mask(bottom, 'dusk2')
    # the open mouth: its pale rim round the dark inside, crumpled paper showing in it
    rim = cv.ellipse_mask(27, 105.5, 2.8, 5.8)
    cv.fill_mask(rim, 'dusk4')
    cv.fill_mask(cv.ellipse_mask(27.3, 105.5, 1.8, 4.6), 'ink')
    cv.px(27, 107, 'cream')
    cv.px(27, 108, 'dusk4')
    cv.outline_mask(body | rim | bottom, 'ink')
    # what fell out of it
    for (px_, py_, r_) in ((32, 109.5, 2.0), (38.5, 111, 1.7), (35.5, 107.2, 1.4)):   # paper balls
        ball = cv.ellipse_mask(px_, py_, r_, r_ * 0.85)
        cv.fill_mask(ball, 'cream')
        cv.px(int(px_), int(py_), 'dusk4')
        cv.outline_mask(ball, 'dusk2')
    cup = cv.poly([(41, 106.5), (46, 106.5), (45.4, 110.4), (41.6, 110.4)], 'cream')   # a noodle cup
    cv.rect(41, 107.5, 5, 1, 'red1')
    cv.outline_mask(cup, 'wood0')
    cv.line(30, 112.5, 33, 113.2, 'red2')                               # the ribbon
    cv.line(33, 113.2, 35, 112.2, 'red2')
    lid = cv.ellipse_mask(14, 115.5, 4.6, 1.5)                          # the lid
    cv.fill_mask(lid, 'dusk3')
    cv.fill_mask(lid & (Y < 115.3), 'dusk4')
    cv.outline_mask(lid, 'ink')


def draw_closet(cv):
    """His wardrobe, which stands at the front of the room on the left, nearer to us than the
    door and the bin: so near that the frame cuts it, only its right-hand door shows at the
    left edge, brown with two sunk panels and its brass knob, the cornice over it, the plinth
    under it, and its side going back into the room."""
    x1 = 13                                                   # its right-hand edge
    side = cv.poly_mask([(x1, 44), (x1 + 3, 47), (x1 + 3, 119), (x1, 123)])
    cv.fill_mask(side, 'wood0')
    front = rect_mask(0, 44, x1, 80)
    cv.fill_mask(front, 'wood1')
    cv.rect(0, 48, x1 - 1, 68, 'wood2')                      # the right-hand door
    cv.rect(0, 48, x1 - 1, 1, 'wood3')
    cv.rect(x1 - 2, 48, 1, 68, 'wood3')
    for (py, ph) in ((52, 24), (82, 30)):                     # its two sunk panels
        cv.rect(0, py, x1 - 4, ph, 'wood1')
        cv.rect(0, py + ph - 1, x1 - 4, 1, 'wood3')
    cv.rect(8, 78, 2, 2, 'warm1')                             # the knob by the middle of it
    cv.px(8, 78, 'warm2')
    cv.rect(0, 116, x1, 8, 'wood0')                           # the plinth
    cv.rect(0, 41, x1 + 3, 4, 'wood3')                        # the cornice
    cv.rect(0, 44, x1 + 3, 1, 'wood0')
    m = front | side | rect_mask(0, 41, x1 + 3, 4)
    cv.outline_mask(m, 'ink')
    return m


def draw_wall_clock(cv, cx, cy):
    """The pendulum clock of his room: a pale round face with dark hands in a brown case, the
    pendulum's brass disc below; stopped."""
    case = cv.poly_mask([(cx - 4, cy + 3), (cx + 4, cy + 3), (cx + 3, cy + 17), (cx - 3, cy + 17)])
    cv.fill_mask(case, 'wood2')
    cv.rect(cx - 2, cy + 6, 5, 10, 'wood0')
    cv.line(cx, cy + 6, cx, cy + 12, 'dusk3')
    cv.rect(cx - 1, cy + 12, 3, 2, 'warm1')
    cv.px(cx, cy + 12, 'warm2')
    face = cv.ellipse_mask(cx + 0.5, cy + 0.5, 5, 5)
    cv.fill_mask(face, 'wood3')
    cv.fill_mask(cv.ellipse_mask(cx + 0.5, cy + 0.5, 4, 4), 'cream')
    cv.outline_mask(face | case, 'ink')
    cv.line(cx, cy, cx, cy - 3, 'wood0')       # hands at ten to twelve, stopped
    cv.line(cx, cy, cx - 2, cy - 1, 'wood0')
    cv.px(cx, cy, 'ink')


def draw_door(cv, x, knob_left=False):
    """A door of his room, front on: the pale frame, the brown door with two sunk panels and
    its brass knob."""
    cv.rect(x, 38, 26, FLOOR_Y - 38, 'dusk2')
    cv.rect(x, 38, 26, 1, 'dusk3')
    cv.rect(x + 3, 41, 20, FLOOR_Y - 41, 'wood2')
    cv.rect(x + 3, 41, 1, FLOOR_Y - 41, 'wood3')
    for (py, ph) in ((45, 16), (65, 20)):
        cv.rect(x + 6, py, 14, ph, 'wood1')
        cv.rect(x + 6, py + ph - 1, 14, 1, 'wood3')
    cv.px(x + 5 if knob_left else x + 21, 66, 'warm1')
    cv.rect(x + 3, FLOOR_Y - 1, 20, 1, 'ink')


def draw_wall_pictures(cv):
    """On the wall over the head of his bed: the photograph of Mum and him in its wooden frame,
    and under it his drawing of a house, pinned up: the red roof, the blue walls with a lit
    window, the sun and the grass."""
    cv.rect(29, 16, 15, 13, 'wood3')           # the photograph: the frame
    cv.rect(30, 17, 13, 11, 'dusk4')
    cv.rect(31, 19, 4, 3, 'skin1')             # Mum, her dark hair, her green jumper
    cv.rect(31, 18, 4, 1, 'wood0')
    cv.rect(31, 19, 1, 3, 'wood0')
    cv.rect(30, 22, 6, 6, 'moss1')
    cv.rect(37, 21, 3, 3, 'skin1')             # and him beside her, smaller, in his blue
    cv.rect(37, 20, 3, 1, 'wood0')
    cv.rect(36, 24, 5, 4, 'frost0')
    cv.rect(30, 27, 13, 1, 'frost1')
    cv.outline_mask(rect_mask(29, 16, 15, 13), 'ink')
    cv.rect(29, 32, 15, 15, 'cream')           # the drawing
    cv.poly([(30, 39), (35.5, 34.5), (41, 39)], 'red1')
    cv.rect(31, 39, 9, 5, 'frost1')
    cv.rect(32, 40, 2, 2, 'warm1')
    cv.rect(36, 41, 2, 3, 'wood2')
    cv.rect(29, 44, 15, 2, 'moss2')
    cv.rect(30, 45, 5, 1, 'moss1')
    cv.rect(40, 33, 3, 3, 'warm2')             # the sun
    cv.px(41, 34, 'warm1')
    cv.px(36, 32, 'red2')                      # the pin
    cv.outline_mask(rect_mask(29, 32, 15, 15), 'dusk2')


# The room's right-hand wall, seen at a slant: it meets the back wall in the corner behind the
# mirror and comes toward us along the right of the picture, as the room's second wall runs
# toward the front in the room itself.  A point on it is given by u (0 in the corner, 1 at the
# picture's right edge) and its height h above the floor in back-wall pixels.
CORNER_X = 114
# How much taller the right wall stands at the picture's edge than in the corner: just enough
# that its top stays level with the back wall's, so the rim under the ceiling runs straight
# across the whole picture, below the frame's border, and only its foot slants toward us.
SIDE_GROW = 0.39


def side_pt(u, h, depth=0.0):
    """The point at u along the right wall, h above the floor and depth out from the wall into
    the room (back-wall pixels), in picture coordinates."""
    s_ = 1.0 + SIDE_GROW * u
    x = CORNER_X + 78 * u - depth * 0.9 * s_
    y = FLOOR_Y + 34 * u - h * s_ + depth * 0.32 * s_
    return (x, y)


def side_quad(cv, u0, u1, h0, h1, c, depth=0.0):
    return cv.poly([side_pt(u0, h1, depth), side_pt(u1, h1, depth), side_pt(u1, h0, depth),
                    side_pt(u0, h0, depth)], c)


def side_box(cv, u0, u1, h1, d, front, near, top):
    """A piece of furniture standing against the right wall, d deep: its front (facing into the
    room), the end toward us and, below eye level, its top; returns its mask."""
    m = cv.poly([side_pt(u1, h1, 0), side_pt(u1, h1, d), side_pt(u1, 0, d), side_pt(u1, 0, 0)], near)
    m |= cv.poly([side_pt(u0, h1, 0), side_pt(u1, h1, 0), side_pt(u1, h1, d), side_pt(u0, h1, d)], top)
    m |= side_quad(cv, u0, u1, 0, h1, front, depth=d)
    return m


def draw_side_wall(cv):
    """The right wall in its boards, the skirting along its foot, the corner's shadow."""
    X, Y = grid()
    u = (X - CORNER_X) / 78.0
    top = FLOOR_Y - 86 * (1 + SIDE_GROW * u) + 34 * u
    bot = FLOOR_Y + 34 * u
    wall = (X >= CORNER_X) & (Y < bot)
    cv.fill_mask(wall & (Y < top), 'night1')
    cv.fill_mask(wall & (Y >= top), 'dusk1')
    for k in range(1, 14):
        uu = k / 13.0 - 0.03
        a, b = side_pt(uu, 84), side_pt(uu, 2)
        cv.line(a[0], a[1], b[0], b[1], 'dusk0')
        cv.line(a[0] + 1, a[1], b[0] + 1, b[1], 'dusk2')
    side_quad(cv, 0, 1.05, 0, 4, 'wood0')                         # the skirting
    a, b = side_pt(0, 4), side_pt(1.05, 4)
    cv.line(a[0], a[1], b[0], b[1], 'wood1')
    for hh, c_ in ((86, 'dusk3'), (85, 'dusk3'), (84, 'dusk0')):
        a, b = side_pt(0, hh), side_pt(1.05, hh)
        cv.line(a[0], a[1], b[0], b[1], c_)                        # the rim of pale wood at the top
    cv.rect(CORNER_X, 6, 1, FLOOR_Y - 6, 'dusk0')                  # the corner
    return wall


def draw_side_door(cv, u0=0.07, u1=0.27):
    """His room's second door, on the right wall: the pale frame, the brown door and its knob."""
    side_quad(cv, u0, u1, 0, 54, 'dusk2')
    side_quad(cv, u0 + 0.02, u1 - 0.02, 0, 51, 'wood2')
    side_quad(cv, u0 + 0.04, u1 - 0.04, 32, 47, 'wood1')
    side_quad(cv, u0 + 0.04, u1 - 0.04, 8, 28, 'wood1')
    k = side_pt(u1 - 0.035, 26)
    cv.px(k[0], k[1], 'warm1')


def draw_side_shelf(cv, u0=0.04, u1=0.30):
    """The bookshelf against the right wall: its front facing into the room, three rows of
    books, the end toward us."""
    X, Y = grid()
    h1, d = 28, 6
    m = side_box(cv, u0, u1, h1, d, 'wood2', 'wood1', 'wood3')
    cols = ['red1', 'moss1', 'frost0', 'dusk3', 'warm0', 'night3']
    for r_, (hb, ht) in enumerate(((2, 9), (11, 18), (20, 27))):
        side_quad(cv, u0 + 0.015, u1 - 0.015, hb, ht, 'wood0', depth=d)
        n = 9
        for b in range(n):
            ua = u0 + 0.02 + (u1 - u0 - 0.04) * b / n
            ub = ua + (u1 - u0 - 0.04) / n * 0.8
            side_quad(cv, ua, ub, hb, ht - (b + r_) % 3, cols[(b + 2 * r_) % len(cols)], depth=d)
    cv.outline_mask(m, 'ink')
    return m


def room_front(snow=0, lamp=2.0, objects=None, radio='whole', radio_glow=0.0, specks=None,
               lantern=0.0, inside=None, blanket_dark=0, flakes=34, patch=1.0, diary=True):
    if objects is None:
        objects = set(EVERY)
    cv = Canvas(FW, FH, 'night0')
    X, Y = grid()
    # back wall and floor, as in the room itself: upright boards with their nails, a skirting
    # board, a floor of long brown boards
    plank_wall(cv, 6, FLOOR_Y - 4)
    cv.rect(0, FLOOR_Y - 4, FW, 4, 'wood0')
    cv.rect(0, FLOOR_Y - 4, FW, 1, 'wood1')
    plank_floor(cv, FLOOR_Y, FH)
    draw_side_wall(cv)
    if 'desk' in objects:
        shifted(cv, draw_rug, DESK_DX, DESK_DY)
    # window: glass, lamp outside, snow
    x0, y0, x1, y1 = WIN
    cv.rect(x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 'dusk3')
    cv.rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2, 'dusk4')
    glass = (X >= x0) & (X < x1) & (Y >= y0) & (Y < y1)
    cv.fill_mask(glass, 'night1')                   # the night sky: only the lamp and the snow in it
    lx, ly = x1 - 12, y0 + 10
    cv.fill_mask(glass & (np.abs(X - lx - 1) < 1) & (Y > ly), 'ink')
    if lamp > 0:
        street_glow(cv, lx - 3, ly + 1, min(11.0, 6 + 2.2 * lamp), glass, squash=1.15, falloff=1.7,
                    strength=min(1.0, 0.4 + 0.3 * lamp))
        cv.rect(lx - 6, ly - 1, 6, 2, 'warm3' if lamp >= 1 else 'warm1')
    cv.rect(lx - 7, ly - 2, 8, 1, 'ink')
    lampglow = (lambda x, y: max(0.0, 1 - math.hypot(x - lx + 3, (y - ly) * 1.2) / (8 + 4 * lamp))) if lamp > 0 else None
    draw_snow(cv, glass, snow_positions(1, flakes, snow, x0, x1, y0, y1), lampglow, lantern)
    # snow on the outer sill, mullions, inner sill, curtains
    cv.rect(x0, y1 - 2, x1 - x0, 2, 'frost2')
    cv.rect((x0 + x1) // 2, y0, 1, y1 - y0, 'dusk4')
    cv.rect(x0, (y0 + y1) // 2 - 2, x1 - x0, 1, 'dusk4')
    cv.rect(x0 - 5, y1 + 3, x1 - x0 + 10, 2, 'dusk4')
    cv.rect(x0 - 5, y1 + 5, x1 - x0 + 10, 1, 'dusk2')
    for cx in (x0 - 9, x1 + 3):
        cv.rect(cx, y0 - 6, 6, y1 - y0 + 14, 'moss0')
        for k in range(1, 6, 2):
            cv.rect(cx + k, y0 - 6, 1, y1 - y0 + 14, 'moss1')
    cv.rect(x0 - 12, y0 - 7, x1 - x0 + 24, 1, 'wood2')
    # the patch of lamplight falling through the window onto the floor
    if lamp > 0 and patch > 0:
        w = (x1 - x0) * patch
        cxp = (x0 + x1) / 2 + 18
        pm = (Y > FLOOR_Y + 2) & (Y < FLOOR_Y + 2 + 26 * patch) & \
             (np.abs(X - cxp - (Y - FLOOR_Y) * 0.6) < w / 2 + (Y - FLOOR_Y) * 0.3)
        light_steps(cv, LUT_WARM, np.where(pm, round(min(1.6, 0.4 + 0.45 * lamp)), 0), steps=2)
    # his room's two doors, the same brown panelled doors in pale frames as in the room: the
    # one by the photograph on the back wall, the other on the right wall with the clock
    # beside it
    draw_door(cv, 2, knob_left=False)
    draw_side_door(cv)
    # the pendulum clock (stopped), as on the room's wall
    ck = side_pt(0.40, 64)
    draw_wall_clock(cv, int(ck[0]), int(ck[1]))
    if 'calendar' in objects:
        # the drawing of a house he made for Mum, and the photograph of the two of them
        draw_wall_pictures(cv)
        # the small wall calendar hung low on the right wall above the radio, as in the room: a
        # binding with its rings along the top, a red band for the month, a white page ruled
        # in a grid of days, the days gone by crossed off in red, the last week still blank
        u0c, u1c, hb, ht = 0.555, 0.675, 35.5, 46.5
        page = side_quad(cv, u0c, u1c, hb, ht, 'cream')
        side_quad(cv, u0c, u1c, ht - 3.2, ht - 0.8, 'red1')
        side_quad(cv, u0c, u1c, ht - 0.8, ht, 'dusk2')
        for j in range(1, 5):                                          # the columns of days
            uu = u0c + (u1c - u0c) * j / 5
            a_, b_ = side_pt(uu, ht - 3.6), side_pt(uu, hb + 0.8)
            cv.line(a_[0], a_[1], a_[0], b_[1], 'dusk3')
        for hh in (ht - 3.6, ht - 6.1, ht - 8.6):                      # and its weeks
            a_, b_ = side_pt(u0c, hh), side_pt(u1c, hh)
            cv.line(a_[0], a_[1], b_[0] - 1, b_[1], 'dusk3')
        for rr in range(3):
            for cc in range(5):
                if rr == 2 and cc >= 2:
                    continue                                           # the days still to come
                p_ = side_pt(u0c + (u1c - u0c) * (cc + 0.5) / 5, ht - 4.9 - 2.5 * rr)
                cv.px(p_[0], p_[1], 'red2')
        for uu in (u0c + 0.03, (u0c + u1c) / 2, u1c - 0.03):
            p_ = side_pt(uu, ht + 0.8)
            cv.px(p_[0], p_[1], 'dusk4')
        cv.outline_mask(page, 'wood0')
    if 'mirror' in objects:
        # the tall standing mirror in the corner, its wooden frame rounded at the top as in
        # the room
        fr = rect_mask(97, 55, 12, FLOOR_Y - 55 - 2) | cv.ellipse_mask(103, 56, 6, 6)
        cv.fill_mask(fr, 'wood3')
        gl = rect_mask(99, 56, 8, FLOOR_Y - 56 - 5) | cv.ellipse_mask(103, 57, 4, 4)
        cv.fill_mask(gl, 'night2')
        cv.line(100, 68, 105, 59, 'frost1')
        cv.line(100, 73, 105, 64, 'frost0')
        # low in the glass, as the room's mirror has shown it since the night he tipped out the
        # bin: the bed beside it and a boy asleep in it, a white bandage round his head
        cv.rect(99, 80, 8, 5, 'night1')
        cv.rect(99, 81, 3, 2, 'dusk4')                     # the pillow
        cv.rect(102, 81, 5, 3, 'frost0')                   # the blanket
        cv.rect(102, 81, 5, 1, 'frost1')
        cv.rect(100, 79, 3, 1, 'wood0')                    # his hair, the bandage, his face
        cv.rect(100, 80, 3, 1, 'cream')
        cv.rect(101, 81, 2, 1, 'skin0')
        cv.rect(99, 84, 8, 1, 'wood1')                     # the bed's side
        cv.rect(96, FLOOR_Y - 3, 14, 2, 'wood1')
        cv.outline_mask(fr | rect_mask(96, FLOOR_Y - 3, 14, 2), 'ink')
    if 'shelf' in objects:
        # against the right wall beside the door, where it stands in the room, the door clear
        draw_side_shelf(cv, 0.28, 0.50)
    # the radio on its low nightstand past the shelf, toward the near end of the wall, the
    # calendar above it: as in the room, a wide low cabinet with one drawer and its knob
    if 'radio' in objects or radio == 'broken':
        cab = side_box(cv, 0.52, 0.72, NIGHTSTAND_H, 10, 'wood2', 'wood1', 'wood3')
        drawer = side_quad(cv, 0.545, 0.695, 2.5, NIGHTSTAND_H - 2.5, 'wood1', depth=10)
        side_quad(cv, 0.545, 0.695, NIGHTSTAND_H - 3.3, NIGHTSTAND_H - 2.5, 'wood3', depth=10)
        cv.outline_mask(drawer, 'wood0')
        k_ = side_pt(0.62, NIGHTSTAND_H / 2, 10)
        cv.rect(int(k_[0]) - 1, int(k_[1]), 2, 1, 'warm1')
        cv.outline_mask(cab, 'ink')
    if 'radio' in objects and radio == 'whole':
        rx0, ry0 = side_pt(0.56, NIGHTSTAND_H, 5)
        rx0, ry0 = int(rx0) - 2, int(ry0)
        # the room's radio seen from the front: a rounded red case with its carrying handle, the
        # round speaker in a cream ring on the left, the tuning scale and knob on the right, the
        # aerial pulled out
        case = rect_mask(rx0, ry0 - 11, 18, 11)
        for cx_, cy_ in ((rx0, ry0 - 11), (rx0 + 17, ry0 - 11), (rx0, ry0 - 1), (rx0 + 17, ry0 - 1)):
            case[cy_, cx_] = False
        cv.fill_mask(case, 'red1')
        cv.rect(rx0 + 1, ry0 - 11, 16, 1, 'red2')
        cv.outline_mask(case, 'ink')
        cv.rect(rx0 + 4, ry0 - 14, 10, 1, 'ink')                 # the handle
        cv.rect(rx0 + 4, ry0 - 13, 1, 1, 'ink')
        cv.rect(rx0 + 13, ry0 - 13, 1, 1, 'ink')
        spk = (X - (rx0 + 5.5)) ** 2 + (Y - (ry0 - 5.5)) ** 2
        cv.fill_mask(spk < 12.5, 'cream')
        cv.fill_mask(spk < 6.5, 'dusk3')
        cv.fill_mask((spk < 6.5) & ((X + Y) % 2 == 0), 'dusk2')
        cv.rect(rx0 + 10, ry0 - 9, 6, 3, 'frost2')               # the tuning scale
        cv.px(rx0 + 12, ry0 - 9, 'red0')
        cv.rect(rx0 + 12, ry0 - 4, 2, 2, 'warm1')                # the knob
        cv.line(rx0 + 15, ry0 - 12, rx0 + 20, ry0 - 24, 'frost1')
    if radio == 'broken':
        # fallen on the floor in front of the cabinet, on its back: the grille faces up, the
        # case cracked, the dial's glass broken, the antenna bent, a knob rolled away
        bx, by = RADIO_FLOOR
        glow = radio_glow >= 0.5
        if radio_glow > 0:
            d = np.sqrt((X - bx - 9) ** 2 + ((Y - by - 4) * 1.3) ** 2)
            light_steps(cv, LUT_WARM, np.clip(1 - d / (8 + 22 * radio_glow), 0, 1) * (1 + 2.2 * radio_glow), steps=3)
        cv.ellipse(bx + 10, by + 9, 11, 1.6, 'wood0')                               # its shadow
        top = cv.poly([(bx, by), (bx + 16, by), (bx + 18, by + 4), (bx + 2, by + 4)], 'warm1' if glow else 'red2')
        front = (X >= bx + 2) & (X < bx + 18) & (Y >= by + 4) & (Y < by + 9)
        cv.fill_mask(front, 'red2' if glow else 'red1')
        cv.rect(bx + 2, by + 8, 16, 1, 'red0')
        for gx_ in range(bx + 3, bx + 10, 2):                                       # the grille
            cv.px(gx_, by + 1, 'cream' if glow else 'dusk4')
            cv.px(gx_ + 1, by + 2, 'cream' if glow else 'dusk4')
        cv.rect(bx + 11, by + 5, 5, 2, 'warm3' if radio_glow > 0 else 'frost2')     # the dial's glass
        cv.px(bx + 13, by + 5, 'ink')
        cv.px(bx + 14, by + 6, 'ink')
        cv.outline_mask(top | front, 'ink')
        cv.line(bx + 6, by, bx + 8, by + 4, 'ink')                                 # the crack
        cv.line(bx + 8, by + 4, bx + 7, by + 8, 'ink')
        cv.line(bx + 16, by - 1, bx + 20, by - 7, 'frost1')                         # the bent antenna
        cv.line(bx + 20, by - 7, bx + 25, by - 5, 'frost1')
        cv.px(bx + 25, by - 5, 'cream')
        cv.rect(bx - 4, by + 6, 2, 2, 'warm1')                                      # the knob
        cv.px(bx - 4, by + 6, 'warm2')
        cv.px(bx + 22, by + 8, 'frost3')                                            # a shard of the glass
        cv.px(bx + 24, by + 7, 'frost2')
    if 'desk' in objects:
        shifted(cv, lambda c: draw_desk(c, diary), DESK_DX, DESK_DY)
    # the bed with Haru asleep and Mr. Button, the tipped-over bin on the floor by the door, his
    # opened backpack on the floor near us
    draw_bed_front(cv, blanket_dark)
    if 'backpack' in objects:
        draw_backpack(cv)
    if 'bin' in objects:
        shifted(cv, draw_bin, BIN_DX)
    # the wardrobe, nearest of all to us, at the left edge
    if 'closet' in objects:
        draw_closet(cv)
    # specks of light from the radio, flakes drifting inside
    for (sx, sy, k) in (specks or []):
        cv.px(sx, sy, 'warm3' if k % 2 else 'warm2')
        if k % 3 == 0:
            cv.px(sx, sy + 1, 'warm0')
    for (fx, fy, k) in (inside or []):
        cv.px(fx, fy, 'warm3' if k % 2 else 'warm2')
    return cv


def draw_backpack(cv):
    """His school backpack on the floor near us, in front of the rug and to the right of the
    bin, as the room leaves it after the day he looked at his homework: laid down squat on its
    back, its mouth open on the red lining with a paper showing in it, and the homework
    standing open beside it with the pencil on it."""
    x, y = 64, 111
    cv.ellipse(x + 9.5, y + 9.5, 10.5, 1.2, 'wood0')
    stamp_template(cv, BACKPACK, x, y, BACKPACK_LEGEND)
    paper = rect_mask(x + 4, y - 2, 4, 3)                           # a worksheet in its mouth
    cv.fill_mask(paper, 'cream')
    cv.rect(x + 5, y - 1, 2, 1, 'frost1')
    cv.outline_mask(paper & ~rect_mask(x, y + 1, 13, 2), 'ink')
    # the homework he took out of it, standing open beside the bag: the red cover round two
    # pale pages ruled across, the fold down the middle, the pencil laid over its top
    hx, hy = x + 14, y + 1
    book = rect_mask(hx, hy, 7, 8)
    cv.fill_mask(book, 'red1')
    cv.rect(hx, hy + 7, 7, 1, 'red0')
    cv.rect(hx + 1, hy + 1, 5, 6, 'cream')
    for ry in (hy + 2, hy + 4):
        cv.rect(hx + 1, ry, 2, 1, 'frost1')
        cv.rect(hx + 4, ry, 2, 1, 'frost1')
    cv.rect(hx + 3, hy + 1, 1, 6, 'dusk3')
    cv.outline_mask(book, 'ink')
    cv.line(hx + 1, hy - 1, hx + 6, hy - 3, 'warm2')
    cv.px(hx + 6, hy - 3, 'wood0')


BACKPACK_LEGEND = {'o': 'ink', 'F': 'night4', 'f': 'night3', 'B': 'night3', 'b': 'night2', 'G': 'warm2',
                   'R': 'red0', 'r': 'red1', 'S': 'dusk3'}
BACKPACK = [
    "...oooooooo..",
    "..orrrrrrrro.",
    ".oRRRRRRRRRRo",
    ".oFFFFFFFFFSo",
    ".ofFFGFFGFfSo",
    ".obbbGbbGbbSo",
    ".oBBBBBBBBBSo",
    ".oBBBBBBBBBSo",
    "..ooooooooo..",
]


# Mr. Button at the wide shots' scale: a round ear, the other hanging, a button eye, the muzzle
MINI_DOLL = [
    "B.......",
    "BBBBB...",
    "BeBGBb..",
    "BMnMBbd.",
    ".bBBb.d.",
    "BBLLBB..",
    "BBLLBB..",
    "bB..Bb..",
]


def draw_bed_front(cv, blanket_dark=0):
    # frame
    cv.rect(30, 60, 5, 40, 'wood2')           # headboard post
    cv.rect(30, 58, 5, 2, 'wood3')
    cv.rect(33, 80, 50, 14, 'wood2')          # side rail
    cv.rect(33, 80, 50, 1, 'wood3')
    cv.rect(80, 72, 4, 28, 'wood2')           # footboard
    cv.rect(80, 71, 4, 1, 'wood3')
    cv.rect(35, 94, 3, 6, 'wood1')
    cv.rect(76, 94, 3, 6, 'wood1')
    # mattress, pillow, Haru's head, Mr. Button
    cv.rect(35, 74, 45, 6, 'cream')
    cv.rect(36, 69, 13, 6, 'cream')
    cv.rect(36, 74, 13, 1, 'dusk4')
    cv.rect(40, 66, 7, 6, 'skin1')
    cv.rect(39, 64, 9, 3, 'wood0')
    cv.rect(39, 67, 2, 3, 'wood0')
    cv.px(44, 69, 'skin0')
    cv.px(46, 69, 'skin0')
    # Mr. Button on the pillow beside his head, as in the close-up: the teddy bear, small
    stamp_template(cv, MINI_DOLL, 48, 62, DOLL_LEGEND)
    # blanket over the curled-up body
    ramp = [('frost0', 'frost1', 'night3'), ('night3', 'frost0', 'night2'), ('night2', 'night3', 'night1'),
            ('night1', 'night2', 'night0')]
    base, hi, lo = ramp[min(blanket_dark, 3)]
    bl = cv.poly([(45, 80), (46, 72), (54, 69), (66, 70), (74, 73), (80, 73), (80, 81), (45, 81)], base)
    # the same patchwork quilt as in the close-up: squares in three tones of its teal, stitched
    # along the seams, the turned-over binding along its top, its hem at the bed's side
    X, Y = grid()
    iu, iv = np.floor((X - 45) / 4.0), np.floor((Y - 69) / 3.0)
    tone = (iu + 2 * iv) % 3
    body = bl & (Y < 80)
    light_steps(cv, LUT_DARK, np.where(body & (tone == 1), 1.0, 0.0), steps=1)
    if blanket_dark < 2:
        light_steps(cv, LUT_LIFT, np.where(body & (tone == 2), 1.0, 0.0), steps=1)
    if blanket_dark >= 3:
        light_steps(cv, LUT_DARK, np.where(body & (tone == 1), 1.0, 0.0), steps=1)
    cv.line(47, 72, 54, 69, hi)
    cv.line(55, 69, 66, 70, hi)
    cv.line(46, 73, 47, 80, 'frost1' if blanket_dark < 3 else 'night4')      # the binding across his chest
    cv.rect(45, 80, 35, 2, lo)
    cv.fill_mask(bl & (Y >= 80) & (X.astype(int) % 3 == 1), hi if blanket_dark < 2 else lo)


# ------------------------------------------------------------------------------------------------
# Scene B: close to the bed (bad ending 17-25)
SMALL_SLEEPER_LEGEND = {'o': 'ink', 'h': 'wood0', 'H': 'wood1', 's': 'skin1', 'S': 'skin0', 'e': 'wood0',
                        'r': 'rose2', 'b': 'rose1'}
SMALL_SLEEPER = [
    "....oooooo......",
    "..oohhhhhhoo....",
    ".ohhhhHHhhhho...",
    "ohhhhhhhHhhhho..",
    "ohhhhhhhhhhhho..",
    "ohhhhhhhsshhhso.",
    "ohhhSssssssssso.",
    "ohhSseeesseeeso.",
    ".ohSssssssssso..",
    ".oSsrrssssrrso..",
    "..oSsssbbsssoo..",
    "...oossssssoo...",
    ".....oooooo.....",
]


def bed_close(blanket_dark=0, lamp=2.0, snow=0, flakes=26, patch=1.0, only_window=False,
              only_flakes=None):
    cv = Canvas(FW, FH, 'night0')
    X, Y = grid()
    x0, y0, x1, y1 = 112, 8, 176, 50
    glass = (X >= x0) & (X < x1) & (Y >= y0) & (Y < y1)
    if only_flakes is not None:
        for i, (fx, fy) in enumerate(only_flakes):
            cv.px(fx, fy, 'frost3' if i % 2 else 'frost2')
        return cv
    if only_window:
        cv.rect(x0 - 3, y0 - 3, x1 - x0 + 6, 1, 'night2')
        cv.rect(x0 - 3, y1 + 2, x1 - x0 + 6, 1, 'night2')
        cv.rect(x0 - 3, y0 - 3, 1, y1 - y0 + 6, 'night2')
        cv.rect(x1 + 2, y0 - 3, 1, y1 - y0 + 6, 'night2')
        draw_snow(cv, glass, snow_positions(2, flakes, snow, x0, x1, y0, y1))
        return cv
    # the same wall of upright boards all the way across, its skirting board along the foot,
    # and the floor's long boards below it, as in his room; the floor in the dark a step down
    plank_wall(cv, 0, 66, spacing=11)
    plank_floor(cv, 70, FH)
    light_steps(cv, LUT_DARK, np.where(Y >= 70, 1.0, 0.0), steps=1)
    cv.rect(0, 66, FW, 4, 'wood0')
    cv.rect(0, 66, FW, 1, 'wood1')
    cv.rect(0, 70, FW, 1, 'ink')
    for cx in (x0 - 13, x1 + 5):
        # the green curtains drawn back at the sides of the window, as in his room
        cv.rect(cx, y0 - 8, 8, y1 - y0 + 20, 'moss0')
        for k in range(1, 8, 2):
            cv.rect(cx + k, y0 - 8, 1, y1 - y0 + 20, 'moss1')
    cv.rect(x0 - 4, y0 - 4, x1 - x0 + 8, y1 - y0 + 8, 'dusk3')
    cv.rect(x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4, 'dusk4')
    cv.fill_mask(glass, 'night1')
    lx, ly = x1 - 16, y0 + 12
    cv.fill_mask(glass & (np.abs(X - lx - 1) < 1) & (Y > ly), 'ink')
    if lamp > 0:
        lamp_glow(cv, lx - 4, ly + 1, 8 + 4.5 * lamp, 1.0 + 1.2 * lamp, mask=glass)
        cv.rect(lx - 8, ly - 1, 8, 2, 'warm3' if lamp >= 1 else 'warm1')
    cv.rect(lx - 9, ly - 2, 10, 1, 'ink')
    glow = (lambda x, y: max(0.0, 1 - math.hypot(x - lx + 4, (y - ly) * 1.2) / (9 + 4 * lamp))) if lamp > 0 else None
    draw_snow(cv, glass, snow_positions(2, flakes, snow, x0, x1, y0, y1), glow)
    cv.rect((x0 + x1) // 2, y0, 1, y1 - y0, 'dusk4')
    cv.rect(x0, y1 - 2, x1 - x0, 2, 'frost2')
    # the bed seen from a little above: the headboard on the left, the mattress top running
    # back to the wall, the pillow, Haru curled under the blanket, Mr. Button by the pillow
    cv.rect(8, 40, 8, 74, 'wood2')                                          # headboard
    cv.rect(8, 40, 8, 2, 'wood3')
    cv.rect(9, 42, 1, 72, 'wood3')
    top = cv.poly([(16, 62), (150, 62), (150, 104), (16, 104)], 'cream')     # the sheet
    cv.rect(16, 104, 136, 10, 'wood2')                                      # the bed's side rail
    cv.rect(16, 104, 136, 1, 'wood3')
    cv.rect(16, 113, 136, 1, 'wood1')
    cv.rect(20, 114, 4, 10, 'wood1')
    cv.rect(144, 114, 4, 10, 'wood1')
    # the footboard: a child's bed, no longer than he is with room to grow
    fb = cv.poly([(150, 54), (158, 52), (158, 116), (150, 116)], 'wood2')
    cv.rect(150, 53, 8, 2, 'wood3')
    cv.rect(151, 55, 1, 60, 'wood3')
    cv.outline_mask(fb, 'wood0')
    # the pillow: plump, its corners pulled in, the dent where his head lies and its lower edge
    # in shadow on the sheet
    pil = cv.poly([(17, 61), (22, 58), (40, 59.5), (60, 58), (65, 61), (64, 72), (65, 84), (60, 87),
                   (40, 85.5), (22, 87), (17, 84), (18, 72)], 'frost3')
    cv.fill_mask(pil & (Y > 82.5), 'dusk4')
    cv.fill_mask(pil & ((((X - 40) / 17) ** 2 + ((Y - 74) / 9) ** 2) <= 1) &
                 ~((((X - 39) / 16) ** 2 + ((Y - 72.5) / 8.5) ** 2) <= 1), 'dusk4')   # the dent
    cv.line(20, 62, 23, 60, 'cream')
    cv.line(23, 60, 38, 61, 'cream')                                      # its lit top edge
    cv.outline_mask(pil, 'dusk3')
    cv.line(18, 88, 62, 88, 'dusk4')                                      # its shadow on the sheet
    # Mr. Button tucked in beside him, sitting against the pillow behind his shoulder, as big
    # beside his head as he is in the room; the quilt comes up over his legs
    draw_button_bear(cv, 61.5, 56.5)
    # the quilt is the teal blanket of his bed in the room; as the night closes in it loses its
    # light (the lit squares and the rise along its top go) but keeps its colour
    ramp = [('frost0', 'frost1', 'night3'), ('frost0', 'frost1', 'night3'), ('frost0', 'frost0', 'night3'),
            ('frost0', 'frost0', 'night2')]
    base, hi, lo = ramp[min(blanket_dark, 3)]
    # the line along the top of him: his far shoulder under his chin, then his near shoulder
    # rising from behind his neck, and under the quilt the dip of his waist, his hip, his knees
    # drawn up, his shins and feet; then the quilt falls to the edge of the mattress and ends in
    # a stitched hem over the bed's side
    xx = np.arange(FW) + 0.5
    ctrl_x = [25, 27, 30, 34, 40, 46, 52, 58, 66, 76, 86, 93, 101, 109, 119, 128, 136, 142, 147, 150]
    # (a small body: the hip a little lower than his shoulder, the legs lower still and
    # tapering to the small bump of his feet near the footboard)
    ctrl_y = [104, 94, 88, 85, 83, 77.5, 71.5, 67.2, 64.4, 66.6, 71.6, 74.6, 71.0, 71.6, 75.4, 79.0, 80.0,
              79.0, 86, 104]
    top_line = np.convolve(np.interp(xx, ctrl_x, ctrl_y), np.ones(5) / 5, mode='same')
    T = top_line[np.clip(X.astype(int), 0, FW - 1)]
    HEM = 101
    # the quilt is pulled up over him to his chest, its top edge turned over along a line from
    # the mattress under his chest up to his near shoulder; above it his T-shirt shows
    fold_x = 43.0 + (104.0 - Y) * (64.0 - 43.0) / (104.0 - 64.0)
    bl = (X >= fold_x) & (X < 149) & (Y >= T) & (Y < 104)
    shirt = (X < fold_x) & (X >= 24) & (Y >= T) & (Y < 104)
    cv.fill_mask(bl, base)
    # the squares follow him: their rows run along his outline and close up toward the hem,
    # their columns lean with the slope of the body under them
    slope = np.gradient(top_line)[np.clip(X.astype(int), 0, FW - 1)]
    depth = np.clip((Y - T) / np.maximum(HEM - T, 1.0), 0, 1)
    qu = (X - 46 + slope * (Y - T) * 0.5) / 11.0
    qv = np.sqrt(depth) * 4.0
    iu, iv = np.floor(qu), np.floor(qv)
    tone = (iu + 2 * iv) % 3
    body = bl & (Y < HEM)
    light_steps(cv, LUT_DARK, np.where(body & (tone == 1), 1.0, 0.0), steps=1)
    if blanket_dark < 2:
        light_steps(cv, LUT_LIFT, np.where(body & (tone == 2), 1.0, 0.0), steps=1)
    if blanket_dark >= 1:
        # the shaded squares sink a step further into the dark
        light_steps(cv, LUT_DARK, np.where(body & (tone == 1) & (blanket_dark >= 3), 1.0, 0.0), steps=1)
    # light along the top of each rise, shadow in the dip of his waist and under his knees,
    # the side of the quilt turned down toward the hem a step darker
    rise = body & (Y - T < 2.2) & (slope < 0.45)
    cv.fill_mask(rise, hi)
    dip = body & (np.abs(X - 90) < 9) & (Y - T < 5) & ~rise
    light_steps(cv, LUT_DARK, np.where(dip, 1.0, 0.0), steps=1)
    light_steps(cv, LUT_DARK, np.where(body & (depth > 0.86), 1.0, 0.0), steps=1)
    # stitches along every seam
    fu, fv = qu - iu, qv - iv
    seam = body & ((fu < 0.09) | (fv < 0.12)) & ~rise
    cv.fill_mask(seam & (((X + Y).astype(int)) % 2 == 0), lo)
    # folds: the quilt creased down from the dip of his waist and from behind his knees
    for (fx0, fy0, fx1, fy1) in ((90, 76, 86, 99), (96, 75, 99, 99), (131, 81, 127, 99)):
        cv.line(fx0, fy0, fx1, fy1, lo)
        cv.line(fx0 + 1, fy0, fx1 + 1, fy1, hi)
    # the hem: a band of binding with its running stitch
    hem = bl & (Y >= HEM)
    cv.fill_mask(hem, lo)
    cv.fill_mask(hem & (Y < HEM + 1) & (X.astype(int) % 3 != 0), hi)
    # the turned-over top edge: a band of the quilt's binding across his chest, lit along its
    # top, a stitched line down it and the shadow it throws on the quilt below it
    band = bl & (X < fold_x + 4.5)
    cv.fill_mask(band, 'frost1' if blanket_dark < 3 else 'night4')
    cv.fill_mask(band & (np.abs(X - fold_x - 2.2) < 0.5) & (Y.astype(int) % 2 == 0), lo)
    cv.fill_mask(bl & (X >= fold_x + 4.5) & (X < fold_x + 5.5) & (Y < HEM), lo)
    cv.outline_mask(bl, lo)
    # his T-shirt above it, the cream one he wears in the room: his shoulders, lit along their
    # top, in shade toward the mattress; the round collar at his neck
    cv.fill_mask(shirt, 'cream')
    cv.fill_mask(shirt & (Y - T > 6.5), 'dusk4')
    cv.fill_mask(shirt & (Y > 98), 'dusk3')
    cv.fill_mask(shirt & (X > fold_x - 1.5) & (Y - T > 1.5), 'dusk3')    # in the shadow of the fold
    # his near shoulder: a round cap of the short sleeve, lit along its top, its hem edged, and
    # his arm out of it down to his hand on the quilt's edge
    cap = shirt & ((((X - 48.5) / 6.2) ** 2 + ((Y - 79.0) / 6.0) ** 2) <= 1)
    cv.fill_mask(cap, 'cream')
    cv.fill_mask(cap & ~((((X - 49.3) / 5.6) ** 2 + ((Y - 78.2) / 5.4) ** 2) <= 1), 'dusk4')
    cv.outline_mask(shirt, 'dusk2')
    below_cap = np.roll(cap, 1, axis=0) | np.roll(cap, -1, axis=1)
    cv.fill_mask(shirt & ~cap & below_cap & (Y > 79), 'dusk2')           # the sleeve's hem
    arm = _capsule(X, Y, ((47.5, 85.4), (51.2, 88.2)), (2.0, 1.8)) & ~cap
    cv.fill_mask(arm, 'skin1')
    cv.fill_mask(arm & (Y > 87.2), 'skin0')
    cv.outline_mask(arm, 'rose0')
    # his neck from under his chin into the collar
    neck = (np.abs(X - 40.5) < 3.6) & (Y >= 78) & (Y < 86.5)
    cv.fill_mask(neck, 'skin0')
    # the round collar of the T-shirt, its ribbed band lit, edged where it meets the shirt
    ring = ((((X - 40.5) / 6.0) ** 2 + ((Y - 84.2) / 3.0) ** 2) <= 1)
    hole = ((((X - 40.5) / 4.0) ** 2 + ((Y - 83.4) / 1.9) ** 2) <= 1)
    collar = ring & ~hole & (Y > 83.0)
    cv.fill_mask(collar, 'cream')
    cv.outline_mask(collar, 'dusk3')
    # his small hand come up out of the quilt to hold its turned-over edge under his chin
    hand = ((((X - 52.4) / 2.6) ** 2 + ((Y - 89.0) / 2.1) ** 2) <= 1)
    cv.fill_mask(hand, 'skin1')
    cv.fill_mask(hand & (Y > 89.6), 'skin0')
    cv.fill_mask(hand & (np.abs(X - 52.8) < 0.5) & (Y > 87.8), 'skin0')   # between two fingers
    cv.outline_mask(hand, 'rose0')
    # his head on the pillow, asleep, turned toward the room
    draw_sleeping_face(cv, 40, 71, 10.5)
    if lamp > 0 and patch > 0:
        # the lamplight from the window lies across the blanket in one clean step
        pm = (Y > 64) & (Y < 64 + 36 * patch) & (np.abs(X - 124 + (Y - 64) * 0.7) < 18 * patch) & bl
        light_steps(cv, LUT_LIFT, np.where(pm, 1.0, 0.0), steps=1)
    return cv


def draw_button_bear(cv, cx, hy):
    """Mr. Button at the close-ups' scale, head centre (cx, hy), about 26 pixels tall: a round
    ear, the other hanging by a thread below the torn place, the stuffing showing; one black
    eye and one big pale button for the other; a light muzzle and belly; lit from the right."""
    X, Y = grid()
    E = lambda x, y, rx, ry: ((X - x) / rx) ** 2 + ((Y - y) / ry) ** 2 <= 1
    legs = E(cx - 3.8, hy + 16.5, 3.2, 2.4) | E(cx + 3.8, hy + 16.5, 3.2, 2.4)
    body = E(cx, hy + 11, 6.0, 6.2)
    arms = E(cx - 5.6, hy + 10.5, 2.3, 4.0) | E(cx + 5.8, hy + 10.5, 2.3, 4.0)
    head = E(cx, hy, 6.6, 6.0)
    ear = E(cx - 5.0, hy - 5.0, 2.7, 2.7)
    hang = E(cx + 8.6, hy + 3.6, 2.2, 2.5)
    allm = legs | body | arms | head | ear | hang
    cv.fill_mask(allm, 'wood4')
    cv.fill_mask((legs | body | arms | head) & (X < cx - 2.5) & ~E(cx + 1.2, hy + 0.4, 6.4, 6.0) &
                 ~E(cx + 1.2, hy + 11, 6.0, 6.2), 'wood3')                   # the shaded side
    cv.fill_mask(arms & (Y > hy + 12), 'wood3')
    cv.fill_mask(E(cx + 0.6, hy + 12.0, 3.2, 3.6), 'skin1')                 # belly
    cv.fill_mask(E(cx - 3.8, hy + 16.8, 1.4, 1.2) | E(cx + 3.8, hy + 16.8, 1.4, 1.2), 'skin1')  # paws
    cv.fill_mask(E(cx - 5.0, hy - 5.0, 1.3, 1.3), 'skin1')                  # inside the ear
    cv.fill_mask(hang, 'wood3')
    cv.outline_mask(allm, 'ink')
    cv.line(cx + 4.6, hy - 3.8, cx + 7.8, hy + 1.4, 'dusk4')               # the thread
    for (sx, sy) in ((cx + 4, hy - 5), (cx + 5, hy - 4), (cx + 3, hy - 5)):
        cv.px(sx, sy, 'cream')                                              # the stuffing
    cv.fill_mask(E(cx + 0.2, hy + 2.6, 3.0, 2.2), 'skin1')                  # muzzle
    cv.rect(int(cx - 1), int(hy + 1.6), 2, 1, 'ink')                        # nose
    cv.px(cx - 0.5, hy + 3.4, 'wood2')
    cv.rect(int(cx - 3), int(hy - 2), 1, 2, 'ink')                          # the one black eye
    btn = E(cx + 2.6, hy - 1.2, 1.6, 1.6)
    cv.fill_mask(btn, 'cream')                                              # the button eye
    cv.outline_mask(btn, 'wood1')
    cv.px(cx + 2.1, hy - 1.2, 'dusk2')                                      # its two holes
    cv.px(cx + 3.1, hy - 1.2, 'dusk2')
    cv.px(cx + 4.0, hy - 3.6, 'wood3')


# ------------------------------------------------------------------------------------------------
# Scene C: Haru's face on the pillow, glowing flakes on the blanket, his hand (true 19-22).
# A child's face: big round forehead under a thick fringe, full cheeks, small nose and chin,
# closed eyes drawn as lashes curving down; skin in three steps, lit from the window (right).
def draw_sleeping_face(cv, cx, cy, r, stir=False):
    X, Y = grid()
    # the head: a child's face, round cheeks and a small chin, tilted a little on the pillow
    head = (((X - cx) / r) ** 2 + ((Y - cy) / (r * 1.0)) ** 2) <= 1
    jaw = (((X - cx + r * 0.04) / (r * 0.86)) ** 2 + ((Y - cy - r * 0.2) / (r * 0.86)) ** 2) <= 1
    face = head | jaw
    cv.fill_mask(face, 'skin1')
    # one soft step of shade: along the far (left) edge and under the chin
    shade = face & ~((((X - cx - r * 0.1) / (r * 0.98)) ** 2 + ((Y - cy + r * 0.04) / (r * 1.0)) ** 2) <= 1)
    cv.fill_mask(shade, 'skin0')
    # the ear on the near side
    ear = (((X - cx - r * 0.95) / (r * 0.16)) ** 2 + ((Y - cy - r * 0.12) / (r * 0.24)) ** 2) <= 1
    cv.fill_mask(ear & ~face, 'skin1')
    cv.px(cx + r * 0.98, cy + r * 0.1, 'skin0')
    # hair: a thick dark cap with a soft, uneven fringe over the forehead, longer at the sides
    fringe = cy - r * 0.28 + 2.2 * np.abs(np.sin((X - cx) * 0.45)) + 0.6 * np.abs(X - cx) / r * r * 0.25
    top = head & (Y < fringe)
    sides = head & (np.abs(X - cx) > r * 0.8) & (Y < cy + r * 0.1)
    hair = (top | sides) & ~ear
    cv.fill_mask(hair, 'wood1')
    cv.fill_mask(hair & (X < cx - r * 0.5), 'wood0')
    # a lit sheen on the crown, and a few strands
    cv.fill_mask(hair & ((((X - cx - r * 0.2) / (r * 0.45)) ** 2 + ((Y - cy + r * 0.72) / (r * 0.1)) ** 2) <= 1), 'wood2')
    if r >= 14:
        for q in range(-3, 4):
            x = cx + q * r * 0.2
            cv.line(x, cy - r * 0.62, x - r * 0.06, cy - r * 0.36, 'wood0')
    # closed eyes: two curves bowing down, with lashes; round cheeks; a tiny nose and mouth
    ey = cy + r * 0.1
    for x in (cx - r * 0.38, cx + r * 0.34):
        w = r * 0.2
        if r >= 14:
            cv.fill_mask(face & ((((X - x) / (w * 0.8)) ** 2 + ((Y - ey - r * 0.32) / (r * 0.1)) ** 2) <= 1), 'rose2')
        if r < 14:
            # small: a plain, peaceful line for each closed eye
            cv.line(x - 1, ey + 1, x + 1, ey + 1, 'wood0')
        elif stir:
            cv.line(x - w, ey, x + w, ey, 'wood0')
            cv.line(x - w * 0.3, ey - 1, x + w * 0.3, ey - 1, 'wood0')
        else:
            cv.line(x - w, ey - 1, x - w * 0.5, ey + 1, 'wood0')
            cv.line(x - w * 0.5, ey + 1, x + w * 0.5, ey + 1, 'wood0')
            cv.line(x + w * 0.5, ey + 1, x + w, ey - 1, 'wood0')
            cv.px(x - w * 0.3, ey + 2, 'wood1')                              # lashes
            cv.px(x + w * 0.3, ey + 2, 'wood1')
    cv.px(cx + r * 0.0, cy + r * 0.36, 'skin0')
    cv.px(cx + r * 0.05, cy + r * 0.36, 'skin0')
    mx, my = cx - r * 0.02, cy + r * 0.62
    cv.line(mx - r * 0.08, my, mx + r * 0.08, my, 'rose1')
    if r >= 14:
        cv.px(mx, my + 1, 'rose1')
    cv.outline_mask(face | ear | hair, 'wood0')
    return face | ear | hair


def face_close(settled=0, fingers=False, snow=0):
    cv = Canvas(FW, FH, 'night1')
    X, Y = grid()
    # the pillow: cream, a soft crease and the dent of his head, shaded at its lower edge
    cv.rect(6, 28, 122, 64, 'cream')
    cv.rect(6, 84, 122, 8, 'dusk4')
    cv.line(10, 34, 40, 30, 'dusk4')
    cv.fill_mask(((((X - 70) / 40) ** 2 + ((Y - 70) / 16) ** 2) <= 1) & (Y > 62), 'dusk4')
    cv.outline_mask((X >= 6) & (X < 128) & (Y >= 28) & (Y < 92), 'night0')
    draw_sleeping_face(cv, 68, 56, 23, stir=fingers)
    # the blanket across the lower part, pulled up to his chin
    cv.poly([(0, 92), (40, 82), (120, 78), (192, 84), (192, 132), (0, 132)], 'frost0')
    cv.poly([(0, 92), (40, 82), (120, 78), (192, 84), (192, 88), (120, 83), (40, 87), (0, 97)], 'frost1')
    for k in range(0, 192, 12):
        cv.line(k, 98 + (k % 24) // 6, k + 8, 96 + (k % 24) // 6, 'frost1')
    # his small hand lying on the blanket, the pyjama cuff
    hx, hy = 136, 100
    cuff = cv.poly([(hx - 24, hy - 6), (hx - 9, hy - 7), (hx - 8, hy + 6), (hx - 24, hy + 6)], 'frost2')
    cv.line(hx - 24, hy - 2, hx - 9, hy - 3, 'frost1')
    cv.line(hx - 24, hy + 2, hx - 9, hy + 1, 'frost1')
    hand = cv.poly([(hx - 9, hy - 6), (hx + 2, hy - 7), (hx + 8, hy - 4), (hx + 8, hy + 4), (hx - 9, hy + 5)], 'skin1')
    for i in range(4):
        fx = hx + 7 + i * 3
        if fingers and i in (1, 2):
            hand |= cv.poly([(fx, hy - 3), (fx + 2, hy - 6), (fx + 3, hy - 5), (fx + 2, hy - 1)], 'skin1')
        else:
            hand |= cv.poly([(fx, hy - 3 + i), (fx + 2, hy - 3 + i), (fx + 3, hy + 3), (fx + 1, hy + 4)], 'skin1')
    hand |= cv.poly([(hx - 2, hy + 4), (hx + 4, hy + 4), (hx + 7, hy + 7), (hx + 4, hy + 8)], 'skin1')   # thumb
    cv.fill_mask(hand & (Y > hy + 2), 'skin0')
    cv.px(hx - 3, hy - 4, 'warm3')
    cv.px(hx - 2, hy - 4, 'warm3')
    cv.outline_mask(hand | cuff, 'rose0')
    # glowing flakes settling
    r = rng(40)
    for i in range(12 + settled * 8):
        x, y = r.randint(4, 188), r.randint(90, 128)
        if not (hand | cuff)[y, x]:
            cv.px(x, y, 'warm3' if i % 2 else 'warm2')
    # flakes fall over the night beyond the pillow only
    for (x, y, i) in snow_positions(4, 16, snow, 0, FW, 0, 80):
        xi, yi = int(x), int(y)
        if xi >= 130 or yi < 27:
            cv.px(x, y, 'warm2' if i % 2 else 'warm3')
    return cv


# ------------------------------------------------------------------------------------------------
# Scene D: the two hands (true 23, and 24-30 dissolving).  Her hand is a grown-up's, long
# fingered; his is a child's, about six tenths of hers, held inside hers.
def _limb_poly(x0, y0, x1, y1, w0, w1):
    nx, ny = -(y1 - y0), x1 - x0
    n = math.hypot(nx, ny) or 1.0
    nx, ny = nx / n, ny / n
    return [(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (x1 + nx * w1 / 2, y1 + ny * w1 / 2),
            (x1 - nx * w1 / 2, y1 - ny * w1 / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)]


def _digit(cv, x0, y0, x1, y1, w0, w1, base='skin1'):
    """A finger from its root (x0, y0) to its tip (x1, y1), w0 wide at the root and w1 at the
    round tip; returns its mask."""
    m = cv.poly(_limb_poly(x0, y0, x1, y1, w0, w1), base)
    m |= cv.ellipse(x1, y1, w1 / 2, w1 / 2, base)
    return m


def _capsule(X, Y, pts, radii):
    """A rounded tube along the points pts, its radius going smoothly through radii: fingers,
    wrists and hands that taper and end round."""
    m = np.zeros(X.shape, bool)
    for (a, b, ra, rb) in zip(pts, pts[1:], radii, radii[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = np.clip(((X + 0.5 - a[0]) * dx + (Y + 0.5 - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0)
        d = np.hypot(X + 0.5 - a[0] - t * dx, Y + 0.5 - a[1] - t * dy)
        m |= d <= ra + (rb - ra) * t
    return m


def _round_form(cv, m, base, lit, shade, k=2):
    """Fill m and model it as a rounded form lit from the window at the upper right: a lit rim
    on that side, a shaded one away from it."""
    def at(dx, dy):
        return np.roll(np.roll(m, -dy, axis=0), -dx, axis=1)
    cv.fill_mask(m, base)
    cv.fill_mask(m & ~at(-k, k), shade)
    cv.fill_mask(m & ~at(1, -1) & at(-k, k), lit)


# her hands the same peach as her face, shaded a step darker and edged in dark brown; his a
# child's, smaller, paler and pinker, edged in a soft rose: two hands of two people, never one
MUM_SKIN, MUM_SHADE, MUM_EDGE = 'skin1', 'skin0', 'wood1'
KID_SKIN, KID_SHADE, KID_EDGE = 'cream', 'skin1', 'rose1'
# his hospital gown
GOWN, GOWN_SHADE, GOWN_EDGE = 'dusk4', 'dusk3', 'dusk1'


def hands(pale=0.0, snow=0):
    """His small hand lying on the hospital blanket in the short sleeve of his gown, and hers come
    from the upper right out of the green sleeve of her coat, turned palm up under his: her thumb
    laid across his knuckles, her four fingers curled up round its lower edge; his small fingers
    rest over her palm."""
    cv = Canvas(FW, FH, 'frost0')
    X, Y = grid()
    # the blanket filling the picture, lying in a few long soft folds: each fold a gentle rise,
    # lit on the side toward the window light (upper right) and shaded on the other, the tones
    # dithered into one another; the turned-down edge of the white sheet across the top corner
    hgt = np.zeros((FH, FW))
    for (ax, ay, bx, by, w) in ((-10, 30, 60, 132, 9.0), (70, -10, 150, 132, 11.0), (150, -10, 200, 90, 8.0),
                                (-10, 80, 40, 132, 6.0)):
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy)
        dist = ((X - ax) * dy - (Y - ay) * dx) / n
        bend = 6.0 * np.sin((((X - ax) * dx + (Y - ay) * dy) / n) / 30.0)
        hgt += np.exp(-((dist + bend) / w) ** 2)
    lit = (np.roll(hgt, 1, axis=0) - np.roll(hgt, -1, axis=0)) * 1.0 + \
          (np.roll(hgt, -1, axis=1) - np.roll(hgt, 1, axis=1)) * 1.0
    th = bayer(FH, FW)
    cv.fill_mask(lit * 3.2 > th + 0.35, 'frost1')
    cv.fill_mask(-lit * 3.2 > th + 0.35, 'night3')
    sheet = cv.poly([(-2, -2), (124, -2), (100, 6), (56, 12), (20, 20), (-2, 26)], 'frost2')
    cv.fill_mask(sheet & (Y < 22 - X * 0.12) & (Y < 4 + (124 - X) * 0.08), 'frost3')
    cv.line(-2, 26, 20, 20, 'frost1')
    cv.line(20, 20, 56, 12, 'frost1')
    cv.line(56, 12, 100, 6, 'frost1')
    cv.line(100, 6, 124, -2, 'frost1')
    cv.line(-2, 27, 20, 21, 'night3')                               # its shadow on the blanket
    cv.line(20, 21, 56, 13, 'night3')
    cv.line(56, 13, 100, 7, 'night3')

    # his arm from the lower left in the long sleeve of his pyjama top, as in the hospital bed,
    # down to its cuff; his thin wrist out of it
    fore = _capsule(X, Y, ((36, 114), (54, 106), (73, 97.4)), (6.0, 5.2, 4.0))
    gown = cv.poly(_limb_poly(-12, 134, 60, 102.4, 30, 15), GOWN)
    cv.line(-2, 122, 50, 100.6, 'frost3')                           # the lit top of the sleeve
    cv.line(-2, 126, 40, 108, GOWN_SHADE)                           # folds in the sleeve
    cv.line(8, 133, 48, 115, GOWN_SHADE)
    cv.line(30, 119, 44, 111, GOWN_SHADE)
    cv.line(54.6, 97.0, 59.6, 108.4, GOWN_SHADE)                    # the cuff's seam
    cv.outline_mask(gown, GOWN_EDGE)
    fore &= ~gown
    # her arm from the upper right in the sleeve of her green work coat, ending in a broad
    # turned-back cuff: a lit band with its button, a dark seam above it
    sleeve = cv.poly([(150, -2), (196, -2), (196, 30), (146, 60), (126, 40)], 'moss1')
    cv.fill_mask(sleeve & (Y > 30 + (X - 126) * 0.2), 'moss0')
    cv.line(127, 39, 151, -2, 'moss2')
    for (x0_, y0_, x1_, y1_) in ((140, 24, 150, 33), (150, 12, 161, 21), (161, 1, 171, 9)):
        cv.line(x0_, y0_, x1_, y1_, 'moss0')                        # creases round the forearm
        cv.line(x0_, y0_ - 1, x1_, y1_ - 1, 'moss2')
    cuff = cv.poly([(130, 36), (151, 57), (139, 67), (118, 46)], 'moss2')
    cv.fill_mask(cuff & (Y > 50 + (X - 118) * 0.35), 'moss1')
    cv.line(130, 35, 151, 56, 'ink')                                # the seam between sleeve and cuff
    cv.line(131, 36, 151, 57, 'moss0')
    cv.rect(141, 56, 3, 3, 'warm1')                                 # its button
    cv.px(141, 56, 'warm3')
    cv.outline_mask(sleeve | cuff, 'ink')
    # her hand out of the cuff, turned palm up under his: a wrist narrower than the cuff round
    # it, widening to the heel of her hand and the palm, which goes on under his hand and shows
    # round its edges
    palm = _capsule(X, Y, ((127, 57), (115, 71), (101, 87), (92, 99)), (6.8, 7.4, 10.0, 10.2))
    palm &= ~cuff
    _round_form(cv, palm, MUM_SKIN, MUM_SKIN, MUM_SHADE)
    edge_d = ((Y + 0.5 - 46) - (X + 0.5 - 118)) / math.sqrt(2.0)   # how far out of the cuff
    cv.fill_mask(palm & (edge_d < 2.2), MUM_SHADE)                  # the cuff's shadow on her wrist
    cv.line(112, 80, 104, 92, MUM_SHADE)                            # the crease across her palm
    cv.outline_mask(palm, MUM_EDGE)
    # his small hand lying in hers, palm down: the back of a child's hand from the wrist to
    # the knuckles, four short fingers over her palm, bent a little at the ends, and his thumb
    # on the far side; a pale child's skin (cream dithered into peach), shaded in rose
    ux, uy = 0.948, -0.318                                          # along his hand
    vx, vy = -uy, ux                                                # across it, toward its lower edge
    back = _capsule(X, Y, ((72, 97.4), (79, 95.0), (85, 93.0)), (4.0, 4.5, 4.7))
    fx_, fy_ = 0.924, 0.382                                           # his fingers, droop over her palm
    kid = fore | back
    offs = (-3.3, -1.1, 1.1, 3.3)
    tips = []
    for j, off in enumerate(offs):
        rx, ry = 86.0 + vx * off, 93.0 + vy * off
        ln = (5.4, 6.4, 6.0, 5.0)[j]
        mx, my = rx + (ux + fx_) * ln * 0.3, ry + (uy + fy_) * ln * 0.3
        tx, ty = rx + fx_ * ln, ry + fy_ * ln
        tips.append((tx, ty))
        kid |= _capsule(X, Y, ((rx, ry), (mx, my), (tx, ty)), (1.2, 1.1, 1.0))
    kthumb = _capsule(X, Y, ((78.0, 92.6), (80.6, 90.0), (83.0, 89.0)), (1.6, 1.3, 1.1))
    kid |= kthumb
    cv.fill_mask(kid, KID_SKIN)                                     # flat, lit from above
    cv.fill_mask(kid & ~np.roll(np.roll(kid, -2, axis=0), 1, axis=1), KID_SHADE)   # its shaded lower edge
    cv.fill_mask(kid & ~np.roll(kid, -1, axis=0), 'rose2')
    for j in range(3):                                              # where his fingers part
        g = (offs[j] + offs[j + 1]) / 2.0
        gx, gy = 86.0 + vx * g, 93.0 + vy * g
        ex, ey = (tips[j][0] + tips[j + 1][0]) / 2.0, (tips[j][1] + tips[j + 1][1]) / 2.0
        cv.line(gx + fx_ * 1.0, gy + fy_ * 1.0, ex - fx_ * 0.6, ey - fy_ * 0.6, 'rose1')
    for off in offs:                                                # his small knuckles
        cv.px(85.4 + vx * off, 92.6 + vy * off, KID_SHADE)
    cv.line(79.2, 92.0, 81.6, 90.2, KID_SHADE)                        # his thumb's underside
    cv.outline_mask(kid, KID_EDGE)
    # her fingers curled up from under his hand round its lower edge: four short rounded ends
    # side by side, only their tips lying over it, a knuckle crease on each
    hers = palm.copy()
    for (r0, r1) in (((72.4, 105.0), (73.4, 100.8)), ((77.6, 104.0), (78.4, 99.4)), ((82.8, 102.6), (83.4, 98.0)),
                     ((88.0, 101.0), (88.4, 96.8))):
        f = _capsule(X, Y, (r0, r1), (2.7, 2.5))
        cv.fill_mask(f, MUM_SKIN)
        cv.fill_mask(f & (X < r1[0] - 1.0), MUM_SHADE)
        cv.line(r1[0] - 1.6, r1[1] + 2.6, r1[0] + 1.2, r1[1] + 2.2, MUM_SHADE)
        cv.outline_mask(f, 'wood0')                                 # a dark line between each
        hers |= f
    # her thumb come over from the heel of her hand and laid across the back of his, a filled
    # rounded shape tapering to its tip with its nail: lit along its top, shaded underneath,
    # edged dark all round where it lies over his hand
    thumb = _capsule(X, Y, ((107, 80.6), (98.0, 85.0), (88.4, 89.0)), (3.4, 2.8, 2.2))
    thumb &= ~(palm & (X > 103))
    cv.fill_mask(thumb, MUM_SKIN)
    cv.fill_mask(thumb & ~np.roll(np.roll(thumb, -2, axis=0), 1, axis=1), MUM_SHADE)
    cv.fill_mask(thumb & ~np.roll(thumb, 1, axis=0) & (X < 104), 'cream')
    ring = cv.outline_mask(thumb, MUM_EDGE)
    cv.fill_mask(ring & palm & ~kid & (X > 103), MUM_SHADE)          # only creased where it leaves her palm
    cv.rect(87, 88, 2, 2, 'warm3')                                  # her thumbnail
    cv.px(87, 89, MUM_SKIN)
    hers |= thumb
    everything = hers | kid | sleeve | cuff | gown
    for (x, y, i) in snow_positions(5, 30, snow, 0, FW, 0, FH, speed=1.5):
        if not everything[int(y), int(x)]:
            cv.px(x, y, 'warm3' if i % 2 else 'warm2')
    # the dream pales into white light, the hands with everything else
    fade_white(cv, pale)
    return cv


# ------------------------------------------------------------------------------------------------
# Scene F/G: the hospital room on New Year's Eve, drawn at a distance z around a focus point
class Cam:
    def __init__(self, z, fx, fy):
        self.z, self.fx, self.fy = z, fx, fy

    def p(self, x, y):
        return (self.fx + (x - self.fx) * self.z + (96 - self.fx), self.fy + (y - self.fy) * self.z + (66 - self.fy))

    def rect(self, cv, x, y, w, h, c):
        a = self.p(x, y)
        b = self.p(x + w, y + h)
        cv.poly([(a[0], a[1]), (b[0], a[1]), (b[0], b[1]), (a[0], b[1])], c)

    def ell(self, cv, x, y, rx, ry, c):
        a = self.p(x, y)
        return cv.ellipse(a[0], a[1], max(0.6, rx * self.z), max(0.6, ry * self.z), c)

    def poly(self, cv, pts, c):
        return cv.poly([self.p(x, y) for x, y in pts], c)

    def line(self, cv, x0, y0, x1, y1, c):
        a = self.p(x0, y0)
        b = self.p(x1, y1)
        cv.line(a[0], a[1], b[0], b[1], c)


def hospital(z=1.0, fx=96, fy=66, snow=0, mum_head='bowed', mouth=0, eyes='closed', tear=False,
             hand_to_mouth=False, pale=0.0, breath=0.0, squeeze=0.0, thumb=0.0, grip=0.0, head_dy=0.0,
             mum_eyes=None, tear_run=0.0, mum_look=None):
    """The hospital room at distance z.  Between two frames the two of them live a little:
    breath (0-1) lifts the blanket over his chest, squeeze (0-1) tightens her fingers over his
    hand, thumb (0-1) is where her thumb has stroked to along it, grip (0-1) how far his own
    fingers have closed round hers, head_dy lowers her head (she looks down at their hands),
    mum_eyes 'down' or 'blink' lowers or closes her eyes, tear_run how far the tear has run,
    mum_look 'hope' (his eyelids stir: her brows lift, her eyes widen, her lips part) or
    'relief' (he looks at her) how her face takes it."""
    cv = Canvas(FW, FH, 'night2')
    k = Cam(z, fx, fy)
    X, Y = grid()
    # pale blue walls, night; floor
    k.rect(cv, -200, -200, 600, 290, 'night3')
    k.rect(cv, -200, 90, 600, 300, 'night2')
    k.rect(cv, -200, 88, 600, 2, 'night4')
    # window with the streetlamp and the snow
    wx0, wy0, wx1, wy1 = 112, 14, 170, 58
    k.rect(cv, wx0 - 3, wy0 - 3, wx1 - wx0 + 6, wy1 - wy0 + 6, 'frost1')
    g = k.poly(cv, [(wx0, wy0), (wx1, wy0), (wx1, wy1), (wx0, wy1)], 'night1')
    lx, ly = k.p(wx1 - 14, wy0 + 12)
    cv.fill_mask(g & (np.abs(X - lx - 1) < max(1, z * 0.8)) & (Y > ly), 'ink')
    # the streetlamp: its warm light in three clean rings round the lamp, the lamp hanging from an
    # arm off the top of its post
    lamp_glow(cv, lx - 3 * z, ly + 0.5 * z, 14 * z, 4.6, mask=g)
    cv.fill_mask(g & (np.abs(X - lx - 1) < max(1, z * 0.8)) & (Y > ly - 2 * z) & (Y <= ly), 'ink')
    cv.fill_mask(g & (X >= lx - 7 * z) & (X < lx + 1 + max(1, z * 0.8)) & (Y >= ly - 2 * z) &
                 (Y < ly - 2 * z + max(1, z * 0.7)), 'ink')
    cv.rect(int(lx - 6 * z), int(ly - 1), int(6 * z), max(2, int(2 * z)), 'warm3')
    glow = lambda x, y: max(0.0, 1 - math.hypot(x - lx + 3 * z, (y - ly) * 1.2) / (16 * z))
    # the flakes fall within the window's own panes (spread over the whole frame, only three or
    # four of them were ever seen in the glass while she speaks of the snow)
    (sx0, sy0), (sx1, sy1) = k.p(wx0, wy0), k.p(wx1, wy1)
    draw_snow(cv, g, snow_positions(6, 34, snow, int(sx0), int(sx1) + 1, int(sy0), int(sy1) + 1, speed=2.0), glow)
    k.rect(cv, (wx0 + wx1) / 2, wy0, 1, wy1 - wy0, 'frost1')
    k.rect(cv, wx0 - 4, wy1 + 3, wx1 - wx0 + 8, 2, 'frost2')
    def ell(x, y, rx, ry):
        a = k.p(x, y)
        return ((X - a[0]) / max(0.6, rx * z)) ** 2 + ((Y - a[1]) / max(0.6, ry * z)) ** 2 <= 1

    def below(y):
        return Y >= k.p(0, y)[1]

    def right_of(x):
        return X >= k.p(x, 0)[0]

    def dot(x, y, c, w=1.0, h=1.0):
        a = k.p(x, y)
        cv.rect(int(a[0]), int(a[1]), max(1, int(round(w * z / 2.2))), max(1, int(round(h * z / 2.2))), c)

    # clock: ten to midnight; the four quarter marks make the hands easy to read
    cxk, cyk = k.p(88, 20)
    cv.ellipse(cxk, cyk, 6 * z, 6 * z, 'frost2')
    cv.ellipse(cxk, cyk, 5 * z, 5 * z, 'frost3')
    for (tx, ty) in ((0, -4.3), (4.3, 0), (0, 4.3), (-4.3, 0)):
        dot(88 + tx - 0.4, 20 + ty - 0.4, 'dusk3', 1.0, 1.0)
    k.line(cv, 88, 20, 88 - 0.3, 17.2, 'ink')                   # the hour hand, almost at twelve
    k.line(cv, 88, 20, 88 - 3.6, 20 - 2.1, 'ink')               # the minute hand at ten to
    dot(87.7, 19.7, 'ink', 1.0, 1.0)
    # bedside table with the little radio (red power light)
    k.rect(cv, 20, 64, 22, 26, 'frost1')
    k.rect(cv, 20, 64, 22, 2, 'frost2')
    k.rect(cv, 24, 56, 14, 8, 'red1')
    k.rect(cv, 24, 56, 14, 1, 'red2')
    k.rect(cv, 25, 57, 6, 6, 'cream')                # his radio's round speaker in its ring
    k.rect(cv, 26, 58, 4, 4, 'dusk3')
    k.rect(cv, 32, 58, 5, 2, 'frost2')               # and its tuning scale
    a = k.p(35, 59)
    cv.rect(int(a[0]), int(a[1]), max(1, int(z)), max(1, int(z)), 'red2')
    # the hospital bed: a tubular metal head rail, the mattress on its frame, the legs on small
    # wheels; the pillow, plump, its corners pulled in and its lower edge in shadow
    # the bed stands out from the wall on the floor: its shadow under it
    k.rect(cv, 44, 98.4, 70, 1.8, 'night1')
    k.rect(cv, 44, 66, 70, 20, 'frost2')
    k.rect(cv, 44, 84, 70, 4, 'night4')
    k.rect(cv, 44, 84, 70, 0.6, 'frost1')
    for lx_ in (47, 111.6):
        # the legs, tubes down from the frame, each on a castor: a small fork holding a grey
        # wheel with its light hub
        k.rect(cv, lx_, 88, 1.6, 8.6, 'night4')
        k.rect(cv, lx_, 88, 0.6, 8.6, 'frost1')
        k.rect(cv, lx_ - 0.4, 96.4, 2.4, 0.8, 'frost1')
        k.ell(cv, lx_ + 0.8, 98.2, 1.3, 1.2, 'dusk2')
        dot(lx_ + 0.5, 97.9, 'dusk4', 0.8, 0.8)
    k.rect(cv, 42, 52, 4, 47, 'night4')                               # the head rail's post to the floor
    k.rect(cv, 42, 52, 1, 47, 'frost1')
    k.rect(cv, 41.4, 98.6, 5.2, 0.8, 'night1')                        # its foot
    k.rect(cv, 42, 51, 9, 1.6, 'night4')                              # the rail's top bar
    k.rect(cv, 42, 51, 9, 0.6, 'frost1')
    k.rect(cv, 49.4, 51, 1.4, 8, 'night4')                            # its far post, behind the pillow
    pil = k.poly(cv, [(48, 58.6), (50, 56.8), (58.5, 57.6), (67, 56.8), (69, 58.6), (68.4, 62.5),
                      (69, 67.2), (67, 68.2), (58.5, 67.4), (50, 68.2), (48, 67.2), (48.6, 62.5)],
                 'frost3')
    cv.fill_mask(pil & below(65.6), 'frost2')
    cv.fill_mask(pil & ell(58.5, 62.5, 8.2, 5.2) & ~ell(58.0, 61.6, 7.6, 4.6), 'frost2')   # the dent
    cv.outline_mask(pil, 'frost1')
    # Haru: a child's round face, shaded in steps, lit from the window on the right; his
    # dark hair under a white bandage wound round his head
    face = ell(58, 60.3, 5.3, 5.6)
    cv.fill_mask(face, 'skin1')
    small = z < 1.5                     # seen from the door: a young face, only eyes and mouth
    cv.fill_mask(face & ~ell(59.3, 59.6, 5.4, 5.9), 'skin0')
    if not small:
        cv.fill_mask(face & below(65.2), 'skin0')
    ear = ell(63.2, 61, 1.0, 1.5) & ~face
    cv.fill_mask(ear, 'skin0')
    hair = ell(58, 57.2, 6.0, 4.2) & ~below(58.2)
    cv.fill_mask(hair | (ell(58, 58, 6.0, 4.5) & ~right_of(53.5) & ~below(61)), 'wood0')
    band = ell(58, 58.6, 6.3, 6.3) & below(55.4) & ~below(57.8)
    cv.fill_mask(band, 'cream')
    cv.fill_mask(band & below(57.1), 'dusk4')
    if not small:
        k.line(cv, 61, 55.6, 62.5, 57.6, 'dusk4')                  # where the bandage is wound
    cv.fill_mask(hair & ~below(54.8) & right_of(56) & ~right_of(60), 'wood1')
    for ex in (55.8, 60.0):
        if small:
            k.line(cv, ex - 0.8, 60.3, ex + 0.6, 60.3, 'wood0')     # closed, a short line
            continue
        if eyes == 'closed':
            k.line(cv, ex - 0.9, 60.0, ex, 60.5, 'wood0')
            k.line(cv, ex, 60.5, ex + 0.9, 60.0, 'wood0')
        elif eyes == 'flutter':
            k.line(cv, ex - 0.9, 60.2, ex + 0.9, 60.2, 'wood0')
            dot(ex - 0.2, 60.5, 'ink', 1.2, 0.6)
        elif eyes == 'half':
            k.line(cv, ex - 0.9, 59.7, ex + 0.9, 59.7, 'wood0')
            dot(ex - 0.5, 60.0, 'ink', 1.6, 1.0)
        else:
            # open, round and wet, looking up at her; soft lids, nothing sly
            dot(ex - 0.5, 59.2, 'ink', 1.8, 2.2)
            dot(ex - 0.2, 59.2, 'frost3', 0.7, 0.7)
            k.line(cv, ex - 1.2, 58.6, ex - 0.6, 58.4, 'wood0')
            k.line(cv, ex + 0.3, 58.4, ex + 0.9, 58.6, 'wood0')
        if z >= 2.0:
            dot(ex - 0.6, 62.0, 'rose2', 1.8, 0.9)                    # cheek
    if not small:
        dot(57.8, 61.4, 'skin0', 0.8, 0.8)                            # nose
    if small:
        k.line(cv, 57.0, 63.3, 58.6, 63.3, 'rose1')                # asleep: the mouth closed, a short line
    elif eyes == 'open':
        # a weak, relieved smile: the corners only just lifted
        k.line(cv, 57.2, 63.6, 58.8, 63.6, 'rose1')
        dot(56.6, 63.0, 'rose1', 0.8, 0.8)
        dot(59.0, 63.0, 'rose1', 0.8, 0.8)
    else:
        k.line(cv, 57.2, 63.3, 58.8, 63.3, 'rose1')
    # the blanket over him, its sheet turned down at his chest; his arm lies on top of it.  The
    # blanket takes the shape of him, seen from the side: the chest (rising and falling with his
    # breath), the small dip at his waist, his hip, his knees a little drawn up, his shins and the
    # bump of his feet, then it falls to the end of the bed; its top lit where it faces the
    # window, a step darker where it turns away, folds hanging from the hollows to the hem
    rise = (1.6 if z < 1.5 else 1.0) * breath                        # from the door a breath needs a little more to show
    prof = [(60.0, 66.2), (62.0, 64.4 - 0.5 * rise), (65.0, 62.9 - rise), (69.0, 62.4 - rise),
            (73.0, 63.0 - 0.6 * rise), (76.5, 64.4 - 0.2 * rise), (80.0, 63.4), (83.5, 62.6), (87.0, 63.4),
            (90.5, 63.0), (93.5, 61.8), (96.0, 62.3), (99.5, 64.2), (103.0, 64.8), (105.5, 63.4),
            (107.3, 60.8), (109.2, 61.2), (111.0, 63.8), (112.6, 65.2), (114.0, 66.6)]
    px_ = np.linspace(60.0, 114.0, 109)
    py_ = np.interp(px_, [q[0] for q in prof], [q[1] for q in prof])
    py_ = np.convolve(np.pad(py_, 2, mode='edge'), np.ones(5) / 5, mode='valid')      # rounded
    outline = list(zip(px_, py_))
    blanket = k.poly(cv, outline + [(114.0, 86.0), (57.0, 86.0), (57.0, 70.0)], 'frost1')
    # its top, where the light from the window falls, down to where it turns over the side
    # of the mattress; the contour lit more where the cloth slopes down toward the window and
    # a step darker where it turns away
    cv.fill_mask(blanket & ~below(67.8), 'frost2')
    slope = np.gradient(py_, px_)
    for (x_, y_, s_) in zip(px_, py_, slope):
        if s_ > 0.2:
            k.rect(cv, x_ - 0.25, y_, 0.5, 1.0, 'frost3')
        elif s_ < -0.3:
            k.rect(cv, x_ - 0.25, y_ + 0.4, 0.5, 1.6, 'frost1')
    k.line(cv, 57, 68.0, 114, 68.0, 'frost1')                       # the edge over the mattress
    # folds falling from the hollows (waist, behind the knee, over the ankles) to the hem, and
    # a lit fold from the knee
    for (fx0, fy0, fx1, fy1, c_) in ((76.5, 66.0, 74.0, 84.0, 'frost0'), (88.0, 65.4, 87.0, 84.0, 'frost0'),
                                     (102.5, 66.0, 104.5, 84.0, 'frost0'), (94.5, 64.6, 95.5, 82.0, 'frost2'),
                                     (110.6, 66.0, 112.6, 83.0, 'frost0')):
        k.line(cv, fx0, fy0, fx1, fy1, c_)
        if c_ == 'frost0':
            k.line(cv, fx0 + 0.9, fy0 + 0.4, fx1 + 0.9, fy1, 'frost2')
    k.rect(cv, 57, 83.4, 57, 0.8, 'frost0')                         # the mattress's edge under it
    k.rect(cv, 57, 85.2, 57, 0.8, 'frost2')                         # the hem
    cv.outline_mask(blanket, 'frost0')
    # above the blanket, turned down across his chest, his shoulder and the top of his chest
    # in the gown (rising with his breath), its round collar, and his neck from under his chin
    # into it; the gown tucked in behind his head on the pillow
    cr = 0.6 * rise
    chest = cv.poly_mask([k.p(x, y) for x, y in ((57.2, 70.0), (57.2, 66.4), (59.4, 64.8), (62.6, 63.8 - cr),
                                                  (66.6, 63.4 - cr), (70.0, 64.2 - cr), (71.2, 69.2))]) & ~face
    # the gown over his chest a step darker than his sleeve, which lies over it in the light
    cv.fill_mask(chest, GOWN_SHADE)
    cv.fill_mask(chest & ~right_of(59.4), 'dusk2')                  # turned away from the window
    neck = ell(59.6, 65.8, 1.9, 1.5) & ~face & chest
    cv.fill_mask(neck, 'skin0')
    cv.outline_mask(chest, GOWN_EDGE)
    if not small:
        k.line(cv, 57.8, 66.6, 59.4, 67.6, GOWN_EDGE)               # the collar round his neck
        k.line(cv, 59.4, 67.6, 61.2, 66.8, GOWN_EDGE)
        k.line(cv, 63.0, 65.4 - cr, 66.0, 65.6 - cr, 'frost2')      # the lit top of his shoulder
    # the sheet turned down over the blanket at his chest, its edge lit, its fold in shade
    sy1 = np.interp(68.5, px_, py_)
    sheet = k.poly(cv, [(57.0, 69.4), (68.8, 68.4), (69.4, 70.0), (68.6, 71.4), (57.0, 71.6)], 'frost3')
    k.line(cv, 57.2, 69.4, 68.6, 68.5, 'cream')
    k.line(cv, 57.2, 71.2, 68.4, 71.0, 'frost2')                    # its turned edge in shade
    cv.outline_mask(sheet & ~below(sy1), 'frost1')
    def limb(x0, y0, x1, y1, w0, w1, c):
        nx, ny = -(y1 - y0), x1 - x0
        n = math.hypot(nx, ny) or 1.0
        nx, ny = nx / n, ny / n
        return k.poly(cv, [(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (x1 + nx * w1 / 2, y1 + ny * w1 / 2),
                           (x1 - nx * w1 / 2, y1 - ny * w1 / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)], c)

    # his arm laid along the top of the sheet toward her in the long sleeve of his pyjama top:
    # the sleeve set on at a round shoulder with its seam, lit along its top and shaded under
    # it, down to a cuff at his wrist; only his wrist and hand bare (the hand is drawn with hers
    # below).  The top is a pale lilac grey, so the sleeve stands out against the blue-white
    # bed, and the skin against the sleeve
    gown = k.ell(cv, 65.0, 66.2, 2.6, 2.4, GOWN)                  # the round of his shoulder, past his chin
    gown |= limb(65.4, 66.8, 69.0, 69.8, 3.4, 2.5, GOWN)
    k.line(cv, 62.6, 68.4, 68.8, 70.8, GOWN_SHADE)                  # the shaded underside
    k.line(cv, 63.4, 64.2, 66.8, 64.6, 'frost3')                    # the lit top of the shoulder
    if not small:
        k.line(cv, 65.0, 66.8, 68.6, 68.6, 'cream')                 # and of the sleeve
        k.line(cv, 64.0, 64.6, 63.4, 67.8, GOWN_SHADE)              # the shoulder seam
    cv.outline_mask(gown, GOWN_EDGE)
    kid_arm = limb(68.8, 69.6, 70.8, 70.6, 1.9, 1.6, KID_SKIN)
    k.line(cv, 69.0, 70.4, 70.6, 71.2, KID_SHADE)                   # the underside of his wrist
    k.line(cv, 68.6, 68.4, 68.8, 71.0, GOWN_EDGE)                   # the cuff, his wrist out of it
    # the mother on a chair beside the bed, in her green coat (a red scarf, the collar lit by
    # the window), seen from the side, turned to him and bent a little toward him: she sits, her
    # back against the chair's back, her thighs along the seat, her knees at its front edge, her
    # shins down to the floor
    coat, coat_d, coat_l = 'moss1', 'moss0', 'moss2'
    if mum_head == 'bowed':
        hx, hy = 90, 64
    elif mum_head == 'lean':
        hx, hy = 84, 60
    else:
        hx, hy = 92, 58
    hy += head_dy
    # the chair: an adult's hospital chair standing on the floor in front of the bed, nearer to
    # us than the bed: a padded grey seat and a tall back on tubular legs, the two far legs a
    # little higher (further back on the floor) than the two near ones, a bar between them
    # and its shadow on the floor
    k.rect(cv, 84.0, 115.6, 30.0, 1.4, 'night1')                    # its shadow on the floor
    for lx_ in (88.6, 110.6):
        k.rect(cv, lx_ + 1.6, 99.0, 1.4, 14.6, 'night3')             # a far leg
        k.rect(cv, lx_, 99.0, 1.6, 17.0, 'night4')
        k.rect(cv, lx_, 99.0, 0.6, 17.0, 'frost1')
        k.rect(cv, lx_ - 0.4, 115.4, 2.4, 0.8, 'night1')                # its rubber foot
    k.rect(cv, 88.6, 108.0, 23.6, 1.0, 'night4')                     # the bar between the legs
    k.rect(cv, 88.6, 108.0, 23.6, 0.4, 'frost1')
    k.rect(cv, 102.8, 68.0, 10.8, 28.0, 'dusk2')                    # the back rest, behind her back
    k.rect(cv, 102.8, 68.0, 10.8, 1.0, 'dusk4')
    k.rect(cv, 112.6, 69.0, 1.0, 27.0, 'dusk3')
    k.rect(cv, 109.0, 96.0, 1.6, 2.0, 'night4')                     # the back's post into the seat
    k.rect(cv, 86.0, 96.2, 27.6, 3.6, 'dusk2')                      # the seat
    k.rect(cv, 86.0, 96.2, 27.6, 0.9, 'dusk3')
    k.rect(cv, 86.0, 99.0, 27.6, 0.8, 'dusk1')
    k.rect(cv, 86.0, 96.2, 0.8, 3.6, 'dusk3')                       # its rounded front edge

    # her legs in brown work trousers: the thighs level along the seat from her hip to the knee
    # just past its front edge, the shins (about as long as the thighs) down from the knee to
    # the floor; the far leg a step darker, its knee a little further on and its foot set back
    # under the seat, so both legs show; the near one in front, lit along the top of the thigh
    # and down the front of the shin; dark shoes flat on the floor pointing toward the bed
    trou, trou_d, trou_l = 'wood2', 'wood1', 'wood3'
    far_leg = limb(99.0, 92.4, 83.6, 92.4, 5.4, 4.8, trou_d)
    far_leg |= k.ell(cv, 83.6, 92.8, 2.5, 2.5, trou_d)
    far_leg |= limb(83.4, 94.2, 86.4, 113.6, 4.0, 3.2, trou_d)
    far_shoe = k.poly(cv, [(81.6, 113.0), (87.8, 113.0), (88.0, 115.4), (81.0, 115.4)], 'wood0')
    near_leg = limb(100.0, 93.4, 82.0, 93.2, 6.0, 5.2, trou)       # the thigh on the seat
    near_leg |= k.ell(cv, 82.0, 93.6, 2.8, 2.8, trou)              # the knee
    near_leg |= limb(81.6, 95.0, 79.8, 114.0, 4.8, 3.8, trou)       # the shin
    k.line(cv, 83.8, 96.0, 81.8, 113.4, trou_d)                     # its shaded back
    k.line(cv, 79.6, 95.6, 78.2, 113.0, trou_l)                     # the lit front of the shin
    k.line(cv, 80.4, 91.2, 93.0, 90.6, trou_l)                      # the lit top of the thigh and knee
    k.line(cv, 84.6, 96.2, 86.6, 96.2, trou_d)                      # the crease behind the knee
    near_shoe = k.poly(cv, [(74.0, 113.6), (81.2, 113.6), (81.4, 116.4), (73.4, 116.4)], 'wood0')
    k.line(cv, 74.8, 113.8, 80.6, 113.8, 'wood2')                   # the lit top of the shoe
    cv.outline_mask(far_leg | near_leg | far_shoe | near_shoe, 'ink')
    # leaning toward him: the upper body tilts from the hips
    lean = {'lean': -5.0, 'bowed': -2.0}.get(mum_head, 0.0)

    def tilt(x, y):
        return (x + lean * max(0.0, 94.0 - y) / 28.0, y)

    # her coat: the back and chest, bent at the hip, the skirt of the coat laid over her thighs
    # along the seat to just short of the knee
    body_pts = [(91, 65.6), (99.5, 65.4), (103.6, 68.4), (105.4, 73), (106.0, 81), (106.2, 89), (106.6, 96.8),
                (97.6, 96.8), (96.4, 96.0), (96.0, 92.6), (96.4, 90.6), (96.0, 89.8), (92.2, 87.4), (89.2, 81),
                (88.0, 74), (88.8, 68.6)]
    torso = k.poly(cv, [tilt(*q) for q in body_pts], coat)
    k.poly(cv, [tilt(*q) for q in ((88.8, 68.6), (88.0, 74), (89.2, 81), (92.2, 87.4), (96.0, 90.2), (98.0, 90.0),
                                   (94.4, 86.6), (91.6, 80.6), (90.6, 74), (91.2, 69.6))], coat_d)
    k.poly(cv, [tilt(*q) for q in ((103.6, 68.4), (105.4, 73), (106.0, 81), (106.2, 89), (106.4, 95),
                                   (104.2, 95), (104.0, 84), (103.2, 74), (101.6, 69.4))], coat_l)
    k.poly(cv, [(97.6, 96.8), (96.4, 96.0), (106.6, 95.2), (106.6, 96.8)], coat_d)   # under the thigh
    cv.outline_mask(torso, coat_d)
    k.line(cv, 96.8, 90.6, 101.0, 90.2, coat_l)                     # the lit top of her lap
    k.line(cv, 96.2, 91.4, 96.0, 95.6, coat_d)                      # the coat's hem across her thighs
    k.line(cv, *tilt(96.0, 90.6), 104.6, 93.4, coat_d)              # the fold at her hip
    k.line(cv, 86.0, 97.2, 106.6, 97.2, 'dusk1')                    # her weight's shadow on the seat
    # creases down the back where it bends
    k.line(cv, *tilt(100.5, 74), *tilt(101.6, 88), coat_d)
    k.line(cv, *tilt(96.0, 78), *tilt(97.0, 87), coat_d)
    for by in (76, 81.5, 87):
        bx = {76: 88.6, 81.5: 89.8, 87: 92.6}[by]
        dot(tilt(bx, by)[0] + 1.0, by, 'warm0')                     # the buttons down her front
    # her neck, rising out of the coat's collar into her head
    neck = limb(*tilt(94.0, 67.6), hx + 0.4, hy + 2.6, 4.2, 3.6, 'skin0')
    cv.outline_mask(neck, 'rose0')
    # the coat's collar standing up round it, lit along its edge
    k.poly(cv, [tilt(*q) for q in ((89.2, 67.6), (90.4, 64.6), (93.0, 66.2), (95.4, 72.0))], coat_l)
    k.poly(cv, [tilt(*q) for q in ((100.4, 64.6), (102.2, 67.2), (95.4, 72.0), (97.0, 66.0))], coat)
    k.line(cv, *tilt(90.4, 64.6), *tilt(95.4, 72.0), coat_d)
    k.line(cv, *tilt(95.4, 72.0), *tilt(100.4, 64.6), coat_d)
    # the knitted scarf she came in, wound once round her neck under the chin, one end thrown
    # back over her shoulder and hanging down her back
    k.poly(cv, [tilt(*q) for q in ((89.6, 67.8), (91.0, 65.4), (96, 64.6), (101.0, 65.4), (102.8, 68.2),
                                   (97, 69.6), (91, 69.8))], 'red1')
    k.line(cv, *tilt(91, 66.0), *tilt(101, 65.8), 'red2')
    k.poly(cv, [tilt(*q) for q in ((101.2, 67.4), (103.6, 67.8), (104.8, 76.6), (102.6, 77.0))], 'red1')
    k.line(cv, *tilt(103.2, 68.6), *tilt(104.4, 76.2), 'red2')
    k.line(cv, *tilt(103.0, 77.4), *tilt(104.8, 77.1), 'red2')     # the fringe

    # her head: hair tied back, a loose strand by the cheek
    cv.fill_mask(ell(hx + 4.5, hy + 1.5, 2.6, 2.4), 'wood1')               # the knot of hair
    hairm = ell(hx, hy, 6.3, 6.3)
    cv.fill_mask(hairm, 'wood1')
    cv.fill_mask(hairm & ~ell(hx - 0.8, hy - 0.8, 6.0, 6.0), 'wood0')
    cv.fill_mask(ell(hx + 1, hy - 4, 3.0, 1.2) & hairm, 'wood2')           # the lit crown
    if not small:
        # the strands of her bob falling from the crown, and its shaded underside by the neck
        for (sx0, sy0, sx1, sy1) in ((hx + 0.5, hy - 3.5, hx + 3.2, hy + 3.5),
                                     (hx + 2.6, hy - 2.8, hx + 5.0, hy + 2.2),
                                     (hx - 1.5, hy - 4.2, hx + 0.6, hy + 1.0)):
            k.line(cv, sx0, sy0, sx1, sy1, 'wood0')
        cv.fill_mask(hairm & below(hy + 4.2) & right_of(hx), 'wood0')
        k.line(cv, hx - 0.5, hy - 5.2, hx + 2.5, hy - 5.4, 'wood2')
    if mum_head == 'bowed':
        cv.fill_mask(ell(hx - 2.5, hy + 2.5, 3.6, 3.2) & ~ell(hx + 0.5, hy - 0.5, 5.2, 5.2), 'skin0')
    else:
        fm = ell(hx - 2.2, hy + 1.2, 4.3, 5.0)
        cv.fill_mask(fm, 'skin1')
        cv.fill_mask(fm & ~ell(hx - 3.0, hy + 1.0, 4.2, 5.0), 'skin0')      # the shadowed side
        cv.fill_mask(fm & below(hy + 5.2), 'skin0')
        lifted = 1.6 if (hand_to_mouth or mum_head == 'lean') and not small else 0.0
        cv.fill_mask(fm & ~below(hy - 1.6 - lifted), 'wood1')              # fringe
        cv.fill_mask(fm & ~below(hy - 1.0 - lifted) & right_of(hx - 4.0) & ~right_of(hx - 2.6), 'wood1')
        k.line(cv, hx + 1.4, hy - 2, hx + 1.8, hy + 5, 'wood1')           # the loose strand
        for ex in (hx - 4.6, hx - 1.4):
            if small:
                # from afar: one dark point, gone for a blink, lower when she looks down
                dot(ex - 0.4, hy + (0.9 if mum_eyes == 'down' else 0.3),
                    'skin0' if mum_eyes == 'blink' else 'wood0', 1.0, 1.0)
                continue
            near = ex < hx - 3
            if hand_to_mouth or mum_head == 'lean':
                # open and wet, looking down at him: the white, the dark eye at its near
                # corner with a glint; the lower lid a little red.  When his eyelids move
                # (hope) and when they open (relief) her eyes go wide
                wide = mum_look in ('hope', 'relief')
                dot(ex - 1.0, hy - (0.8 if wide else 0.4), 'cream', 3.0, 2.8 if wide else 2.2)
                dot(ex - 1.0, hy - 0.6, 'ink', 1.8, 2.8 if wide else 2.4)
                dot(ex - 0.8, hy - 0.5, 'cream', 0.8, 0.8)                   # its wet shine
                # sorrow: each brow raised at its inner end, by the nose, and falling away
                # to the outer end; a gap of skin between the brow and the fringe above it
                lift = {'hope': 0.5, 'relief': 0.3}.get(mum_look, 0.0) if wide else 0.0
                inner, outer = (ex + 1.0, ex - 1.1) if near else (ex - 1.0, ex + 1.1)
                k.line(cv, outer, hy - 1.2 - lift, (inner + outer) / 2, hy - 1.7 - lift, 'wood0')
                k.line(cv, (inner + outer) / 2, hy - 1.7 - lift, inner, hy - 2.5 - lift, 'wood0')
            elif mum_eyes == 'blink':
                k.line(cv, ex - 0.9, hy + 0.5, ex + 0.9, hy + 0.5, 'wood0')
                k.line(cv, ex - 0.9, hy - 1.3, ex + 0.9, hy - 1.5, 'wood2')
            else:
                # tired, the lids a little lowered, the eyes on his face (down and toward him,
                # at the near corner); the brows drawn up where they meet, in worry
                lid = 0.5 if mum_eyes == 'down' else 0.2
                droop = 0.4                                             # the outer corners fall
                k.line(cv, ex - 0.9, hy + lid + (droop if near else 0.0), ex + 0.9,
                       hy + lid + (0.0 if near else droop), 'wood0')
                dot(ex - 0.8, hy + lid + 0.4, 'ink', 1.6, 1.0 if mum_eyes == 'down' else 1.8)
                k.line(cv, ex - 1.0, hy - (0.6 if near else 1.5), ex + 1.0, hy - (1.5 if near else 0.6), 'wood1')
        if small:
            dot(hx - 5.6, hy + 2.2, 'skin0', 0.9, 1.0)                      # nose
        else:
            # a small nose turned toward him: its shaded side down from between the eyes and
            # the shadow under its tip
            k.line(cv, hx - 3.2, hy + 0.9, hx - 3.7, hy + 2.3, 'skin0')
            dot(hx - 3.4, hy + 2.6, 'skin0', 1.4, 0.9)
        if small:
            # from afar a single soft lip point, a shade darker and redder as she speaks
            dot(hx - 4.4, hy + 4.0, 'red2' if mouth else 'rose2', 1.0, 1.0)
        elif mum_look == 'hope':
            # a breath caught: the mouth a little open, round, its lower lip lit
            k.ell(cv, hx - 3.8, hy + 4.3, 0.55, 0.75, 'red0')
            dot(hx - 3.9, hy + 5.0, 'rose2', 1.0, 0.9)
        elif mouth:
            # talking: the lips parted, the lower one lit
            k.ell(cv, hx - 4.0, hy + 4.0, 1.0, 0.6, 'red0')
            dot(hx - 4.6, hy + 4.6, 'rose2', 1.8, 0.9)
        elif mum_head == 'lean':
            # sad: the mouth pressed small, its corners turned down, the lower lip under it
            k.line(cv, hx - 5.0, hy + 4.6, hx - 4.4, hy + 4.1, 'rose0')
            k.line(cv, hx - 4.4, hy + 4.1, hx - 3.4, hy + 4.1, 'rose0')
            k.line(cv, hx - 3.4, hy + 4.1, hx - 2.9, hy + 4.6, 'rose0')
            dot(hx - 4.6, hy + 4.9, 'rose2', 1.8, 0.9)
        else:
            k.line(cv, hx - 5.0, hy + 4.0, hx - 3.0, hy + 4.0, 'rose1')
        if tear and not small:
            # a tear under the far eye: a thin wet track down the cheek from the lower lid and
            # the bright drop at its end, further down as it runs
            ty0 = hy + 1.5
            ty1 = ty0 + 0.8 + 2.6 * tear_run
            k.line(cv, hx - 1.7, ty0, hx - 1.8 - 0.2 * tear_run, ty1 - 0.6, 'frost2')
            tx_, ty_ = k.p(hx - 2.3 - 0.2 * tear_run, ty1)
            tx_, ty_ = int(tx_), int(ty_)
            # the drop: a round bead, bright where the window catches it, shaded at its foot
            cv.px(tx_, ty_, 'cream')
            cv.px(tx_ + 1, ty_, 'frost2')
            cv.px(tx_, ty_ + 1, 'frost2')
            cv.px(tx_ + 1, ty_ + 1, 'frost1')
            cv.px(tx_ + 1, ty_ - 1, 'frost2')
    def arm(sh, wr, bend, w_up, w_fore, colour, edge, elbow=None):
        """A sleeved arm from the shoulder sh to the wrist wr: the elbow bent out to the side
        given by bend (+1 below the line from shoulder to wrist, -1 above it) so that the arm
        opens to about 125 degrees, a round shoulder and elbow, the sleeve lit along its top
        and shaded underneath, edged in the coat's dark; returns its mask and the elbow."""
        mx, my = (sh[0] + wr[0]) / 2, (sh[1] + wr[1]) / 2
        dx, dy = wr[0] - sh[0], wr[1] - sh[1]
        half = math.hypot(dx, dy) / 2 or 1.0
        px_, py_ = -dy / (2 * half), dx / (2 * half)
        if py_ * bend < 0:
            px_, py_ = -px_, -py_
        off = half * 0.52
        el = elbow or (mx + px_ * off, my + py_ * off)
        m = limb(sh[0], sh[1], el[0], el[1], w_up, w_up * 0.92, colour)
        m |= limb(el[0], el[1], wr[0], wr[1], w_fore, w_fore * 0.82, colour)
        m |= k.ell(cv, el[0], el[1], w_up * 0.46, w_up * 0.46, colour)
        m |= k.ell(cv, sh[0], sh[1], w_up * 0.55, w_up * 0.52, colour)
        cv.outline_mask(m, edge)
        return m, el

    # her near arm: from her shoulder the upper arm hangs down to an elbow bent below her chest,
    # and the forearm rises from it over the blanket to her hand laid over his small hand.  The
    # coat's sleeve is loose: full at the elbow, narrowing to the wrist, where a turned-back cuff
    # stands a little wider than the sleeve; the cloth creases across the inside of the elbow
    sh = tilt(95.0, 70.0)
    wr = (79.4, 70.6)
    up_m, el = arm(sh, wr, +1, 4.8, 4.6, coat, coat_d, elbow=tilt(88.6, 78.6))
    k.line(cv, sh[0] - 1.8, sh[1] - 2.2, sh[0] + 1.6, sh[1] - 2.6, coat_l)   # the lit top of the shoulder
    k.line(cv, sh[0] - 1.0, sh[1] - 2.0, el[0] - 0.4, el[1] - 2.0, coat_l)   # the lit top of the sleeve
    k.line(cv, el[0] + 0.4, el[1] - 2.0, wr[0] + 2.6, wr[1] - 1.5, coat_l)
    k.line(cv, el[0] + 0.6, el[1] + 1.6, sh[0] + 0.6, sh[1] + 2.2, coat_d)   # its shaded underside
    k.line(cv, el[0] - 0.6, el[1] - 0.8, el[0] + 0.8, el[1] + 1.0, coat_d)   # the crease at the elbow
    if not small:
        # the forearm's underside in shade, and two soft creases where the sleeve gathers
        k.line(cv, el[0] - 1.4, el[1] + 1.2, wr[0] + 2.2, wr[1] + 1.2, coat_d)
        for t_ in (0.30, 0.55):
            cx_, cy_ = el[0] + (wr[0] - el[0]) * t_, el[1] + (wr[1] - el[1]) * t_
            k.line(cv, cx_ - 0.2, cy_ - 1.4, cx_ + 0.9, cy_ + 0.2, coat_d)
            k.line(cv, cx_ - 0.9, cy_ - 1.3, cx_ + 0.1, cy_ + 0.1, coat_l)
    # the cuff: a band turned back, lit along its top, its seam dark, a button on it
    cuff = limb(wr[0] + 1.8, wr[1] + 0.1, wr[0] + 0.2, wr[1] - 0.1, 4.2, 4.4, coat)
    cv.fill_mask(cuff & ~below(wr[1] - 0.9), coat_l)
    cv.outline_mask(cuff, coat_d)
    if not small:
        k.line(cv, wr[0] + 1.9, wr[1] - 1.8, wr[0] + 1.9, wr[1] + 2.0, coat_d)
        dot(wr[0] + 0.9, wr[1] + 0.4, 'warm0')
    # his small hand lying on the sheet, palm down, his fingers toward her, and her hand come
    # over it from the right, out of the cuff, holding his fingers: his wrist and the back of
    # his hand show, and her thumb lies across it.  His skin is a child's, pale and lit by the
    # sheet, edged in a warm dark; hers a step darker in the shadow of her own arm and edged in
    # brown, so the two hands never read as one
    hs = k.poly(cv, [(70.4, 69.8), (72.2, 69.2), (74.4, 69.3), (76.2, 70.0), (76.6, 71.4), (75.6, 72.6),
                     (73.0, 73.0), (71.2, 72.4), (70.4, 71.5)], KID_SKIN)
    cv.fill_mask(hs & below(72.2), KID_SHADE)                              # the underside of his hand
    if not small:
        k.line(cv, 67.0, 68.2, 70.4, 69.8, 'cream')                        # the lit top of his arm
        k.line(cv, 71.0, 69.6, 74.4, 69.4, 'cream')                        # the lit back of his hand
        for kx in (72.6, 73.8):
            dot(kx, 70.6, KID_SHADE, 0.8, 0.8)                             # his small knuckles
    cv.outline_mask(hs | kid_arm, KID_EDGE)
    sq = 0.5 * squeeze                                                      # her fingers tighten
    hm = k.poly(cv, [(79.6, 68.8), (77.4, 68.0), (75.8, 68.2), (74.8, 69.6 + sq), (74.0, 71.4 + sq),
                     (74.4, 72.8 + sq), (76.0, 73.0 + sq), (77.4, 72.3 + sq * 0.6), (78.2, 71.6), (79.6, 72.2)],
                 MUM_SKIN)
    cv.fill_mask(hm & below(72.0) & ~right_of(77.0), MUM_SHADE)             # its shaded near edge
    if not small:
        # her thumb across the back of his hand, stroking it to and fro (from the door it would
        # only hide his hand)
        tx_ = 74.2 - 1.8 * thumb
        hm |= limb(77.2, 68.9, tx_, 69.9, 1.3, 1.1, MUM_SKIN)
        hm |= k.ell(cv, tx_, 69.9, 0.7, 0.6, MUM_SKIN)
        # her four fingers laid across his, down to their tips round its near side: a thin line
        # between each, the lit knuckle of each
        for q_, (ax, bx) in enumerate(((75.8, 74.4), (76.9, 75.6), (78.0, 76.8), (79.1, 78.0))):
            if q_:
                k.line(cv, ax - 0.6, 70.2 + 0.2 * q_, bx - 0.6, 72.8 + sq, MUM_EDGE)
            dot(ax - 0.2, 70.0 + 0.2 * q_, 'cream', 0.8, 0.8)           # its lit knuckle
        k.line(cv, 77.0, 69.8, tx_ + 0.6, 70.7, MUM_EDGE)               # the thumb's edge over her fingers
    cv.outline_mask(hm, MUM_EDGE)
    if grip > 0 and not small:
        # his fingers close round hers: their small tips come up over the lower edge of her hand
        tips = np.zeros((FH, FW), bool)
        for q_, gx in enumerate((75.2, 76.5, 77.8)):
            if q_ < int(round(grip * 3)):
                tips |= k.ell(cv, gx, 73.5 - 0.4 * grip, 0.65, 0.6, KID_SKIN)
        cv.outline_mask(tips, KID_EDGE)
    if hand_to_mouth and not small:
        # her near hand come up to her mouth, her other hand alone holding his: from the near
        # shoulder the sleeve hangs to the elbow, tucked in low against her front, and the
        # forearm rises from it, upright in front of her chest, to the cuff at her chin; her
        # hand over her mouth, the fingers laid over her lips.  The upper arm and the forearm
        # about the same length, the sleeve edged in the coat's own dark like the rest of it
        sh2 = tilt(96.0, 70.4)
        el2 = (85.8, 79.4)
        wr2 = (hx - 1.4, hy + 8.8)
        dx_, dy_ = wr2[0] - el2[0], wr2[1] - el2[1]
        n_ = math.hypot(dx_, dy_)
        ux, uy = dx_ / n_, dy_ / n_                                  # up the forearm
        # the shadow the raised arm casts on her chest, just behind it (to the right)
        fore = limb(el2[0], el2[1], wr2[0], wr2[1], 4.2, 3.5, coat) | k.ell(cv, el2[0], el2[1], 2.1, 2.1, coat)
        behind = (np.roll(fore, 1, axis=1) | np.roll(fore, 2, axis=1)) & ~fore & (cv.a[:, :, :3] == C(coat)[:3]).all(axis=2)
        m2, _ = arm(sh2, wr2, +1, 4.6, 4.2, coat, coat_d, elbow=el2)
        cv.fill_mask(behind & ~m2, coat_d)
        # the whole sleeve edged in ink against the coat's front, so the arm reads from the
        # shoulder to the elbow to the wrist, and a dark shadow under the upper arm
        ring2 = cv.outline_mask(m2, 'ink')
        under = (np.roll(m2, 2, axis=0) | np.roll(np.roll(m2, 2, axis=0), 1, axis=1)) & ~m2 & ~ring2 & \
            (Y > k.p(0, sh2[1] + 2.0)[1])
        cv.fill_mask(under & torso, coat_d)
        # the forearm nearest us of anything, its front lit from the sheet below
        inner = fore & m2 & np.roll(m2, 1, axis=1) & np.roll(m2, -1, axis=1) & np.roll(m2, 1, axis=0)
        cv.fill_mask(inner & ~np.roll(fore, -3, axis=1), coat_l)
        k.line(cv, sh2[0] - 1.4, sh2[1] - 2.0, sh2[0] + 1.2, sh2[1] - 2.4, coat_l)   # the lit shoulder
        k.line(cv, sh2[0] + 1.6, sh2[1] + 0.4, el2[0] + 2.0, el2[1] - 0.2, coat_d)   # the upper arm's back
        k.line(cv, el2[0] - 1.7, el2[1] - 0.8, wr2[0] - 1.7, wr2[1] + 1.4, coat_l)   # the lit front of the forearm
        k.line(cv, el2[0] + 1.2, el2[1] - 1.4, wr2[0] + 1.4, wr2[1] + 1.6, coat_d)   # its shaded back
        k.line(cv, el2[0] - 1.2, el2[1] + 0.4, el2[0] + 1.4, el2[1] - 0.8, coat_d)   # the crease at the elbow
        cuff2 = limb(wr2[0] - 1.8 * ux, wr2[1] - 1.8 * uy, wr2[0], wr2[1], 4.8, 4.8, coat_l)
        cv.outline_mask(cuff2, coat_d)
        kn = (wr2[0] + 3.0 * ux, wr2[1] + 3.0 * uy)                  # her knuckles
        hand2 = limb(wr2[0], wr2[1], kn[0], kn[1], 3.6, 3.8, MUM_SKIN)
        hand2 |= k.ell(cv, kn[0], kn[1], 1.9, 1.7, MUM_SKIN)
        vx, vy = -0.50, -0.87                                       # the fingers bent toward her lips
        px2, py2 = -uy, ux
        for o in (-1.1, 0.0, 1.1):
            f0 = (kn[0] + o * px2, kn[1] + o * py2)
            f1 = (f0[0] + 2.2 * vx, f0[1] + 2.2 * vy)
            hand2 |= limb(f0[0], f0[1], f1[0], f1[1], 1.3, 1.1, MUM_SKIN)
            hand2 |= k.ell(cv, f1[0], f1[1], 0.6, 0.6, MUM_SKIN)
        for o in (-0.55, 0.55):
            f0 = (kn[0] + o * px2, kn[1] + o * py2)
            k.line(cv, f0[0] + 0.6 * vx, f0[1] + 0.6 * vy, f0[0] + 2.2 * vx, f0[1] + 2.2 * vy, MUM_SHADE)
        # her thumb along the near side of her hand, its tip by the corner of her mouth
        t0 = (wr2[0] + 0.8 * ux - 1.5 * px2, wr2[1] + 0.8 * uy - 1.5 * py2)
        t1 = (t0[0] + 2.2 * ux - 1.0 * px2, t0[1] + 2.2 * uy - 1.0 * py2)
        hand2 |= limb(t0[0], t0[1], t1[0], t1[1], 1.4, 1.1, MUM_SKIN)
        hand2 |= k.ell(cv, t1[0], t1[1], 0.6, 0.6, MUM_SKIN)
        k.line(cv, t0[0] + 0.5 * px2, t0[1] + 0.5 * py2, t1[0] + 0.4 * px2, t1[1] + 0.4 * py2, MUM_SHADE)
        k.line(cv, wr2[0] + 1.5 * px2, wr2[1] + 1.5 * py2, kn[0] + 1.6 * px2, kn[1] + 1.6 * py2, MUM_SHADE)  # its shaded edge
        k.line(cv, wr2[0] - 1.4 * px2, wr2[1] - 1.4 * py2, kn[0] - 1.5 * px2, kn[1] - 1.5 * py2, 'cream')  # its lit edge
        cv.outline_mask(hand2, MUM_EDGE)
    # out of the white the hospital room comes back, evenly
    fade_white(cv, pale)
    return cv


# ------------------------------------------------------------------------------------------------
# Scene H: outside, the hospital window from the courtyard (true 56-60)
OUT_ZOOM = 1.5                # the last frame: the same courtyard seen closer


def outside(lit=1, snow=0, close=False):
    """The hospital from the courtyard; close is the same scene seen closer (everything scaled
    about a point between his window and the streetlamp), so the lamp stands in front at street
    level with his lit window above and to the side of it."""
    cv = Canvas(FW, FH, 'night0')
    X, Y = grid()
    z = OUT_ZOOM if close else 1.0
    k = Cam(z, 126, 77) if close else Cam(1.0, 96, 66)

    def R(x, y, w, h, c):
        # a rectangle in the courtyard, its corners and size rounded to whole pixels on screen
        a = k.p(x, y)
        cv.rect(int(round(a[0])), int(round(a[1])), max(1, int(round(w * z))), max(1, int(round(h * z))), c)

    def R_mask(x, y, w, h):
        a = k.p(x, y)
        return rect_mask(round(a[0]), round(a[1]), max(1, round(w * z)), max(1, round(h * z)))

    def sy(y):
        return k.p(0, y)[1]

    # the building
    bx0, bx1 = 24, 168
    R(bx0, 8, bx1 - bx0, 100, 'night2')
    R(bx0, 8, bx1 - bx0, 2, 'night3')
    # his window first: the third storey counted up from the ground (rows run from the top)
    order = [(2, 1), (0, 2), (4, 0), (1, 3), (3, 1), (5, 2), (0, 3), (2, 0), (4, 3), (5, 0), (1, 1), (3, 3)]
    wins = []
    cols, rows = 6, 4
    ww, wh, gx, gy = 14, 12, 22, 22
    ox, oy = bx0 + 10, 18
    for c in range(cols):
        for r_ in range(rows):
            wins.append((ox + c * gx, oy + r_ * gy, (c, r_)))
    litset = set(order[:lit])
    glass = np.zeros((FH, FW), bool)
    for (x, y, key) in wins:
        on = key in litset
        R(x - 1, y - 1, ww + 2, wh + 2, 'night3')
        R(x, y, ww, wh, 'warm1' if on else 'night1')
        if on:
            glass |= R_mask(x - 3, y - 1, ww + 6, wh + 5)       # the lit glass and its balcony
            R(x, y + wh - 3, ww, 3, 'warm0')
            R(x + 2, y + 2, ww - 4, 2, 'warm2')
            R(x + ww // 2, y, 1, wh, 'warm0')
        R(x - 1, y + wh + 1, ww + 2, 1, 'frost2')
    # the flats above the ground floor each have a small balcony in front of the window: a
    # concrete slab with snow on it and a plain railing of upright bars, the light of a lit
    # window showing between them
    rail = max(4, wh // 3)
    for (x, y, key) in wins:
        if key[1] == rows - 1:
            continue
        bx0_, bx1_ = x - 3, x + ww + 3
        sy_ = y + wh + 1
        R(bx0_, sy_, bx1_ - bx0_, 2, 'night4')                  # the slab, its edge
        R(bx0_, sy_ + 2, bx1_ - bx0_, 1, 'night0')              # and its shadow on the wall
        R(bx0_, sy_ - 1, bx1_ - bx0_, 1, 'frost2')              # snow lying on it
        R(bx0_, sy_ - rail, bx1_ - bx0_, 1, 'night4')           # the rail
        R(bx0_, sy_ - rail - 1, bx1_ - bx0_, 1, 'frost2')       # snow along the rail
        for rx in range(bx0_, bx1_, 3):
            R(rx, sy_ - rail, 1, rail, 'night4')
        R(bx1_ - 1, sy_ - rail, 1, rail, 'night4')
    # his window: the curtain half open, a silhouette by the bed
    hx, hy, _ = [w for w in wins if w[2] == order[0]][0]
    R(hx + 2, hy + wh - 6, 4, 6, 'wood1')
    # the snowy courtyard, a snow-covered bush by the wall and the streetlamp in front of the
    # building, at street level and off to the side of his window
    R(-200, 104, 600, 60, 'frost1')
    R(-200, 106, 600, 60, 'frost2')
    clumps = [(k.p(bx, by) + (br * z,)) for (bx, by, br) in
              ((29, 100, 7), (40, 96, 9), (51, 100, 7), (22, 104, 4), (58, 103, 5))]
    bush = np.zeros((FH, FW), bool)
    for (bx, by, br) in clumps:
        bush |= cv.ellipse_mask(bx, by, br, br * 0.95)
    bush &= Y < sy(107)
    cv.fill_mask(bush, 'moss0')
    cv.fill_mask(bush & (Y > sy(103)), 'night1')
    # thick snow lying on top of each rounded clump, a few leaves showing under it
    for (bx, by, br) in clumps:
        cap = cv.ellipse_mask(bx, by, br, br * 0.95) & (Y < by - br * 0.1) & bush
        cv.fill_mask(cap, 'frost2')
        cv.fill_mask(cap & (Y < by - br * 0.55), 'frost3')
    for (px_, py_) in ((33, 101), (44, 100), (37, 103), (53, 103), (27, 104)):
        R(px_, py_, 1, 1, 'moss1')
    cv.outline_mask(bush, 'night1')
    R(18, 106, 46, 1, 'frost1')
    lxp, top, base = 176, 66, 112
    gx_, gy_ = k.p(lxp - 4, top + 1)
    street_glow(cv, gx_, gy_, 17.0 * z, mask=~glass)      # kept off the lit windows
    R(lxp, top, 2, base - top, 'ink')
    R(lxp - 9, top - 2, 11, 2, 'ink')
    R(lxp - 9, top, 9, 2, 'warm3')
    # the pool of light on the snow round the foot of the post
    pcx, pcy = k.p(lxp - 4, 113)
    pm = (np.abs((X - pcx) / (22.0 * z)) ** 2 + ((Y - pcy) / (5.0 * z)) ** 2) < 1
    cv.fill_mask(pm & (Y > sy(106)), 'warm2')
    cv.fill_mask(pm & (Y > sy(106)) & (np.abs((X - pcx) / (14.0 * z)) ** 2 + ((Y - pcy) / (3.2 * z)) ** 2 < 1),
                 'warm3')
    R(lxp, top, 2, base - top, 'ink')
    R(lxp - 1, base - 1, 4, 2, 'ink')
    glow = lambda x, y: max(0.0, 1 - math.hypot(x - gx_ + 2 * z, (y - gy_ + z) * 1.1) / (24.0 * z))
    allm = np.ones((FH, FW), bool)
    draw_snow(cv, allm, snow_positions(9, 90, snow, 0, FW, 0, sy(104), speed=2.5, drift=1.0), glow)
    return cv


# ------------------------------------------------------------------------------------------------
def waku():
    """The picture frame over every ending picture: a dark wooden frame with a thin light edge,
    6 pixels wide, rounded inside corners, transparent inside."""
    cv = Canvas(FW, FH)
    X, Y = grid()
    cv.rect(0, 0, FW, FH, 'ink')
    cv.rect(1, 1, FW - 2, FH - 2, 'wood0')
    cv.rect(2, 2, FW - 4, FH - 4, 'wood1')
    cv.rect(2, 2, FW - 4, 1, 'wood2')
    cv.rect(2, 2, 1, FH - 4, 'wood2')
    cv.rect(4, 4, FW - 8, FH - 8, 'dusk1')
    cv.rect(5, 5, FW - 10, FH - 10, 'ink')
    inner = (X > 6) & (X < FW - 6) & (Y > 6) & (Y < FH - 6)
    # rounded corners: keep a 2-pixel quarter circle at each inside corner
    for (cx, cy) in ((8, 8), (FW - 8, 8), (8, FH - 8), (FW - 8, FH - 8)):
        corner = ((np.abs(X - cx) > 0) & (np.abs(Y - cy) > 0) & (np.hypot(X - cx, Y - cy) > 2.3) &
                  (np.sign(X - cx) == np.sign(cx - 96)) & (np.sign(Y - cy) == np.sign(cy - 66)))
        inner &= ~corner
    cv.fill_mask(inner, (0, 0, 0, 0))
    # small brass studs in the corners of the frame
    for (x, y) in ((2, 2), (FW - 4, 2), (2, FH - 4), (FW - 4, FH - 4)):
        cv.rect(x, y, 2, 2, 'warm0')
        cv.px(x, y, 'warm2')
    return cv


# ------------------------------------------------------------------------------------------------
# The room's things going into the dark: LUT_DARK's steps, but nothing goes past the room's
# own darkest wood and night into black, so a thing fading never shows as a hole.
LUT_DIM = {k: v for k, v in LUT_DARK.items() if tuple(v) != tuple(C('ink'))}


# The order in which the room's things go into the dark in the bad ending.
GOING = [('calendar',), ('radio',), ('shelf',), ('backpack', 'desk'), ('closet', 'bin'), ('mirror',)]


def fading_room(gone=(), fading=None, night=0, **kw):
    """The front view with the things in gone no longer there and each group in fading (a dict
    from a tuple of names to a number of steps) darkened that many whole steps along LUT_DARK,
    flat, toward the night; then the room round the bed darkened night whole steps, evenly,
    the bed and the window left as they are.  No dither: nothing is ever half there."""
    fading = fading or {}
    left = set(EVERY) - set(gone)
    cv = room_front(objects=left, **kw)
    steps = np.zeros((FH, FW))
    for group, n in fading.items():
        without = room_front(objects=left - set(group), **kw)
        steps = np.maximum(steps, np.where(np.any(cv.a != without.a, axis=2), n, 0))
    if fading:
        light_steps(cv, LUT_DIM, steps, steps=max(fading.values()))
    if night > 0:
        bed = Canvas(FW, FH, (0, 0, 0, 0))
        draw_bed_front(bed, kw.get('blanket_dark', 0))
        keep = (bed.a[:, :, 3] > 0) | rect_mask(WIN[0], WIN[1], WIN[2] - WIN[0], WIN[3] - WIN[1])
        light_steps(cv, LUT_DARK, np.where(keep, 0, night), steps=night)
    return cv


def bad_frames():
    frames = {}
    # the radio silent on its cabinet, nobody at it on the one night it mattered; the streetlamp
    # flickers (1-10); then the room's things go into the dark one by one (9-16): each darkens
    # a step, then another, then is gone, while the room round the bed grows evenly darker
    fades = {i: {} for i in range(1, 17)}
    gone = {i: [] for i in range(1, 17)}
    for j, group in enumerate(GOING):
        fades[9 + j][group] = 1
        fades[10 + j][group] = 2
        for i in range(11 + j, 17):
            gone[i] += group
    night = {14: 1, 15: 1, 16: 1}
    lamp = {7: 0.8, 8: 2.6, 9: 0.8, 10: 2.4}
    for i in range(1, 17):
        frames[i] = fading_room(gone[i], fades[i], night.get(i, 0), snow=max(0, i - 1),
                                lamp=lamp.get(i, 2.0))
    for k, i in enumerate(range(17, 21)):
        frames[i] = bed_close(blanket_dark=k, snow=i)
    for k, i in enumerate(range(21, 25)):
        frames[i] = bed_close(blanket_dark=3, lamp=(1.6, 1.1, 0.7, 0.35)[k], flakes=(22, 16, 11, 7)[k],
                              patch=(0.8, 0.6, 0.4, 0.2)[k], snow=i)
    frames[25] = bed_close(only_window=True, flakes=6, snow=25, lamp=0)
    frames[26] = bed_close(only_flakes=[(130, 30), (150, 52), (120, 70), (160, 84), (140, 96)])
    frames[27] = bed_close(only_flakes=[(112, 58), (84, 76)])
    frames[28] = bed_close(only_flakes=[(96, 66)])
    return frames


def true_frames():
    frames = {}
    # the room as he has left it on Sunday night: the radio broken on the floor since Saturday,
    # the diary gone from the table: he took it with him after he wrote in it
    every = set(EVERY) - {'radio'}

    def front(**kw):
        return room_front(objects=every, radio='broken', diary=False, **kw)

    frames[1] = front(snow=0)
    for i in range(2, 7):
        frames[i] = front(snow=i - 1)
    # 07-12: the broken radio glows, specks rise, more each frame
    r = rng(712)
    base = [(RADIO_FLOOR[0] + 9 + r.uniform(-6, 6), RADIO_FLOOR[1] - r.uniform(0, 30), k) for k in range(40)]
    for k, i in enumerate(range(7, 13)):
        n = 3 + k * 5
        specks = [(x + math.sin(k + j) * 2, y - k * 3, j) for j, (x, y, _) in enumerate(base[:n])]
        frames[i] = front(snow=i - 1, radio_glow=(k + 1) / 6.0, specks=specks)
    # 13-18: the specks drift to the window and mix with the snow; the snow glows; flakes come in
    x0, y0, x1, y1 = WIN
    for k, i in enumerate(range(13, 19)):
        t = (k + 1) / 6.0
        specks = []
        for j, (x, y, _) in enumerate(base[:30]):
            tx, ty = x0 + (j * 7) % (x1 - x0), y0 + (j * 5) % (y1 - y0)
            specks.append((x + (tx - x) * t + math.sin(j + k) * 2, y - 18 + (ty - y + 18) * t, j))
        inside = []
        if k >= 2:
            for (fx, fy, j) in snow_positions(11, 10 + 4 * k, i, 30, 92, 40, 84, speed=1.5):
                if fy < 40 + (k - 1) * 10:
                    inside.append((fx, fy, j))
        frames[i] = front(snow=i - 1, radio_glow=1.0 - 0.1 * k,
                          specks=specks if k < 5 else specks[::3], lantern=t, inside=inside)
    for k, i in enumerate(range(19, 23)):
        frames[i] = face_close(settled=k, fingers=(i == 22), snow=i)
    frames[23] = hands(snow=23)
    for k, i in enumerate(range(24, 31)):
        frames[i] = hands(pale=(0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5)[k], snow=i)
    # 31-55: the hospital room.  He breathes (the blanket over his chest rises and falls, one
    # breath in four frames); her thumb strokes the back of his hand to and fro; she tightens her
    # fingers over his now and then as she talks
    breath = lambda i: (0.0, 0.5, 1.0, 0.5)[i % 4]
    thumb = lambda i: (0.0, 0.35, 0.7, 1.0, 0.7, 0.35)[i % 6]
    for k, i in enumerate(range(31, 39)):
        # she is already sitting up, her face turned to him but her head a little bowed, her eyes
        # on their hands, as the room comes out of the light
        frames[i] = hospital(snow=i, mum_head='up', head_dy=2.0, mum_eyes='down', breath=breath(i),
                             thumb=thumb(i), pale=(9, 3.0, 2.5, 2.0, 1.5, 1.0, 0.5, 0)[k])
    # 39-46: she lifts her head to his face and talks to him, nodding a little; she blinks once
    for k, i in enumerate(range(39, 47)):
        # her head nodding a little as she talks
        frames[i] = hospital(snow=i, mum_head='up', head_dy=(1.4, 0.7, 0, 0.8, 0, 0, 0.9, 0.3)[k],
                             mum_eyes=('down', 'down', None, None, 'blink', None, None, None)[k],
                             mouth=k % 2 if k >= 2 else 0, squeeze=(0, 0, 1, 1, 0, 0, 1, 0)[k],
                             breath=breath(i), thumb=thumb(i))
    for k, i in enumerate(range(47, 52)):
        z = 1.0 + 0.2 * (k + 1)
        frames[i] = hospital(z=z, fx=72, fy=66, snow=i, mum_head='up', mouth=k % 2, squeeze=(0, 1, 1, 0, 1)[k],
                             mum_eyes='blink' if k == 3 else None, breath=breath(i), thumb=thumb(i))
    # 52-55: she leans close, a tear on her cheek, holding his hand tight; his eyelids flutter,
    # open by half, then open, and his fingers close round hers; she presses her other hand to
    # her mouth, her head coming up a little, the tear running down
    close = dict(z=2.2, fx=70, fy=62, mum_head='lean', tear=True, squeeze=1.0)
    frames[52] = hospital(snow=52, breath=0.5, thumb=0.3, **close)
    frames[53] = hospital(snow=53, eyes='flutter', breath=1.0, thumb=0.3, tear_run=0.4, grip=0.34,
                          mum_look='hope', **close)
    frames[54] = hospital(snow=54, eyes='half', breath=0.3, thumb=0.3, tear_run=0.8, grip=0.67,
                          mum_look='hope', **close)
    frames[55] = hospital(snow=55, eyes='open', hand_to_mouth=True, breath=0.7, thumb=0.3, tear_run=1.0,
                          grip=1.0, head_dy=-0.6, mum_look='relief', **close)
    for k, i in enumerate(range(56, 60)):
        frames[i] = outside(lit=(1, 3, 6, 10)[k], snow=i)
    frames[60] = outside(lit=10, snow=60, close=True)         # the same courtyard, closer
    return frames


def generate_all(out):
    waku().save(out('trueend', 'waku.png'))
    for i, cv in bad_frames().items():
        cv.save(out('badend', 'badend%02d.png' % i))
    for i, cv in true_frames().items():
        cv.save(out('trueend', 'trueend%02d.png' % i))
