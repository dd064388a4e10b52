"""EngAssets/neighbor/0315rinjin1.png: "the thing next door", 288 x 160, 6 x 5
frames of 48 x 32.

The sprite is drawn centred on its floor point lifted by zOffset = -0.4 * 32 * s, so in the
frame its feet stand on row 28 (12.8 picture pixels below the centre row 16).  It is a low,
long, dark shape on thin bent limbs with hanging hair; only two pale pin-point eyes and a cold
rim of light show it.  Frightening by suggestion: nothing is shown of what it does.

 rows 0-3, columns 0-2: crawling up-right, down-right, down-left, up-left (stand, step, step)
 row 0, columns 3-5: its night's work, hunched over the bed (drawn with zOffset -0.55 * 32 * s,
   so it sits on the bed's blanket): the back heaves, the head dips
 row 4, columns 0-5: appearing out of the dark by the door: a pool of black, a rising hump,
   thin fingers, a bowed head, the eyes opening, crouched to set off down-left
"""
import math
import numpy as np
from .common import Canvas

FW, FH = 48, 32
FEET = 28.5


def _limb(cv, pts, c='ink'):
    for a, b in zip(pts, pts[1:]):
        cv.line(a[0], a[1], b[0], b[1], c)


def draw_beast(cv, facing_front, phase=0, head_dip=0, hunch=0, eyes=True, x0=0.0, y0=0.0):
    """Facing right.  facing_front: head low toward the viewer (eyes visible) or away."""
    F = FEET + y0
    sw = [0, 2, -2][phase % 3]
    # limbs behind the body (far side), slightly darker
    _limb(cv, [(x0 + 15, F - 7), (x0 + 11 - sw, F - 14), (x0 + 9 - sw, F)], 'night0')
    _limb(cv, [(x0 + 31, F - 7), (x0 + 35 + sw, F - 15), (x0 + 39 + sw, F)], 'night0')
    # body: a long arched back
    back = [(x0 + 9, F - 5), (x0 + 14, F - 10 - hunch), (x0 + 22, F - 12 - hunch),
            (x0 + 30, F - 11 - hunch), (x0 + 35, F - 8), (x0 + 34, F - 4), (x0 + 12, F - 3)]
    body = cv.poly(back, 'ink')
    # rim of cold light along the spine, spine knobs
    for i in range(12, 33):
        t = (i - 9) / 26.0
        yb = F - 5 - (7 + hunch) * math.sin(min(1, max(0, t)) * math.pi) * 1.0
        col = 'night3' if (i % 3) else 'night2'
        cv.px(x0 + i, yb - 1 + 0.5, col)
    # near limbs
    _limb(cv, [(x0 + 13, F - 5), (x0 + 8 + sw, F - 13), (x0 + 5 + sw, F)], 'ink')
    _limb(cv, [(x0 + 14, F - 5), (x0 + 9 + sw, F - 12)], 'night1')
    _limb(cv, [(x0 + 30, F - 6), (x0 + 36 - sw, F - 13), (x0 + 41 - sw, F)], 'ink')
    _limb(cv, [(x0 + 31, F - 6), (x0 + 37 - sw, F - 12)], 'night1')
    # long fingers / toes
    for (fx, d) in ((x0 + 5 + sw, -1), (x0 + 41 - sw, 1)):
        cv.px(fx + d, F, 'ink')
        cv.px(fx + 2 * d, F, 'night1')
    # head, hanging low at the front, hair falling
    hx, hy = x0 + 37, F - 6 + head_dip
    cv.ellipse(hx, hy, 4.2, 3.4, 'ink')
    for k in range(-3, 4):
        ln = 4 + (k * 7 + phase) % 3
        cv.line(hx + k, hy + 1, hx + k + (1 if k > 0 else 0), hy + ln, 'ink' if k % 2 else 'night1')
    cv.px(hx - 2, hy - 3, 'night2')
    cv.px(hx + 1, hy - 4, 'night3')
    if facing_front and eyes:
        cv.px(hx + 1, hy, 'frost3')
        cv.px(hx + 3, hy, 'frost2')
    return body


