"""Haru, the child: hand-placed pixel templates and the sheet "EngAssets/character1.png".

Sheet: 297 x 657, 9 x 9 frames of 33 x 73.  `drawSprite` shows the 32 x 72 region of a frame
centred on the floor point, so the floor point is the top-left corner of frame pixel (16, 36):
the feet stand on row 35.  Rows 0-3 face up-right, down-right, down-left, up-left (the walking
directions 0-3); columns 0 standing, 1-2 the two walking steps, 3-6 sitting down with the diary
(crouching, sitting, opening it, writing).  Rows 4-8 and columns 7-8 stay empty.

Row 3 (his back turned, facing up-left) columns 3-6 are the last day's other scene: from cell
(1, 7) he goes down on his knees at the door in the left wall, a hand flat on it and his ear
pressed to it, listening for Mum.  Those frames draw him up to 7 pixels nearer the door (up-left of
his cell), right in front of it, so his knees rest on the floor a little above row 35.
"""
import numpy as np
from .common import Canvas, C

LEGEND = {
    'o': 'ink', 'h': 'wood0', 'H': 'wood2', 's': 'skin1', 'S': 'skin0', 'e': 'ink', 'b': 'red2',
    'w': 'cream', 'W': 'dusk4', 'v': 'dusk3', 'p': 'night3', 'P': 'night2', 'f': 'dusk4',
    'F': 'dusk3', 'd': 'frost0', 'D': 'night3', 'g': 'cream', 'k': 'warm1', 'x': 'frost3', 'L': 'wood3',
    'M': 'wood1',
}

# Facing down-right (front three-quarter view, looking right).  Feet on the last row.
HEAD_FRONT = [
    "....oooooo....",
    "..oohhhhhhoo..",
    ".ohhhhhhhhhho.",
    ".ohhHHhhhhhhho",
    "ohhhhhhhhhhhho",
    "ohhhhhhhhhshho",
    "ohhhhhssssssso",
    "ohhhssseSssseo",
    "ohhSsssesssseo",
    ".ohSsssssbsso.",
    "...oSssssso...",
    "...oosssssoo..",
]
HEAD_BACK = [
    "....oooooo....",
    "..oohhhhhhoo..",
    ".ohhHHHHHHhho.",
    ".ohHLLLLLLHhho",
    "ohhhHHHHHHhhho",
    "ohhMMMMMMMMhho",
    "ohhhhhhhhhhhho",
    "osohhhhhhhhoso",
    "oSohhhhhhhhoSo",
    ".oohhhhhhhhoo.",
    "...ohSssSho...",
    "...oohhhhoo...",
]
BODY_FRONT = {
    'stand': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        "..owWwwwwwWwo.",
        ".osWwwwwwwWso.",
        ".osWwwwwwwWso.",
        "..oWWWWWWWWo..",
        "..opppppPppo..",
        "..oppPoopPPo..",
        "..oppPo.opPo..",
        "..opPPo.oPPo..",
        "..offFo.offo..",
        "..ooooo.oooo..",
    ],
    'stepA': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwWwo.",
        ".oWWwwwwwwWWo.",
        "oWWWwwwwwwWWo.",
        "osoWWWWWWWWo..",
        ".oopppppPppo..",
        ".oppPPooopPo..",
        ".oppPo..oPPo..",
        "offFo...oPPo..",
        "oooo....offFo.",
        "........ooooo.",
    ],
    'stepB': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwWwo.",
        ".oWWwwwwwwWWo.",
        ".oWWwwwwwwWWWo",
        "..oWWWWWWWWoso",
        "..opppppPppoo.",
        "..oppPoooPPPo.",
        "..oppPo..oPPo.",
        "..opPPo..offFo",
        "..offFo...oooo",
        "..ooooo.......",
    ],
}
BODY_BACK = {
    'stand': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWso",
        ".oWWwwwwwwWWso",
        "..oWWWWWWWWo..",
        "..oPPPPPPPPo..",
        "..oPpPoopPPo..",
        "..oPpPo.oPPo..",
        "..oPPPo.oPPo..",
        "..oFFFo.oFFo..",
        "..ooooo.oooo..",
    ],
    'stepA': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWo.",
        "oWWWwwwwwwWWo.",
        "osoWWWWWWWWo..",
        ".ooPPPPPPPPo..",
        "..oPpPooPPPo..",
        "..oPpPo.oPPo..",
        "..oFFFo.oPPo..",
        "..oooo..oFFFo.",
        "........ooooo.",
    ],
    'stepB': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWo.",
        ".oWWwwwwwwWWWo",
        "..oWWWWWWWWoso",
        "..oPPPPPPPPoo.",
        "..oPpPooPPPo..",
        ".oPpPo..oPPo..",
        ".oPpPo..oFFo..",
        ".oFFFo..oooo..",
        ".ooooo........",
    ],
}

