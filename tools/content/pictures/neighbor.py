"""EngAssets/neighbor/0315rinjin1.png: "the thing next door", 288 x 160, 6 x 5
frames of 48 x 32.

The sprite is drawn centred on its floor point lifted by zOffset = -0.4 * 32 * s, so in the
frame its feet stand on row 28 (12.8 picture pixels below the centre row 16).  It is the wolf
of Mum's bedtime story, bigger than Haru: a long, lean body in smoky blue-grey fur, a smooth back,
a deep chest with a shaggy ruff, a long snout, two tall pointed ears and a heavy brush of a tail
hanging low.  A dark outline keeps its shape against the wooden floor, the cold light of the window
catches the fur along its back, and its eyes are two pale, glowing points.  Frightening by
suggestion: nothing is shown of what it does.

 rows 0-3, columns 0-2: stalking up-right, down-right, down-left, up-left (stand, step, step)
 row 0, columns 3-5: its night's work, hunched over the bed (drawn with zOffset -0.55 * 32 * s,
   so it stands on the bed's blanket), forepaws on the pillow end: the head dips and rises
 row 4, columns 0-5: appearing out of the dark by the door: a pool of black, a rising back,
   the ears, a bowed head with the eyes shut, the eyes opening, crouched to set off down-left
"""
import numpy as np
from .common import Canvas

FW, FH = 48, 32
FEET = 28

OUT = 'ink'
FUR = 'dusk2'        # the body: a grey wolf, lighter than the floor and the night
FUR_D = 'dusk1'      # the far side, the underside
FUR_L = 'dusk3'      # the fur catching the window's light
RIM = 'dusk4'        # the brightest hairs along the back, the pale muzzle and chest
EYE = 'warm3'
EYE_GLOW = 'warm1'


def _leg(cv, top, knee, foot, c, width=2):
    """A leg as a thick polyline (width pixels to the right of its line) with a paw."""
    pts = [top, knee, foot]
    m = np.zeros((cv.h, cv.w), bool)
    for a, b in zip(pts, pts[1:]):
        n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
        for i in range(n + 1):
            t = i / n
            x = int(np.floor(a[0] + (b[0] - a[0]) * t + 0.5))
            y = int(np.floor(a[1] + (b[1] - a[1]) * t + 0.5))
            for w in range(width):
                if 0 <= x + w < cv.w and 0 <= y < cv.h:
                    m[y, x + w] = True
    fx, fy = int(foot[0]), int(foot[1])
    if 0 <= fy < cv.h:
        m[fy, max(0, fx - 1):min(cv.w, fx + width + 1)] = True
    cv.fill_mask(m, c)
    return m


