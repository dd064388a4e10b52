"""EngAssets/neighbor/0315rinjin1.png: "the thing next door", 288 x 160, 6 x 5
frames of 48 x 32.

The sprite is drawn centred on its floor point lifted by zOffset = -0.4 * 32 * s, so in the
frame its feet stand on row 28 (12.8 picture pixels below the centre row 16).  It is the wolf
of Mum's bedtime story, much bigger than Haru: a lean, high-shouldered body in a moonlit mid-grey
coat, lighter than the quilt, the wall, the floor's shadows and the night glass,
closed all round by a dark outline, so that its shape reads at once in the dark room; the
hackles raised in a smooth hump over the shoulders with a few tufts, the head carried low and
forward as a wolf stalks, tall pointed ears pricked toward what it wants, a long muzzle with the
lip drawn back from two fangs, four legs on pale paws, a heavy bushy tail hanging low.  The
muzzle, the cheek, the throat and the chest are paler, as a wolf's are; the night's faint cold
light runs along its whole top line.  Its eyes shine amber.  Frightening by suggestion: nothing
is shown of what it does.

 rows 0-3, columns 0-2: stalking up-right, down-right, down-left, up-left (stand, step, step);
   walking toward the viewer (rows 1 and 2) it stalks crouched, its head low, at the height of
   its chest, and turns it to him: both eyes shine.  The low head keeps the ears under the glass
   of the mirror it passes in front of on its way to the bed.
 row 0, columns 3-5: its night's work (drawn with zOffset -0.55 * 32 * s, so the frame sits over
   the bed, and drawn after the bed and the mirror).  The same wolf in profile, drawn again at
   the size the frame leaves it over the bed: it stands on the blanket over Haru's legs on four
   separate legs, each paw on the blanket (the hind ones right of the bed's foot, the forepaws
   by his chest), the heavy tail hanging against the wall above the bed's foot, so that the foot
   board's top edge runs whole under it and nothing of the wolf reaches down over the bed's end.
   Against the snowy window the window's cold light runs along its back, the top of its head
   and the back edges of its ears.  Column 3 (shown first and between the others): it pauses,
   the head raised and the ears pricked at him; column 4: it leans, the head lowered over the
   pillow beside his face, which stays in sight; column 5: the head rising again with the jaws
   parted.
 row 4, columns 0-5: appearing out of the dark by the door: a pool of black, a rising back,
   the ears, a bowed head with the eyes shut, then a pause, still crouched, with the head raised
   and the ears pricked, and crouched low to set off down-left
"""
import numpy as np
from .common import Canvas

FW, FH = 48, 32
FEET = 28

OUT = 'ink'
FUR = 'dusk3'        # the body: a moonlit mid grey, lighter than the quilt, the wall and the glass
FUR_D = 'dusk2'      # the underside, the far legs, the far ear
FUR_DD = 'ink'       # deepest shadow: between the legs, inside the ear
FUR_M = 'dusk4'      # the fur turned up to the light: under the back's lit line, the brow
PALE = 'frost3'      # the pale fur of the muzzle, the cheek, the throat and the chest
PALE_D = 'dusk4'     # the pale fur where it turns away, the paws
RIM = 'frost2'       # the cold light of the window on the back's highest line and the ears
RIM_T = 'frost3'     # the very tips of the ears, the top line over the bed against the glass
RIM_D = 'frost2'     # the light on the tail's back edge
MOON = 'frost2'      # the night's cold light along its whole top line as it crosses the room
EYE = 'warm3'
EYE_GLOW = 'warm1'
EYE_RIM = 'warm0'

LEG = 'dusk2'        # the near legs under the body, darker than the coat
LEG_LIT = 'dusk4'    # their front edges, turned to the light
LEG_FAR = 'dusk1'    # the far legs, in the body's shadow

LEG_LIFT = 3         # how much longer than a dog's its legs are


def _thick_line(m, a, b, width):
    """Mark a line of `width` pixels (to the right of the points) on mask m."""
    h, w = m.shape
    n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
    for i in range(n + 1):
        t = i / n
        x = int(np.floor(a[0] + (b[0] - a[0]) * t + 0.5))
        y = int(np.floor(a[1] + (b[1] - a[1]) * t + 0.5))
        for k in range(width):
            if 0 <= x + k < w and 0 <= y < h:
                m[y, x + k] = True