# The walking strides of his own sheet: the arms swing clear of the body and the legs open in a
# long step, so that the walk reads from the side.  (The item pictures keep the plainer stepA and
# stepB above for the poses drawn into them.)
STRIDE_FRONT = {
    'stepA': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        "oWWwwwwwwwwWo.",
        "osoWwwwwwwWso.",
        ".o.oWWWWWWWo..",
        "...opppppPPo..",
        "..oppPoooPPPo.",
        ".oppPo...oPPo.",
        "offPo.....oPPo",
        "oooo......offo",
        "..........oooo",
    ],
    'stepB': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWWo",
        "oWWwwwwwwwWoso",
        "osoWWWWWWWWo.o",
        ".oopppppPPo...",
        "..opPPooopPo..",
        "..oPPo...oppo.",
        ".oPPo....offFo",
        ".offFo...oooo.",
        ".ooooo........",
    ],
}
STRIDE_BACK = {
    'stepA': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        "oWWwwwwwwwwWo.",
        "osoWwwwwwwWso.",
        ".o.oWWWWWWWo..",
        "...oPPPPPPPo..",
        "..oPpPoooPPPo.",
        ".oPpPo...oPPo.",
        "oFFPo.....oPPo",
        "oooo......oFFo",
        "..........oooo",
    ],
    'stepB': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWWo",
        "oWWwwwwwwwWoso",
        "osoWWWWWWWWo.o",
        ".ooPPPPPPPo...",
        "..oPPPoooPpo..",
        "..oPPo...oPpo.",
        ".oPPo....oFFFo",
        ".oFFFo...oooo.",
        ".ooooo........",
    ],
}


# Sitting down with the diary (front view, looking right); rows counted from the floor.
SIT_FRONT = {
    'crouch': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwddwwWo..",
        ".oWwwwdgdsWso.",
        "..oWWWddDWWo..",
        "..opppppPPpo..",
        ".oppPPppPPPPo.",
        ".offfo..offFo.",
        ".ooooo..ooooo.",
    ],
    'sit': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwWo..",
        ".oWwwsddDsWo..",
        "..oWWWWWWWWpo.",
        ".opppppPPPPppo",
        ".oPPPPPPPPPfFo",
        "..oooooooooooo",
    ],
    'open': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwWo..",
        ".oWsggggddsWo.",
        "..oWggggDDWpo.",
        ".opppppPPPPppo",
        ".oPPPPPPPPPfFo",
        "..oooooooooooo",
    ],
    'write': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwWo..",
        ".oWsgkggddWso.",
        "..oWggggDDWpo.",
        ".opppppPPPPppo",
        ".oPPPPPPPPPfFo",
        "..oooooooooooo",
    ],
}
SIT_BACK = {
    'crouch': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWwwwwwwwwWso",
        "..oWWWWWWWWdo.",
        "..oPPPPPPPPPo.",
        ".oPPPPPPPPPPo.",
        ".oFFFo..oFFFo.",
        ".ooooo..ooooo.",
    ],
    'sit': [
        "...owwwwwwo...",
        "..owwwwwwwwo..",
        ".oWwwwwwwwwWo.",
        ".oWWwwwwwwWWo.",
        "..oWWWWWWWWWo.",
        ".oPPPPPPPPPPFo",
        ".oPPPPPPPPPPFo",
        "..oooooooooooo",
    ],
    'open': None, 'write': None,
}
SIT_BACK['open'] = SIT_BACK['sit']
SIT_BACK['write'] = SIT_BACK['sit']