def wolf(cv, x0=0.0, y0=0.0, phase=0, head_dip=0.0, crouch=0.0, eyes=2, mouth=False,
         legs=True, tail=True):
    """The wolf in profile facing right with its feet on row FEET + y0.  phase 0 stands, 1 and
    2 are the two steps; head_dip lowers the head (pixels); crouch lowers the body; eyes: 0
    shut, 1 half open, 2 open."""
    F = FEET + y0
    X = lambda v: x0 + v
    c = crouch
    sw = [0, 2, -2][phase % 3]
    bob = 0 if phase % 3 == 0 else 1
    body_top = F - 18 + c + bob      # the line of the back
    belly = F - 8 + c * 0.6 + bob
    mask = np.zeros((cv.h, cv.w), bool)
    far = np.zeros((cv.h, cv.w), bool)
    if legs:
        # far legs, a shade darker: a thick thigh, a hock bent back, a thin shank
        far |= _leg(cv, (X(31), belly - 3), (X(32 - sw), F - 5), (X(32 - sw), F), FUR_D, 3)
        far |= cv.poly([(X(8), body_top + 3), (X(14), body_top + 3), (X(13), F - 6), (X(9 + sw), F - 6)], FUR_D)
        far |= _leg(cv, (X(10 + sw), F - 7), (X(10 + sw), F - 4), (X(11 + sw), F), FUR_D, 2)
    if tail:
        # a heavy brush of a tail hanging low behind the haunches
        tm = cv.poly([(X(10), body_top + 2), (X(6), body_top + 4), (X(3), body_top + 8),
                      (X(2), body_top + 12), (X(4), body_top + 13), (X(6), body_top + 10),
                      (X(9), body_top + 7), (X(11), body_top + 5)], FUR)
        mask |= tm
    # body: rump, a smooth back rising a little to the shoulders, a deep chest
    bm = cv.poly([(X(8), body_top + 3), (X(11), body_top), (X(20), body_top + 0.5),
                  (X(28), body_top - 1), (X(33), body_top - 1.5), (X(37), body_top + 1),
                  (X(37), belly - 1), (X(33), belly + 1), (X(27), belly), (X(18), belly - 0.5),
                  (X(12), belly + 0.5), (X(9), belly - 2)], FUR)
    mask |= bm
    # head: skull, long snout, pointed ears; held level with the back or lower
    hx, hy = X(38), body_top - 1 + head_dip
    hm = cv.ellipse(hx, hy + 1, 4.2, 3.6, FUR)
    hm |= cv.poly([(hx + 1, hy - 2), (hx + 6, hy + 0.6), (hx + 8.5, hy + 1.8), (hx + 8.5, hy + 3.4),
                   (hx + 6, hy + 4.4), (hx + 1, hy + 5)], FUR)
    hm |= cv.poly([(hx - 3.4, hy - 0.5), (hx - 1.8, hy - 8), (hx + 0.8, hy - 1.5)], FUR)
    hm |= cv.poly([(hx - 0.4, hy - 1.8), (hx + 2.4, hy - 7.6), (hx + 3.4, hy + 0.2)], FUR)
    # neck and ruff joining head and shoulders
    hm |= cv.poly([(X(30), body_top - 1.5), (hx - 3, hy - 2), (hx + 3, hy + 4), (hx + 1, hy + 7),
                   (X(38), belly), (X(35), belly + 2), (X(33), belly + 1)], FUR)
    # hackles: the fur raised over the shoulders and the back of the neck, a ragged ridge
    mask |= hm
    ridge = [1, 2, 1, 3, 2, 1, 2, 1]
    for k, x in enumerate(range(int(X(27)), int(hx - 2))):
        ys = np.nonzero(mask[:, x])[0]
        if len(ys):
            for d in range(1, ridge[k % len(ridge)] + 1):
                if ys[0] - d >= 0:
                    hm[ys[0] - d, x] = True
    cv.fill_mask(hm, FUR)
    mask |= hm
    if legs:
        # near legs
        mask |= _leg(cv, (X(33), belly - 3), (X(35 + sw), F - 5), (X(35 + sw), F), FUR, 3)
        mask |= cv.poly([(X(11), body_top + 4), (X(18), body_top + 4), (X(16), F - 6), (X(12 - sw), F - 6)], FUR)
        mask |= _leg(cv, (X(12 - sw), F - 7), (X(12 - sw), F - 4), (X(13 - sw), F), FUR, 2)
    allm = mask | far
    # shading: the underside and the far side darker, the back lit from the window
    Y, Xg = np.mgrid[0:cv.h, 0:cv.w]
    cv.fill_mask(mask & (Y >= belly - 2) & (Xg < X(36)), FUR_D)
    top_rows = {}
    for x in range(cv.w):
        ys = np.nonzero(mask[:, x])[0]
        if len(ys):
            top_rows[x] = ys[0]
    for x, y in top_rows.items():
        cv.px(x, y, FUR_L)
        if (x % 3) != 1:
            cv.px(x, y + 1, FUR_L)
        if x % 4 == 0 and X(10) < x < X(34):
            cv.px(x, y, RIM)
    # a few strands of shag along the flank and the ruff
    for (a, b) in ((X(16), belly - 3), (X(21), belly - 2), (X(26), belly - 3), (X(34), belly - 4),
                   (X(35), belly - 6)):
        cv.px(a, b, FUR_D)
        cv.px(a + 1, b - 1, FUR_D)
    # the pale muzzle, throat and chest, inner ears, nose, the line of the jaw
    cv.fill_mask(hm & (Y > hy + 2.5) & (Xg > hx + 1), RIM)
    cv.fill_mask(mask & (Xg > X(35)) & (Xg < hx + 1) & (Y > hy + 3) & (Y < belly), RIM)
    cv.line(hx - 1, hy - 5, hx - 1, hy - 3, 'rose1')
    cv.line(hx + 1.5, hy - 5, hx + 1.5, hy - 3, 'rose1')
    cv.px(hx + 8, hy + 2, OUT)
    cv.px(hx + 8, hy + 3, OUT)
    cv.line(hx + 3, hy + 3.5, hx + 8, hy + 3.5, OUT)
    if mouth:
        # the jaw a little open: two pale fangs
        cv.px(hx + 6, hy + 4, 'cream')
        cv.px(hx + 4, hy + 4, 'cream')
        cv.px(hx + 7, hy + 4, 'red0')
    cv.outline_mask(allm, OUT)
    # the eye: pale, glowing, a little slanted
    ex, ey = hx + 2, hy
    if eyes == 2:
        # shining: a bright core, its glow round it, a dark brow pressed down over it
        cv.px(ex - 1, ey, EYE_GLOW)
        cv.px(ex + 2, ey, EYE_GLOW)
        cv.px(ex, ey + 1, EYE_GLOW)
        cv.px(ex + 1, ey + 1, EYE_GLOW)
        cv.px(ex, ey, EYE)
        cv.px(ex + 1, ey, EYE)
        cv.px(ex - 1, ey - 1, OUT)
        cv.px(ex, ey - 1, OUT)
        cv.px(ex + 1, ey - 1, OUT)
    elif eyes == 1:
        cv.px(ex, ey + 1, EYE_GLOW)
        cv.px(ex + 1, ey + 1, EYE)
        cv.px(ex - 1, ey, OUT)
        cv.px(ex + 2, ey, OUT)
    else:
        cv.line(ex - 1, ey + 1, ex + 2, ey + 1, OUT)
    return allm


