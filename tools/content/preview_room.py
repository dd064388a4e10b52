#!/usr/bin/python3
"""Compose previews of the room as the room scene draws it, at both window
scales, from the committed pictures: background colour, room.png placed as step 6 of the room
frame places it, the items and characters through a copy of `gridToScreen`, `updateDepth` and
`drawSprite` (centred, snapped, even-rounded frame, depth order child, neighbour, items 0-9).

    /usr/bin/python3 tools/content/preview_room.py [out-folder]

Writes room-s3-*.png and room-s2-*.png (several states) into the folder (default
/tmp/lanternfall-previews).  Nothing here is used by the game.
"""
import math
import os
import sys
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, 'assets', 'EngAssets')
BG = (10, 25, 44, 255)
K = 0.33333333333333


def rnd(v):
    return math.floor(abs(v) + 0.5) * (1 if v >= 0 else -1)


class Grid:
    def __init__(self, s):
        self.s = s
        self.W, self.H = 240 * s, 192 * s
        self.cx, self.cy = self.W // 2, self.H // 2
        ts = 11 * s
        self.A = (rnd(ts * math.sin(0)), rnd(K * ts * math.cos(0)))
        self.B = (rnd(-ts * math.cos(0)), rnd(K * ts * math.sin(0)))
        self.oy = int(0.62 * self.cy)

    def g2s(self, gx, gy):
        N = 9
        fx = gx - (math.floor(gx) - math.floor(gx) % N)
        fy = gy - (math.floor(gy) - math.floor(gy) % N)
        h = N // 2
        A, B = self.A, self.B
        x = math.trunc((A[0] - B[0]) * (fx - h) + self.cx + (A[0] + B[0]) * (fy - h))
        y = math.trunc((A[1] - B[1]) * (fx - h) + (self.oy + self.cy) + (A[1] + B[1]) * (fy - h))
        return x, y

    def depth(self, x, y):
        y00 = self.g2s(0, 0)[1]
        yNN = self.g2s(9 - 0.0001, 9 - 0.0001)[1]
        return math.trunc((999 - 10) * (self.g2s(x, y)[1] - y00) / (yNN - y00)) + 10


class Sprite:
    def __init__(self, sheet, x, y, row, col=0, fw=33, fh=73, z=0.0, snap=True, alpha=255, sheety=None):
        self.sheet, self.x, self.y = sheet, x, y
        self.sx = col * fw
        self.sy = sheety if sheety is not None else row * fh
        self.fw, self.fh, self.z, self.snap, self.alpha = fw, fh, z, snap, alpha


