"""EngAssets/neighbor/0315rinjin1.png: "the thing next door", 288 x 160, 6 x 5
frames of 48 x 32.

The sprite is drawn centred on its floor point lifted by zOffset = -0.4 * 32 * s, so in the
frame its feet stand on row 28 (12.8 picture pixels below the centre row 16).  It is the wolf
of Mum's bedtime story: a dark, shaggy, long-legged shape with hunched shoulders, the head
carried low, pointed ears and a long snout; only two pale pin-point eyes, a pale fang and a
cold rim of light on its fur show it.  Frightening by suggestion: nothing is shown of what it
does.

 rows 0-3, columns 0-2: crawling up-right, down-right, down-left, up-left (stand, step, step)
 row 0, columns 3-5: its night's work, hunched over the bed (drawn with zOffset -0.55 * 32 * s,
   so it sits on the bed's blanket): the back heaves, the head dips
 row 4, columns 0-5: appearing out of the dark by the door: a pool of black, a rising hump,
   thin fingers, a bowed head, the eyes opening, crouched to set off down-left
"""
import numpy as np
from .common import Canvas

FW, FH = 48, 32
FEET = 28.5


def _limb(cv, pts, c='ink', width=1):
    for a, b in zip(pts, pts[1:]):
        for w in range(width):
            cv.line(a[0] + w, a[1], b[0] + w, b[1], c)


def _shag(cv, mask, x_from, x_to, rim=True, seed=0):
    """Shaggy fur along the top edge of a filled mask: tufts that lie back toward the tail,
    one or two pixels high, and the cold light from the window catching a few of them."""
    top = {}
    for x in range(max(0, int(x_from)), min(cv.w, int(x_to) + 1)):
        ys = np.nonzero(mask[:, x])[0]
        if len(ys):
            top[x] = int(ys[0])
    for x, y in top.items():
        k = (x * 3 + seed) % 4
        if k == 0:
            cv.px(x, y - 1, 'ink')
            cv.px(x - 1, y - 2, 'ink')
            if rim:
                cv.px(x - 1, y - 2, 'night3' if (x + seed) % 3 == 0 else 'night2')
        elif rim and k == 1 and (x + seed) % 2 == 0:
            cv.px(x, y, 'night2')


def draw_head(cv, hx, hy, eyes=2, snarl=True):
    """A wolf's head in profile facing right, its skull at (hx, hy): two tall pointed ears, a
    long snout angled down, a pale fang, pale eyes."""
    cv.ellipse(hx, hy, 3.2, 2.7, 'ink')
    cv.poly([(hx, hy - 2.0), (hx + 4, hy - 1.0), (hx + 8.6, hy + 1.6), (hx + 8.6, hy + 3.0),
             (hx + 5, hy + 3.2), (hx + 1, hy + 2.6)], 'ink')
    # ears: tall, pointed, pricked forward, clear of the shoulders
    cv.poly([(hx - 2.8, hy - 1.0), (hx - 1.6, hy - 7.5), (hx + 0.6, hy - 1.6)], 'ink')
    cv.poly([(hx - 0.4, hy - 1.8), (hx + 1.6, hy - 7.0), (hx + 2.8, hy - 1.2)], 'ink')
    cv.px(hx - 1.6, hy - 6.5, 'night3')
    cv.px(hx + 1.6, hy - 6.0, 'night2')
    # the brow and the bridge of the snout catch the light
    cv.px(hx + 4.5, hy - 0.6, 'night2')
    cv.px(hx + 6.5, hy + 0.4, 'night2')
    cv.px(hx + 8.2, hy + 1.4, 'night3')
    if snarl:
        # the lip drawn back, a fang showing
        cv.px(hx + 4.5, hy + 2.2, 'night1')
        cv.px(hx + 5.5, hy + 2.3, 'night1')
        cv.px(hx + 6.5, hy + 3.0, 'frost2')
    # ruff under the jaw
    cv.poly([(hx - 3.5, hy), (hx + 1, hy + 2), (hx - 0.5, hy + 5.5), (hx - 3.5, hy + 4.5)], 'ink')
    if eyes >= 1:
        cv.px(hx + 2.2, hy - 0.6, 'frost3')
    if eyes >= 2:
        cv.px(hx + 3.8, hy - 0.4, 'frost2')