def _leg(shape, top, knee, foot, width, paw=1):
    """A leg on a mask: a polyline `width` wide down to a paw reaching `paw` pixels forward."""
    m = np.zeros(shape, bool)
    _thick_line(m, top, knee, width)
    _thick_line(m, knee, foot, max(2, width - 1))
    fx, fy = int(foot[0]), int(foot[1])
    if 0 <= fy < shape[0]:
        m[fy, max(0, fx):min(shape[1], fx + max(2, width - 1) + paw)] = True
    return m


class Pose:
    """What changes from frame to frame: the gait, how low the head and the body are, the eyes,
    the jaws, whether the head is turned to the viewer."""

    def __init__(self, phase=0, head_dip=0.0, crouch=0.0, eyes=2, jaws=0, turned=False,
                 tail_lift=0.0):
        self.phase, self.head_dip, self.crouch = phase, head_dip, crouch
        self.eyes, self.jaws, self.turned, self.tail_lift = eyes, jaws, turned, tail_lift


def wolf(cv, x0, F, p, legs=True):
    """The wolf in profile facing right: x0 the left edge of the tail, F the row its feet stand
    on.  Returns the mask of everything drawn."""
    sh = (cv.h, cv.w)
    c = p.crouch
    sw = [0, 3, -3][p.phase % 3]
    bob = 0 if p.phase % 3 == 0 else 1
    # the gait: in each step one near leg and the far leg opposite it swing forward off the
    # floor, the knee bent, while the other two carry it; the head nods down with the stride
    step = p.phase % 3
    lift_nf, lift_fh = (2, 2) if step == 1 else (0, 0)    # near foreleg, far hind leg
    lift_nh, lift_ff = (2, 2) if step == 2 else (0, 0)    # near hind leg, far foreleg
    nod = {0: 0.0, 1: 1.5, 2: -0.5}[step]
    # the body stands high on long legs, the way a wolf's does: the belly and the chest LEG_LIFT
    # rows over a dog's, the back a row higher (the ears' tips stay inside the frame)
    back = F - 18 + c + bob            # the back over the loins
    withers = F - 20 + c * 0.7 + bob   # the shoulders under the hackles
    belly = F - 9 - LEG_LIFT + c * 0.5 + bob
    chest = F - 7 - LEG_LIFT + c * 0.4 + bob      # the lowest point of the deep chest

    far = np.zeros(sh, bool)
    B = lambda v: x0 + v               # body x

    # far legs first (in shadow), set a little behind the near ones so that all four show
    if legs:
        far |= _leg(sh, (B(26.5), chest - 3), (B(27) - sw + lift_ff * 0.5, F - 5 - lift_ff),
                    (B(27) - sw, F - lift_ff), 3, paw=2)
        far |= _leg(sh, (B(9.5), back + 6), (B(6) + sw - lift_fh * 0.5, F - 6 - lift_fh * 0.5),
                    (B(8) + sw, F - lift_fh), 3, paw=2)

    # tail: a heavy, bushy brush hanging low behind the haunches, lifted a little when it moves
    tl = p.tail_lift
    tail = cv.poly_mask([(B(8.5), back + 0.5), (B(5), back + 1.5 - tl), (B(2.2), back + 4.5 - tl),
                         (B(0.6), back + 8.5 - tl), (B(0.8), back + 12 - tl), (B(2.4), back + 14.2 - tl),
                         (B(4.4), back + 13 - tl), (B(5.6), back + 9.5), (B(7.5), back + 6),
                         (B(9.5), back + 4)])
    # body: rump, a level back rising to the shoulders; a tucked waist, a deep chest
    body = cv.poly_mask([(B(6.5), back + 3), (B(9), back), (B(16), back + 0.5),
                         (B(22), back - 0.5), (B(26), withers), (B(30), withers - 0.3),
                         (B(33), withers + 2.5), (B(34), chest - 4), (B(32.5), chest),
                         (B(28), chest + 0.5), (B(22), belly - 0.5), (B(17), belly - 1.5),
                         (B(12), belly), (B(7.5), back + 9)])
    # hind thigh, a strong curve over the hock
    thigh = cv.ellipse_mask(B(10.5), back + 6, 4.6, 5.0)
    # the underbody fills in between the tops of the legs, so that the trunk stays one solid
    # mass from the hock's top to the elbow and only the legs stand apart below it
    under = cv.poly_mask([(B(11), back + 4), (B(11.5), back + 8.5), (B(15), belly + 2.0),
                          (B(21), belly + 2.5), (B(27), chest + 1.2), (B(31.5), chest + 0.5),
                          (B(32.5), chest - 2), (B(30), chest - 5), (B(12), back + 2)])
    body = body | under
    # neck and head, carried forward at the height of the withers or lower
    hx, hy = B(31) + 4, withers + 3 + p.head_dip + nod   # the skull's centre
    neck = cv.poly_mask([(B(26), withers), (B(30), withers - 0.5), (hx - 1, hy - 3.5),
                         (hx + 1, hy + 2), (hx - 1.5, hy + 4.5), (B(33), chest - 2),
                         (B(29), chest - 1)])
    skull = cv.ellipse_mask(hx, hy, 4.6, 3.8)
    # the fur of the cheek standing out behind the jaw in one soft tuft
    cheek = cv.poly_mask([(hx - 3.0, hy + 0.5), (hx - 5.2, hy + 3.4), (hx - 2.6, hy + 3.0),
                          (hx - 0.5, hy + 3.6)])
    # the long muzzle, its top line straight, the jaw below it
    muzzle = cv.poly_mask([(hx + 1, hy - 2.8), (hx + 6.5, hy - 0.8), (hx + 9.0, hy + 0.0),
                           (hx + 9.0, hy + 1.8), (hx + 6, hy + 2.4), (hx + 1, hy + 3.0)])
    if p.jaws:
        jaw = cv.poly_mask([(hx + 0.5, hy + 2.4), (hx + 7.2, hy + 2.6 + p.jaws),
                            (hx + 6.6, hy + 3.8 + p.jaws), (hx + 0.5, hy + 4.4)])
    else:
        jaw = cv.poly_mask([(hx + 0.5, hy + 2.2), (hx + 7, hy + 2.4), (hx + 6, hy + 3.4),
                            (hx + 0.5, hy + 4.0)])
    # ears: tall, broad at the root, pointed, pricked forward; the far one in shadow behind
    ear_far = cv.poly_mask([(hx - 4.8, hy - 2.0), (hx - 3.6, hy - 9.2), (hx - 1.0, hy - 3.4)])
    ear_near = cv.poly_mask([(hx - 1.6, hy - 2.8), (hx + 0.8, hy - 10.0), (hx + 3.6, hy - 1.8)])
    ears = ear_far | ear_near
    # hackles: the fur over the shoulders raised in one smooth hump, broken by three tufts
    crest = np.zeros(sh, bool)
    base = body | neck
    xs = list(range(int(B(17)), int(hx - 4)))
    tufts = {int(B(21)), int(B(25)), int(B(28))}
    for k, x in enumerate(xs):
        if not (0 <= x < cv.w):
            continue
        ys = np.nonzero(base[:, x])[0]
        if len(ys):
            t = k / max(1, len(xs) - 1)
            n = int(round(1.7 * np.sin(np.pi * min(1.0, t * 1.05)))) + (1 if x in tufts else 0)
            for d in range(1, n + 1):
                if ys[0] - d >= 0:
                    crest[ys[0] - d, x] = True
    # ruff: shaggy pale fur hanging under the throat
    ruff = cv.poly_mask([(hx - 1.5, hy + 3), (hx + 1, hy + 4), (hx - 0.2, hy + 6.8),
                         (B(33.8), chest - 0.5), (B(32), chest - 3)])

    # near legs: a straight, heavy foreleg; a hind leg bent at the hock
    nl = np.zeros(sh, bool)
    if legs:
        nl |= _leg(sh, (B(30), chest - 4), (B(31) + sw + lift_nf * 0.5, F - 5 - lift_nf),
                   (B(31) + sw, F - lift_nf), 3, paw=2)
        nl |= _leg(sh, (B(12), back + 8), (B(10) - sw - lift_nh * 0.5, F - 6 - lift_nh * 0.5),
                   (B(12) - sw, F - lift_nh), 3, paw=2)

    head = skull | muzzle | jaw | ears | cheek
    trunk = body | thigh | neck | crest | ruff
    near = tail | trunk | head | nl
    allm = near | far

    Y, Xg = np.mgrid[0:cv.h, 0:cv.w]
    cv.fill_mask(far & ~near, FUR_D)
    cv.fill_mask(near, FUR)
    # the lower half of the tail and its tip turn into shadow
    cv.fill_mask(tail & ~trunk & (Y >= back + 9 - tl), FUR_D)
    cv.fill_mask(jaw, PALE_D)
    cv.fill_mask(ear_far & ~ear_near, FUR_D)
    # the pale fur of a wolf's face and front: the lower muzzle, the cheek, the throat, the chest,
    # a paler line under the belly
    cv.fill_mask((muzzle | skull | cheek) & ~jaw & (Y > hy + 0.5) & (Xg > hx - 4.5), PALE)
    cv.fill_mask((ruff | neck) & ~head & (Y > hy + 2) & (Xg > B(31)), PALE)
    cv.fill_mask((body | neck) & ~head & (Y >= chest - 4) & (Xg > B(31.5)), PALE_D)
    # the belly's underside turned from the light: its lowest two rows a shade darker
    for x in range(int(np.ceil(B(13))), int(B(30)) + 1):
        if 0 <= x < cv.w:
            ys = np.nonzero(body[:, x] & ~head[:, x])[0]
            if len(ys):
                cv.fill_mask((Xg == x) & (Y >= ys[-1] - 1) & (Y <= ys[-1]) & ~nl, FUR_D)
    # the legs below the trunk a shade darker than the coat, the far ones darker still, so that
    # each stands apart from the body and from the floor; the near legs' front edges catch the
    # light
    below = ~(trunk | tail | head)
    cv.fill_mask(far & ~near, LEG_FAR)
    cv.fill_mask(nl & below, LEG)
    for y in range(int(belly), F + 1):
        for x in np.nonzero(nl[y] & below[y])[0]:
            if x + 1 < cv.w and not nl[y, x + 1]:
                cv.px(x, y, LEG_LIT)
    # the paws, pale and a little broader, so that each foot shows where it stands
    paw_rows = np.zeros(sh, bool)
    for m in (nl, far):
        for x in range(cv.w):
            ys = np.nonzero(m[:, x])[0]
            if len(ys) and ys[-1] >= belly + 2:
                paw_rows[max(0, ys[-1] - 1):ys[-1] + 1, x] = True
    cv.fill_mask(nl & paw_rows & below, PALE)
    cv.fill_mask(far & ~near & paw_rows, PALE_D)
    # the night's light on the top line, the fur turned to it under the back, the brow and the
    # top of the muzzle
    tops = {}
    for x in range(cv.w):
        ys = np.nonzero(near[:, x] & ~nl[:, x])[0]
        if len(ys):
            tops[x] = ys[0]
    for x, y in tops.items():
        cv.px(x, y, MOON)
        if y + 1 < cv.h and near[y + 1, x] and not ears[y + 1, x] and Y[y + 1, x] < belly - 3:
            cv.px(x, y + 1, FUR_M)
    # the window's cold light only where the outline needs it: the crest's tufts, the ears
    for x, y in tops.items():
        if ear_near[y, x]:
            cv.px(x, y, RIM_T if y <= hy - 9 else RIM)
        elif crest[y, x] and y + 1 < cv.h and crest[y + 1, x]:
            cv.px(x, y, RIM)
    # the fur's lie: the line of the shoulder over the foreleg, the curve of the thigh
    cv.line(B(27), withers + 5, B(29), chest - 3, FUR_D)
    cv.line(B(14), back + 3, B(15.5), back + 7, FUR_D)
    cv.line(B(19), belly - 4, B(21), belly - 2, FUR_D)
    # the inner ear, the nose
    cv.line(hx + 0.8, hy - 7, hx + 0.8, hy - 3.5, FUR_DD)
    cv.px(hx + 1.8, hy - 4, FUR_DD)
    cv.px(hx + 8, hy + 0.2, OUT)
    cv.px(hx + 8, hy + 1.2, OUT)
    # the lip drawn back: a dark mouth line, two pale fangs
    if p.jaws:
        cv.line(hx + 1.5, hy + 2.2, hx + 7.5, hy + 2.2, OUT)
        cv.line(hx + 2.5, hy + 3.2, hx + 6, hy + 2.2 + p.jaws, 'red0')
        cv.px(hx + 6.5, hy + 2.2 + p.jaws * 0.5, 'cream')
        cv.px(hx + 3.5, hy + 3.2, 'cream')
    else:
        cv.line(hx + 2, hy + 2.2, hx + 8, hy + 2.2, OUT)
    cv.px(hx + 6, hy + 3.2, 'cream')
    cv.outline_mask(allm, OUT)
    # the seam between the far legs and the near body, so the four legs stay apart
    cv.fill_mask(far & ~near & (np.roll(near, 1, axis=1) | np.roll(near, -1, axis=1)), OUT)
    # the eye under a heavy brow: an amber core with its glow, a dark line pressed over it
    ex, ey = hx + 2.5, hy - 0.5
    if p.eyes == 2:
        cv.px(ex - 1, ey - 1, OUT)
        cv.px(ex, ey - 1, OUT)
        cv.px(ex + 1, ey - 1, OUT)
        cv.px(ex - 1, ey, EYE_GLOW)
        cv.px(ex, ey, EYE)
        cv.px(ex + 1, ey, EYE)
        cv.px(ex, ey + 1, EYE_RIM)
        cv.px(ex + 1, ey + 1, EYE_GLOW)
        if p.turned:
            # the head turned toward the viewer: the far eye shines beside the muzzle's bridge
            cv.px(ex + 4, ey + 0, EYE)
            cv.px(ex + 4, ey + 1, EYE_GLOW)
            cv.px(ex + 3, ey - 1, OUT)
            cv.px(ex + 4, ey - 1, OUT)
    elif p.eyes == 1:
        cv.px(ex - 1, ey, OUT)
        cv.px(ex, ey, EYE_GLOW)
        cv.px(ex + 1, ey, EYE)
        cv.px(ex - 1, ey - 1, OUT)
        cv.px(ex, ey - 1, OUT)
        cv.px(ex + 1, ey - 1, OUT)
    else:
        cv.line(ex - 1, ey, ex + 1, ey, OUT)
    return allm