def floor_shadow(cv, ax, ay):
    """His shadow on the floor under his feet: a soft ring round a dark core, reaching a row
    below his soles, so that it still shows on the dark floorboards at the small window's size."""
    empty = cv.a[:, :, 3] == 0
    cv.fill_mask(cv.ellipse_mask(ax, ay, 5.0, 1.4) & empty, (6, 12, 22, 225))
    cv.fill_mask(cv.ellipse_mask(ax, ay, 6.8, 2.0) & (cv.a[:, :, 3] == 0), (6, 12, 22, 140))


def _stamp(cv, rows, x0, y0, flip=False):
    for r, row in enumerate(rows):
        if flip:
            row = row[::-1]
        for q, ch in enumerate(row):
            if ch in LEGEND:
                cv.px(x0 + q, y0 + r, LEGEND[ch])


def head_rows(front, pose):
    rows = list(HEAD_FRONT if front else HEAD_BACK)
    if front and pose == 'write':
        # head bowed: eyes closed to lines, looking down at the page
        rows = list(rows)
        rows[7] = "ohhhssssSsssso"
        rows[8] = "ohhSssseesseeo"
    return rows


def draw_child(cv, ax, ay, direction, pose='stand', bob=0, flip_override=None, stride=False):
    """Draw Haru with his floor point at continuous position (ax, ay) of canvas cv.
    direction: 0 up-right, 1 down-right, 2 down-left, 3 up-left.  pose: stand, stepA, stepB,
    crouch, sit, open, write.  stride: the long walking steps of his own sheet."""
    front = direction in (1, 2)
    flip = direction in (2, 3) if flip_override is None else flip_override
    if stride and pose in ('stepA', 'stepB'):
        body = (STRIDE_FRONT if front else STRIDE_BACK)[pose]
    elif pose in ('stand', 'stepA', 'stepB'):
        body = (BODY_FRONT if front else BODY_BACK)[pose]
    else:
        body = (SIT_FRONT if front else SIT_BACK)[pose]
    head = head_rows(front, pose)
    w = 14
    # the 14-wide templates sit on columns ax-7 .. ax+6 (mirroring keeps the floor point)
    x0 = int(np.floor(ax)) - 7
    feet = int(np.floor(ay)) - 1
    body_top = feet - len(body) + 1
    head_top = body_top - len(head) + 2 + bob
    # shadow on the floor
    floor_shadow(cv, ax, ay)
    _stamp(cv, body, x0, body_top, flip)
    # the head goes over the top of the shirt down to the chin (from behind, the nape), so that
    # in every pose the face reaches its chin and the collar starts under it
    _stamp(cv, head[:11], x0, head_top, flip)
    # the round neckband of the T-shirt, a shade darker, just under the chin or the nape
    y = head_top + 11
    for q in range(5, 9) if front else range(4, 10):
        x = x0 + (w - 1 - q if flip else q)
        if cv.get(x, y)[:3] == tuple(C('cream'))[:3]:
            cv.px(x, y, 'dusk4')


POSES = ['stand', 'stepA', 'stepB', 'crouch', 'sit', 'open', 'write']


# Kneeling, seen from behind: the shirt, then the folded legs with the soles toward the viewer.
KNEEL_BACK = BODY_BACK['stand'][:6] + SIT_BACK['crouch'][5:]
# column: (pixels toward the door along the floor, pose, ear pressed to the door)
LISTEN = {3: (4, 'crouch', False), 4: (7, 'kneel', False), 5: (7, 'kneel', True), 6: (7, 'kneel', True)}