def draw_beast(cv, facing_front, phase=0, head_dip=0, hunch=0, eyes=True, x0=0.0, y0=0.0):
    """The wolf of the bedtime story, stalking, facing right: head low, shaggy back, long
    legs, a heavy tail.  facing_front: its eyes show (toward the viewer) or not (away)."""
    F = FEET + y0
    sw = [0, 2, -2][phase % 3]
    bob = 1 if phase % 3 else 0
    # far legs (behind the body), a shade lighter than the dark so they read apart
    _limb(cv, [(x0 + 29, F - 9), (x0 + 29 - sw, F - 4), (x0 + 29 - sw, F)], 'night1', 2)
    _limb(cv, [(x0 + 13, F - 10), (x0 + 11 + sw, F - 4), (x0 + 12 + sw, F)], 'night1', 2)
    # the heavy tail, hanging low
    cv.poly([(x0 + 11, F - 15 - hunch), (x0 + 6, F - 13), (x0 + 3, F - 8), (x0 + 4, F - 6),
             (x0 + 6, F - 8), (x0 + 11, F - 11)], 'ink')
    # body: haunches, a long back rising to high hunched shoulders, deep chest
    top = F + bob - 2
    body = [(x0 + 10, top - 9), (x0 + 11, top - 13 - hunch), (x0 + 16, top - 14 - hunch),
            (x0 + 22, top - 14 - hunch), (x0 + 27, top - 17 - hunch), (x0 + 30, top - 16 - hunch),
            (x0 + 33, top - 12 + head_dip), (x0 + 34, top - 7), (x0 + 30, top - 5),
            (x0 + 24, top - 7), (x0 + 16, top - 7), (x0 + 12, top - 6)]
    m = cv.poly(body, 'ink')
    _shag(cv, m, x0 + 10, x0 + 30, seed=phase)
    # a rim of cold light along the underside of the chest
    cv.px(x0 + 31, top - 6, 'night2')
    # near legs
    _limb(cv, [(x0 + 31, F - 9), (x0 + 31 + sw, F - 4), (x0 + 31 + sw, F)], 'ink', 2)
    _limb(cv, [(x0 + 15, F - 10), (x0 + 13 - sw, F - 4), (x0 + 14 - sw, F)], 'ink', 2)
    for fx in (x0 + 31 + sw, x0 + 14 - sw):
        cv.px(fx + 2, F, 'ink')
    # the head, hanging low in front of the shoulders
    draw_head(cv, x0 + 36, top - 12 + head_dip, eyes=(2 if facing_front else 0) if eyes else 0)
    return m


def walk_frame(direction, col):
    cv = Canvas(FW, FH)
    front = direction in (1, 2)
    draw_beast(cv, front, phase=col, eyes=True)
    if direction in (2, 3):
        cv = cv.flip_h()
    return cv


def night_frame(col):
    """Crouched on the bed over the pillow, seen from behind (facing up-right): the back
    heaves, the head dips out of sight, the ears stay up."""
    cv = Canvas(FW, FH)
    dip = {3: 0, 4: 2, 5: 1}[col]
    hunch = {3: 1, 4: 0, 5: 3}[col]
    F = 30.5
    # forelegs reaching over the blanket toward the pillow (upper right)
    _limb(cv, [(26, F - 8), (33, F - 13 + dip), (39, F - 13 + dip)], 'ink', 2)
    _limb(cv, [(22, F - 9), (28, F - 15 + dip), (34, F - 17 + dip)], 'night1', 2)
    # the tail down over the edge of the bed
    cv.poly([(10, F - 9), (6, F - 6), (5, F - 1), (7, F - 1), (10, F - 5)], 'ink')
    back = [(8, F - 2), (11, F - 10 - hunch), (18, F - 15 - hunch), (26, F - 16 - hunch),
            (32, F - 11 + dip), (30, F - 4), (12, F - 1)]
    m = cv.poly(back, 'ink')
    _shag(cv, m, 10, 31, seed=col)
    # the head bowed low beyond the shoulders: only the pointed ears show above them
    cv.ellipse(33, F - 10 + dip, 3.4, 2.8, 'ink')
    cv.poly([(30.5, F - 11 + dip), (31.5, F - 17 + dip), (33.5, F - 11 + dip)], 'ink')
    cv.poly([(33, F - 11 + dip), (35.5, F - 16 + dip), (36, F - 10 + dip)], 'ink')
    cv.px(31.5, F - 16 + dip, 'night3')
    cv.px(35.3, F - 15 + dip, 'night2')
    # hind legs folded under it
    _limb(cv, [(10, F - 3), (6, F - 7), (5, F)], 'ink', 2)
    _limb(cv, [(14, F - 3), (10, F - 6), (10, F)], 'night1', 2)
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
            m = cv.poly([(24 - rx * 0.6, F), (22, F - hump), (27, F - hump - 1), (24 + rx * 0.6, F)], 'ink')
            _shag(cv, m, 24 - rx * 0.6, 24 + rx * 0.6, seed=col)
        if col == 2:
            # the tips of two pointed ears rise out of the dark
            cv.poly([(15, F - 1), (16, F - 6), (18, F - 1)], 'ink')
            cv.poly([(18, F - 1), (20, F - 5), (21, F - 1)], 'ink')
            cv.px(16, F - 5, 'night3')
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