SHADOW_CORE = (6, 12, 22, 215)
SHADOW_RING = (6, 12, 22, 130)
SHADOW_PAW = (6, 12, 22, 245)


def contact_shadow(cv, cx, F, rx):
    """Its shadow on the floor under its feet: a soft translucent ring round a dark core, and
    darker still right under each paw that stands on the floor, drawn only where the frame is
    still empty, like Haru's."""
    empty = cv.a[:, :, 3] == 0
    if F + 1 < cv.h:
        grounded = cv.a[F, :, 3] > 0
        paw = np.zeros(empty.shape, bool)
        paw[F + 1, :] = grounded | np.roll(grounded, 1) | np.roll(grounded, -1)
        cv.fill_mask(paw & empty & cv.ellipse_mask(cx, F + 0.6, rx + 2.0, 2.5), SHADOW_PAW)
    cv.fill_mask(cv.ellipse_mask(cx, F + 0.6, rx, 1.8) & (cv.a[:, :, 3] == 0), SHADOW_CORE)
    cv.fill_mask(cv.ellipse_mask(cx, F + 0.6, rx + 2.0, 2.6) & (cv.a[:, :, 3] == 0), SHADOW_RING)


def walk_frame(direction, col):
    cv = Canvas(FW, FH)
    toward = direction in (1, 2)
    # toward the viewer it stalks: the head carried low and the back crouched
    wolf(cv, 1.0, FEET, Pose(phase=col, head_dip=5 if toward else 0, crouch=2 if toward else 0,
                             jaws=1 if toward else 0, turned=toward,
                             tail_lift=0.5 * (col % 3 != 0)))
    contact_shadow(cv, 1.0 + 20.5, FEET, 15.0)
    if direction in (2, 3):
        cv = cv.flip_h()
    return cv