def draw_sprite(canvas, grid, sp):
    s = grid.s
    px, py = grid.g2s(sp.x, sp.y)
    sx = math.trunc(px)
    sy = math.trunc(math.trunc(sp.z) + py)
    if sp.snap:
        sx = int(sx / s) * s
        sy = int(sy / s) * s
    w, h = sp.fw & ~1, sp.fh & ~1
    region = sp.sheet.crop((sp.sx, sp.sy, sp.sx + w, sp.sy + h)).resize((w * s, h * s), Image.NEAREST)
    if sp.alpha < 255:
        a = region.getchannel('A').point(lambda v: v * sp.alpha // 255)
        region.putalpha(a)
    canvas.alpha_composite(region, (int(sx - w * s / 2), int(sy - h * s / 2)))


def compose(s, sprites, hover=None):
    g = Grid(s)
    cv = Image.new('RGBA', (g.W, g.H), BG)
    room = Image.open(os.path.join(ASSETS, 'room.png')).convert('RGBA')
    pw, ph = room.size
    Y = g.cy + int(0.62 * g.cy) - int(0.258 * s * ph) - 1
    big = room.resize((pw * s, ph * s), Image.NEAREST)
    cv.alpha_composite(big, (int(g.cx - pw * s / 2), int(Y - ph * s / 2)))
    order = sorted(range(len(sprites)), key=lambda i: (g.depth(sprites[i].x, sprites[i].y), sprites[i].fw != 66 and sprites[i].sheet.size[1] != 730 and 0 or 1, i))
    for i in order:
        draw_sprite(cv, g, sprites[i])
    return cv


def load():
    f = Image.open(os.path.join(ASSETS, 'furniture a1.png')).convert('RGBA')
    c = Image.open(os.path.join(ASSETS, 'character1.png')).convert('RGBA')
    n = Image.open(os.path.join(ASSETS, 'neighbor', '0315rinjin1.png')).convert('RGBA')
    return f, c, n


def items(f, s, bed=(5, 2), radio_col=0, diary_col=0, shelf=(5.9, 0), mirror_col=0, bin_state=0,
          closet_col=0, pack_col=0, radio_row=0, diary_row=1):
    H = 192 * s
    bin_x = {0: 0.2, 1: 0.3, 2: 1.4, 3: 1.4}[bin_state]
    return [
        Sprite(f, 7.65, 0.35, radio_row, radio_col, 66),
        Sprite(f, 5.2, 3.76, diary_row, diary_col, 66),
        Sprite(f, shelf[0], 0.6, 2, shelf[1], 66, z=1.0),
        Sprite(f, bin_x, 5.0, 4, bin_state, 33),
        Sprite(f, 0.03, 1.25, bed[0], bed[1], 66),
        Sprite(f, 7.6, 7.0, 8, pack_col, 33),
        Sprite(f, 6.7, 8.9, 6, closet_col, 66, z=-s - 0.16438 * 73 * s),
        Sprite(f, 1.48, 0.285, 3, mirror_col, 33),
    ]


def scenes(s):
    f, c, n = load()
    out = {}
    # a day: Haru standing on several cells (walking frames and directions)
    sp = items(f, s)
    for (x, y, row, col) in ((2, 2, 1, 0), (5, 5, 0, 0), (7, 8, 2, 1), (0, 6, 0, 0), (8, 2, 0, 2),
                             (3, 4, 3, 0), (6, 2, 1, 2), (4, 7, 2, 0), (1, 7, 0, 6)):
        sp.append(Sprite(c, x, y, row, col, 33, z=1.0))
    out['day'] = compose(s, sp)
    # interactions
    out['radio'] = compose(s, items(f, s, radio_row=7, radio_col=3))
    out['radiobroken'] = compose(s, items(f, s, radio_col=1) + [Sprite(c, 8, 2, 0, 0, 33, z=1.0)])
    out['shelf'] = compose(s, items(f, s, shelf=(4.6, 2)))
    out['shelfmoved'] = compose(s, items(f, s, shelf=(3.4108, 0)) + [Sprite(c, 5, 1, 3, 0, 33, z=1.0)])
    out['diary'] = compose(s, items(f, s, diary_col=5) + [Sprite(c, 1, 7, 2, 6, 33, z=1.0)])
    out['bin'] = compose(s, items(f, s, bin_state=3, bed=(9, 3), mirror_col=4) + [Sprite(c, 0, 6, 1, 0, 33, z=1.0)])
    out['closet'] = compose(s, items(f, s, closet_col=3, pack_col=4, bed=(9, 0)) + [Sprite(c, 7, 8, 2, 0, 33, z=1.0)])
    # the last day: Haru listening at the door in the left wall
    out['lastday'] = compose(s, items(f, s, diary_row=0, diary_col=6, mirror_col=4, bin_state=3)
                             + [Sprite(c, 1, 7, 3, 5, 33, z=1.0)])
    # a later day after the bin: the mirror shows the bed, Haru up and about
    out['mirror'] = compose(s, items(f, s, mirror_col=4, bin_state=3) + [Sprite(c, 2, 2, 0, 0, 33, z=1.0)])
    out['mirrornight'] = compose(s, items(f, s, mirror_col=4, bin_state=3, bed=(9, 0)))
    # the neighbour's night
    ne = [Sprite(n, 3.0, 1.0, 4, 4, 48, 32, z=-0.4 * 32 * s),
          Sprite(n, 2.0, 2.0, 2, 1, 48, 32, z=-0.4 * 32 * s),
          Sprite(n, 0.53, 2.0, 0, 4, 48, 32, z=-0.55 * 32 * s)]
    out['neighbour'] = compose(s, items(f, s, bed=(9, 0)) + ne)
    out['neighbourbed'] = compose(s, items(f, s, bed=(9, 0)) + [Sprite(n, 0.53, 2.0, 0, 4, 48, 32, z=-0.55 * 32 * s)])
    out['neighbourwalk'] = compose(s, items(f, s, bed=(9, 0)) + [Sprite(n, 2.0, 1.5, 2, 1, 48, 32, z=-0.4 * 32 * s)])
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else '/tmp/lanternfall-previews'
    os.makedirs(folder, exist_ok=True)
    for s in (3, 2):
        for name, im in scenes(s).items():
            im.save(os.path.join(folder, 'room-s%d-%s.png' % (s, name)))
    print('previews written to', folder)


if __name__ == '__main__':
    main()