def draw_listening(cv, col):
    """Haru at the door in the left wall (facing up-left, his back to the viewer)."""
    step, pose, ear = LISTEN[col]
    ax, ay = 16.0 - step, 36.0 - step / 3.0
    body = SIT_BACK['crouch'] if pose == 'crouch' else KNEEL_BACK
    x0 = int(np.floor(ax)) - 7
    feet = int(np.floor(ay)) - 1
    body_top = feet - len(body) + 1
    head_top = body_top - len(HEAD_BACK) + 2
    floor_shadow(cv, ax, ay)
    # listening, he leans in to the door: the head and the shoulders go over toward it, the
    # head lower, its side laid against the door
    hx = x0 - (1 if ear else 0)
    hy = head_top + (1 if ear else 0)
    _stamp(cv, HEAD_BACK, hx, hy, True)
    lean = 1 if ear else 0
    _stamp(cv, body[:6], x0 - lean, body_top, True)
    _stamp(cv, body[6:], x0, body_top + 6, True)
    if pose == 'kneel':
        # the near arm raised to the door: the short sleeve of his T-shirt lifted off the
        # shoulder, the forearm reaching forward past his head (hidden behind it from here) and
        # his small hand laid flat on the door at the edge of his hair, the fingers together
        # pointing up, the thumb a little apart
        for y in (body_top + 3, body_top + 4):
            cv.px(x0 + 1, y, 'dusk4')               # the arm no longer hangs at his side
        fx = 2                                       # the hand's left column, clear of the edge
        sleeve = {(fx + 0, body_top - 1): 'cream', (fx + 1, body_top - 1): 'cream',
                  (fx + 0, body_top): 'dusk4', (fx + 1, body_top): 'cream', (fx + 2, body_top): 'cream',
                  (fx + 1, body_top + 1): 'dusk4', (fx + 2, body_top + 1): 'dusk4'}
        hy0 = hy + 3                                 # the top of his fingers, at his temple
        hand = {(fx + 1, hy0): 'skin1', (fx + 2, hy0): 'skin1',
                (fx + 0, hy0 + 1): 'skin1', (fx + 1, hy0 + 1): 'skin1', (fx + 2, hy0 + 1): 'skin1',
                (fx + 0, hy0 + 2): 'skin1', (fx + 1, hy0 + 2): 'skin1', (fx + 2, hy0 + 2): 'skin0',
                (fx + 3, hy0 + 2): 'skin1',
                (fx + 0, hy0 + 3): 'skin1', (fx + 1, hy0 + 3): 'skin0', (fx + 2, hy0 + 3): 'skin0'}
        for y in range(hy0 + 4, body_top - 1):
            hand[(fx + 0, y)] = 'skin1'              # the wrist and the forearm down to the sleeve
            hand[(fx + 1, y)] = 'skin0'
        hand.update(sleeve)
        sleeve = {}
        for (x, y), c in list(sleeve.items()) + list(hand.items()):
            cv.px(x, y, c)
        for part in (sleeve, hand):
            drawn = set(part)
            ring = {(x + dx, y + dy) for (x, y) in drawn for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
            for (x, y) in sorted(ring - drawn):
                if 1 <= x < cv.w - 1 and 1 <= y < cv.h - 1:
                    cv.px(x, y, 'ink')
    if ear and pose != 'kneel':
        # his ear against the door: the side of his face shows pale at the edge of his hair
        cv.px(hx + 1, hy + 7, 'skin1')
        cv.px(hx + 1, hy + 8, 'skin0')
    if col == 6:
        # a note comes through the door: he hears her singing on the other side.  An eighth
        # note (a round head, its stem and a flag curling down), edged in ink, on the door's
        # panel beside his ear, off to the door's side of him and clear of his head, with two
        # short strokes of the sound coming through the wood under it.
        note = ["..#..", "..##.", "..#.#", "..#..", ".##..", "###..", ".#..."]
        nx, ny = 1, hy - 9
        drawn = {(nx + q, ny + r) for r, row in enumerate(note) for q, ch in enumerate(row) if ch == '#'}
        ring = {(x + dx, y + dy) for (x, y) in drawn for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
        for (x, y) in sorted(ring - drawn):
            if 1 <= x < cv.w - 1 and 1 <= y < cv.h - 1 and cv.a[y, x, 3] == 0:
                cv.px(x, y, 'ink')
        for (x, y) in drawn:
            cv.px(x, y, 'warm3')


def generate():
    sheet = Canvas(297, 657)
    for row in range(4):
        for col, pose in enumerate(POSES):
            f = Canvas(33, 73)
            bob = 1 if pose in ('stepA', 'stepB') else 0
            if row == 3 and col in LISTEN:
                draw_listening(f, col)
            else:
                draw_child(f, 16.0, 36.0, row, pose, bob=bob, stride=True)
            sheet.blit(f, 33 * col, 73 * row)
    return sheet