def night_frame(col):
    """Over the bed: the same wolf in profile, standing on the blanket over Haru's legs, its head
    lowered toward his face from the side, never over it."""
    cv = Canvas(FW, FH)
    # drawn a little wider and then shifted left, so that the whole wolf keeps to the left of
    # Haru's head on the pillow
    wide = Canvas(FW - BED_DX, FH)
    bed_wolf(wide, col)
    cv.blit(wide, BED_DX, 0)
    return cv


# The wolf over the bed, at the size the frame leaves it (its frame is drawn with its top-left
# corner over the bed so that the blanket's back edge runs from column 8, row 20 up to column 24,
# row 15 and on level to column 32, and the foot board's top edge from column 7, row 22 down to
# column 18, row 25; Haru's head, his hair and his face under it, on columns 31-39, rows 8-17, the
# snowy window with its lit sill fills the top left).  The body stands still over his legs on
# four separate legs, each paw on the blanket: the hind ones right of the foot board, the near
# ones a row lower than the far ones.  The tail hangs against the wall above the bed's foot.
# Only the head and the neck move from frame to frame: (skull centre, nose, jaws open).
# The head in profile, drawn by hand: '#' the near side, 'f' the far ear, 'p' the pale lower
# muzzle and cheek, 'E' the eye, 'n' the nose, 'j' the lower jaw when it drops, 'r' the dark of
# the open mouth.  It is placed at (left, top) per frame, jaws open or shut.
BED_HEAD = [
    "..f...#......",
    "..ff..##.....",
    "..fff.###....",
    "..ff######...",
    ".#########...",
    "####E########",
    "############n",
    "####pppppppp.",
    ".###pppp.....",
    "..##pp.......",
]
BED_HEAD_OPEN = [          # the last three rows with the jaws parted
    "####ppppprrr.",
    ".###pprjjj...",
    "..##ppj......",
]
BED_HEADS = {
    3: (22, 2, 0),    # the pause: the head raised, the ears pricked at him
    4: (21, 7, 0),    # the lean: the head low over the pillow, the nose beside his face
    5: (22, 3, 1),    # rising again, the jaws parted
}
# The coordinates above and in bed_wolf are laid out this many pixels to the right of where the
# wolf stands in the frame, which shifts it left: nothing of it reaches into Haru's head, so
# that his head stays whole in front of it and the wolf never seems to slip behind him.
BED_DX = -4
# each leg a bent line (from under the body, the knee or the hock, the paw's row), near or far:
# hind near, hind far, fore far, fore near
BED_LEGS = [((14.5, 14), (12.5, 18), (13, 22), True), ((18.5, 14), (17, 18), (18, 21), False),
            ((24, 14), (24, 17), (24, 20), False), ((28, 14), (28, 18), (28, 21), True)]