def walk_frame(direction, col):
    cv = Canvas(FW, FH)
    wolf(cv, x0=0, phase=col, head_dip=2 if direction in (1, 2) else 1, mouth=direction in (1, 2))
    if direction in (2, 3):
        cv = cv.flip_h()
    return cv


def night_frame(col):
    """Standing over the bed, facing its pillow end (up-right), forepaws on the pillow, the
    head lowered to it: the back heaves, the head dips and rises.  Nothing more is shown."""
    cv = Canvas(FW, FH)
    dip = {3: 2, 4: 4, 5: 3}[col]
    crouch = {3: 1, 4: 2, 5: 0}[col]
    wolf(cv, x0=0, y0=1, phase=0, head_dip=dip, crouch=crouch, eyes=2)
    return cv


def appear_frame(col):
    cv = Canvas(FW, FH)
    F = FEET
    if col <= 2:
        rx = {0: 7, 1: 11, 2: 14}[col]
        cv.ellipse(24, F, rx, 2.4 + col * 0.3, OUT)
        cv.ellipse(24, F - 0.5, rx - 2, 1.4, 'night0')
        if col >= 1:
            hump = {1: 4, 2: 8}[col]
            m = cv.poly([(24 - rx * 0.7, F), (22, F - hump), (28, F - hump - 1), (24 + rx * 0.7, F)], 'night2')
            for x in range(int(24 - rx * 0.7), int(24 + rx * 0.7) + 1):
                ys = np.nonzero(m[:, x])[0]
                if len(ys):
                    cv.px(x, ys[0], 'night3')
            cv.outline_mask(m, OUT)
        if col == 2:
            # the tips of two pointed ears rise out of the dark
            e = cv.poly([(14, F - 1), (15.5, F - 7), (18, F - 1)], 'night2')
            e |= cv.poly([(17, F - 1), (19.5, F - 6), (21, F - 1)], 'night2')
            cv.outline_mask(e, OUT)
            cv.px(15, F - 5, 'night4')
        return cv
    if col == 3:
        wolf(cv, phase=0, head_dip=5, crouch=4, eyes=0)
    elif col == 4:
        wolf(cv, phase=0, head_dip=3, crouch=3, eyes=2)
    else:
        wolf(cv, phase=0, head_dip=2, crouch=1, eyes=2, mouth=True)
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