def walk_frame(direction, col):
    cv = Canvas(FW, FH)
    front = direction in (1, 2)
    draw_beast(cv, front, phase=col, eyes=True)
    if not front:
        # seen from behind: the head is hidden below the shoulders
        cv.ellipse(36.5, FEET - 9, 3.5, 2.0, 'ink')
        cv.px(35, FEET - 11, 'night3')
    if direction in (2, 3):
        cv = cv.flip_h()
    return cv


def night_frame(col):
    """Hunched over the bed, seen from behind (facing up-right)."""
    cv = Canvas(FW, FH)
    dip = {3: 0, 4: 2, 5: 1}[col]
    hunch = {3: 1, 4: 0, 5: 3}[col]
    # drawn a little lower: the sprite's floor point is lifted further for this pose
    F = 30.5
    # arms spread over the blanket toward the pillow (upper right)
    _limb(cv, [(24, F - 8), (33, F - 15 + dip), (40, F - 13 + dip)], 'ink')
    _limb(cv, [(20, F - 8), (26, F - 16 + dip), (34, F - 18 + dip)], 'night1')
    back = [(8, F - 2), (12, F - 10 - hunch), (20, F - 15 - hunch), (28, F - 14 - hunch),
            (33, F - 9 + dip), (30, F - 4), (12, F - 1)]
    cv.poly(back, 'ink')
    for i in range(11, 31):
        t = (i - 8) / 24.0
        yb = F - 2 - (12 + hunch) * math.sin(min(1, max(0, t)) * math.pi * 0.9)
        cv.px(i, yb, 'night3' if i % 3 else 'night2')
    # the head bowed out of sight, hair spilling forward
    cv.ellipse(32, F - 9 + dip, 3.6, 3.0, 'ink')
    for k in range(3):
        cv.line(33 + k, F - 7 + dip, 35 + k, F - 4 + dip, 'ink')
    # hind legs folded
    _limb(cv, [(10, F - 3), (5, F - 9), (4, F)], 'ink')
    _limb(cv, [(14, F - 3), (9, F - 8), (9, F)], 'night0')
    return cv


def appear_frame(col):
    cv = Canvas(FW, FH)
    F = FEET
    if col <= 2:
        rx = {0: 6, 1: 10, 2: 13}[col]
        cv.ellipse(24, F, rx, 2.2 + col * 0.3, 'ink')
        cv.ellipse(24, F - 0.5, rx - 1.5, 1.5, 'night0')
        if col >= 1:
            hump = {1: 3, 2: 7}[col]
            cv.poly([(24 - rx * 0.6, F), (22, F - hump), (27, F - hump - 1), (24 + rx * 0.6, F)], 'ink')
            cv.px(24, F - hump, 'night2')
            cv.px(26, F - hump - 1, 'night3')
        if col == 2:
            for fx in (9, 11, 37, 39):
                cv.line(fx, F - 1, fx + (1 if fx > 24 else -1), F - 4, 'ink')
        return cv
    if col == 3:
        draw_beast(cv, True, phase=0, head_dip=3, hunch=-2, eyes=False)
        return cv.flip_h()
    if col == 4:
        draw_beast(cv, True, phase=0, head_dip=1, hunch=0, eyes=True)
        return cv.flip_h()
    draw_beast(cv, True, phase=0, head_dip=0, hunch=1, eyes=True)
    return cv.flip_h()


def generate():
    sheet = Canvas(288, 160)
    for d in range(4):
        for c in range(3):
            sheet.blit(walk_frame(d, c), c * FW, d * FH)
    for c in range(3, 6):
        sheet.blit(night_frame(c), c * FW, 0)
    for c in range(6):
        sheet.blit(appear_frame(c), c * FW, 4 * FH)
    return sheet