BED_BELLY = 14       # the lowest row of the waist; the legs start under it


def bed_wolf(cv, col):
    """The wolf over the bed: a clear shape against the quilt, the window and the wall.  A
    moonlit mid-grey coat, clearly lighter than the quilt, the wall and the night glass, closed
    all round by a dark outline; the window's pale light along its whole top line (the tail, the
    back, the neck, the head and the ears), a pale throat and long muzzle with the jaw's line
    over the throat, pale paws; the amber eye catching the light."""
    sh = (cv.h, cv.w)
    ox, oy, jaws = BED_HEADS[col]
    rows = BED_HEAD[:7] + BED_HEAD_OPEN if jaws else BED_HEAD
    hmask = {ch: np.zeros(sh, bool) for ch in '#fpEnjr'}
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in hmask:
                hmask[ch][oy + y, ox + x] = True
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    body = cv.poly_mask([(10.0, 9.6), (13, 8.0), (17, 7.8), (21, 7.0), (24, 5.8), (27, 5.6),
                         (30, 8.5), (31.5, 13), (30, 15.6), (26, 15.8), (22, BED_BELLY + 0.4),
                         (18, BED_BELLY + 0.2), (13, BED_BELLY + 1.2), (9.5, 13)])
    thigh = cv.ellipse_mask(14.0, 11.6, 4.2, 4.0)
    # the neck reaches from the shoulders to the back of the skull
    neck = cv.poly_mask([(23, 6.4), (26, 5.6), (ox + 2, oy + 4), (ox + 4, oy + 9.5),
                         (31.5, 13), (27, 11)])
    # the back runs smooth up to the shoulders, so that nothing but the ears stands up over it
    hackles = np.zeros(sh, bool)
    skull = hmask['#'] | hmask['E'] | hmask['n']
    muzzle = hmask['p'] | hmask['r']
    jaw = hmask['j']
    ear_near = skull & (Y < oy + 4) & (X >= ox + 4)
    ear_far = hmask['f']
    tail = cv.poly_mask([(11.5, 8.6), (9.2, 9.4), (7.4, 11.5), (6.6, 15.0), (7.0, 18.6),
                         (8.6, 19.4), (9.8, 17.0), (10.4, 14.0), (11.8, 11.0)])
    near_legs = np.zeros(sh, bool)
    far_legs = np.zeros(sh, bool)
    paws = np.zeros(sh, bool)
    for top, knee, (px, foot), is_near in BED_LEGS:
        leg = np.zeros(sh, bool)
        _thick_line(leg, top, knee, 2)
        _thick_line(leg, knee, (px, foot), 2)
        # the leg runs whole down into its paw: two rows of toes, the lower one a pixel wider
        leg[foot - 1:foot + 1, int(px):int(px) + 2] = True
        leg[foot, int(px):int(px) + 3] = True
        paws[foot - 1, int(px):int(px) + 2] = True
        paws[foot, int(px):int(px) + 3] = True
        if is_near:
            near_legs |= leg
        else:
            far_legs |= leg
    head = skull | muzzle | jaw | ear_near
    near = body | thigh | neck | hackles | head | tail | near_legs
    far = (far_legs | ear_far) & ~near
    allm = near | far

    cv.fill_mask(far, FUR_D)
    cv.fill_mask(near, FUR)
    # the underside and the inside of the far flank in shadow; the tail's lower half
    cv.fill_mask(body & ~thigh & (Y >= BED_BELLY), FUR_D)
    cv.fill_mask(tail & (Y >= 16), FUR_D)
    cv.fill_mask(jaw, PALE_D)
    # the pale fur of the throat and the chest, the lower muzzle and the cheek
    cv.fill_mask((neck | body) & ~head & (X >= 29) & (Y >= oy + 9), PALE_D)
    cv.fill_mask(hmask['p'], PALE)
    # the line of the jaw over the throat, so that the long head stands out from the neck
    jawline = np.zeros(sh, bool)
    for x in range(cv.w):
        ys = np.nonzero(hmask['p'][:, x])[0]
        if len(ys) and ys[-1] + 1 < cv.h and near[ys[-1] + 1, x] and not hmask['p'][ys[-1] + 1, x]:
            jawline[ys[-1] + 1, x] = True
    cv.fill_mask(jawline, FUR_D)
    # the near legs' back edges turned to the window, so each stands apart on the blanket
    for y in range(BED_BELLY + 2, cv.h):
        xs = np.nonzero(near_legs[y] & ~body[y] & ~thigh[y])[0]
        for x in xs:
            if not near_legs[y, x - 1]:
                cv.px(x, y, RIM)
            elif not near_legs[y, x + 1]:
                cv.px(x, y, FUR_M)
    cv.fill_mask(paws & near_legs, PALE)
    cv.fill_mask(paws & far, PALE_D)
    cv.outline_mask(allm, OUT)
    # a second, softer dark edge round its top half, so that its pale back stands clear of the
    # snowy window's light behind it
    edged = allm | (cv.a[:, :, 3] > 0)
    halo = np.zeros(sh, bool)
    halo[1:, :] |= edged[:-1, :]
    halo[:-1, :] |= edged[1:, :]
    halo[:, 1:] |= edged[:, :-1]
    halo[:, :-1] |= edged[:, 1:]
    halo &= ~edged & (Y < BED_BELLY + 2) & (Y >= 1) & (X >= 1 - BED_DX)    # clear of the frame's edge
    cv.fill_mask(halo, (6, 12, 22, 200))
    # each paw presses into the quilt: a small dark dent in the blanket round its outline,
    # deepest right under the toes
    # (only on the quilt: nothing of it reaches down over the foot board's top edge)
    Xf = X + BED_DX
    quilt = ~((Xf <= 18) & (Y >= 22 + (Xf - 7) * 3 / 11 - 0.5))
    for top, knee, (px, foot), is_near in BED_LEGS:
        x = int(px)
        empty = (cv.a[:, :, 3] == 0) & quilt
        core = np.zeros(sh, bool)
        core[foot + 1, x - 1:x + 4] = True
        core[foot, x - 1] = core[foot, x + 3] = True
        cv.fill_mask(core & empty, SHADOW_CORE)
        ring = np.zeros(sh, bool)
        ring[foot + 2, x:x + 3] = True
        ring[foot + 1, x - 2] = ring[foot + 1, x + 4] = True
        cv.fill_mask(ring & (cv.a[:, :, 3] == 0) & quilt, SHADOW_RING)
    # its shadow on the blanket between and under the legs, so that each leg stands out against
    # it: darkest under the body, lighter toward the paws' ends
    under = cv.ellipse_mask(21.0, 21.2, 9.5, 1.7) & (cv.a[:, :, 3] == 0) & quilt
    cv.fill_mask(under, SHADOW_CORE)
    cv.fill_mask(cv.ellipse_mask(21.0, 20.0, 7.5, 3.2) & (cv.a[:, :, 3] == 0) & quilt & (Y > BED_BELLY + 1),
                 SHADOW_RING)
    # the seams where the far legs and the far ear pass behind the near side
    seam = far & (np.roll(near, 1, axis=1) | np.roll(near, -1, axis=1))
    cv.fill_mask(seam & ~ear_far, OUT)
    # the window's cold light: along the top of the back, the neck and the head, on the tail's
    # back edge and up the back edges of the ears to their tips
    lit = near & ~near_legs
    for x in range(cv.w):
        ys = np.nonzero(lit[:, x])[0]
        if not len(ys):
            continue
        y = ys[0]
        cv.px(x, y, RIM_T)
        if y + 1 < cv.h and lit[y + 1, x] and not ear_near[y + 1, x] and not hmask['p'][y + 1, x]:
            cv.px(x, y + 1, FUR_M)
    for y in range(cv.h):
        for m, c in ((ear_near, RIM), (ear_far, RIM if y <= oy + 1 else FUR_M),
                     (tail & (Y < 17), RIM_D)):
            xs = np.nonzero(m[y])[0]
            if len(xs):
                cv.px(xs.min(), y, c)
    # the ear's hollow, the line of the thigh and of the shoulder over the foreleg
    cv.px(ox + 7, oy + 2, FUR_DD)
    cv.px(ox + 7, oy + 3, FUR_D)
    cv.line(16, 11, 17, 13, FUR_D)
    cv.line(26, 10, 27, 13, FUR_D)
    # the nose and the mouth's line; with the jaws parted, the dark of the mouth between them
    cv.fill_mask(hmask['n'], OUT)
    if jaws:
        cv.fill_mask(hmask['r'], 'red0')
        cv.fill_mask(jaw, PALE_D)
        cv.px(ox + 11, oy + 7, 'cream')
    else:
        cv.px(ox + 8, oy + 7, FUR_D)
    # the eye under the brow: an amber glow catching the window's light
    ex, ey = ox + 4, oy + 5
    cv.line(ex - 1, ey - 1, ex + 1, ey - 1, OUT)
    cv.px(ex - 1, ey, OUT)
    cv.px(ex, ey, EYE)
    cv.px(ex + 1, ey, EYE_GLOW)
    cv.px(ex, ey + 1, EYE_RIM)
    return allm


def appear_frame(col):
    cv = Canvas(FW, FH)
    F = FEET
    if col <= 2:
        rx = {0: 7, 1: 11, 2: 14}[col]
        cv.ellipse(24, F, rx, 2.4 + col * 0.3, OUT)
        cv.ellipse(24, F - 0.5, rx - 2, 1.4, 'night0')
        if col >= 1:
            hump = {1: 4, 2: 8}[col]
            m = cv.poly([(24 - rx * 0.7, F), (22, F - hump), (28, F - hump - 1), (24 + rx * 0.7, F)], FUR_D)
            for x in range(int(24 - rx * 0.7), int(24 + rx * 0.7) + 1):
                ys = np.nonzero(m[:, x])[0]
                if len(ys):
                    cv.px(x, ys[0], RIM if col == 2 else FUR_M)
            cv.outline_mask(m, OUT)
        if col == 2:
            # the tips of two pointed ears rise out of the dark
            e = cv.poly([(14, F - 1), (15.5, F - 8), (18, F - 1)], FUR_D)
            e |= cv.poly([(17, F - 1), (19.5, F - 7), (21, F - 1)], FUR_D)
            cv.outline_mask(e, OUT)
            cv.px(15, F - 6, RIM)
            cv.px(19, F - 5, RIM)
        return cv
    if col == 3:
        wolf(cv, 1.0, F, Pose(head_dip=5, crouch=4, eyes=0))
    elif col == 4:
        # the pause before it sets off: still crouched, the head raised, the ears pricked
        wolf(cv, 1.0, F, Pose(head_dip=-2, crouch=3, eyes=2))
    else:
        wolf(cv, 1.0, F, Pose(head_dip=5, crouch=2.5, eyes=2, jaws=1, turned=True))
    contact_shadow(cv, 1.0 + 20.5, F, 15.0)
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
