#!/usr/bin/python3
"""Check every picture of Lanternfall against the sizes, frame grids and palette the game expects.

    /usr/bin/python3 tools/content/check_pictures.py [--regenerate]

Checks presence, size, RGBA format and frame grids: that every frame a scene shows has content
and stays inside its frame (nothing in the never-drawn last row/column, nothing touching the
frame edge where it would be cut), that the pictures use only the palette (plus transparency and
the soft shadows), the engine textures' exact profile, and (with --regenerate) that the
generators reproduce the committed files byte for byte.  Exit status 1 on any failure.
"""
import hashlib
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
A = os.path.join(ROOT, 'assets', 'EngAssets')
TEX = os.path.join(ROOT, 'engine', 'graphics', 'textures')
sys.path.insert(0, HERE)

failures = []


def fail(msg):
    failures.append(msg)
    print('FAIL', msg)


def load(rel, size=None):
    p = os.path.join(A, rel)
    if not os.path.isfile(p):
        fail('%s: missing' % rel)
        return None
    im = Image.open(p)
    if im.mode != 'RGBA':
        fail('%s: mode %s, expected RGBA' % (rel, im.mode))
    if size is not None and im.size != size:
        fail('%s: size %s, expected %s' % (rel, im.size, size))
    return np.array(im.convert('RGBA'))


def frame_alpha(a, x, y, w, h):
    return a[y:y + h, x:x + w, 3]


def check_frame(name, a, x, y, w, h, need=True, lift=0):
    f = frame_alpha(a, x, y, w, h)
    if need and not (f > 0).any():
        fail('%s: frame at (%d, %d) is empty' % (name, x, y))
        return
    dw, dh = w & ~1, h & ~1
    if (f[dh:, :] > 0).any() or (f[:, dw:] > 0).any():
        fail('%s: frame at (%d, %d) draws in the row/column drawSprite never shows' % (name, x, y))
    vis = f[:dh, :dw] > 0
    if vis.any():
        if vis[0, :].any() or vis[:, 0].any() or vis[:, -1].any():
            fail('%s: frame at (%d, %d) touches its edge (cut by the frame)' % (name, x, y))


def check_items():
    a = load('furniture a1.png')
    if a is None:
        return
    h, w = a.shape[:2]
    if h < 730 or w < 462:
        fail('furniture a1.png: %dx%d too small for 10 rows of 73 and 7 columns of 66' % (w, h))
        return
    used = {0: (66, [0, 1, 6]), 1: (66, [0, 1, 2, 3, 4, 5, 6]), 2: (66, [0, 1, 2, 3]),
            3: (33, [0, 1, 2, 3, 4]), 4: (33, [0, 1, 2, 3]), 5: (66, [0, 1, 2]), 6: (66, [0, 1, 2, 3]),
            7: (66, [0, 1, 2, 3, 4]), 8: (33, [0, 1, 2, 3, 4]), 9: (66, [0, 1, 2, 3, 4])}
    for r, (fw, cols) in used.items():
        for c in cols:
            check_frame('furniture row %d col %d' % (r, c), a, c * fw, 73 * r, fw, 73)
        # items stand on the frame's middle row: something opaque at or just above row 36
        # (the closet, lifted by its zOffset, stands on row 49)
        base = 49 if r == 6 else 36
        f = frame_alpha(a, cols[0] * fw, 73 * r, fw, 73)
        rows = np.nonzero((f > 0).any(axis=1))[0]
        if len(rows) and not (base - 6 <= rows.max() <= base + 12):
            fail('furniture row %d: lowest drawn row %d, expected near the floor row %d' % (r, rows.max(), base))


def check_child():
    a = load('character1.png', (297, 657))
    if a is None:
        return
    for r in range(4):
        for c in range(7):
            check_frame('character1 row %d col %d' % (r, c), a, 33 * c, 73 * r, 33, 73)
            f = frame_alpha(a, 33 * c, 73 * r, 33, 73)
            rows = np.nonzero((f == 255).any(axis=1))[0]
            # kneeling at the door, he is drawn up to three rows nearer it (up-left of his cell)
            low = 32 if (r == 3 and c >= 3) else 35
            if len(rows) and not (low <= rows.max() <= 35):
                fail('character1 row %d col %d: feet on row %d, expected 35' % (r, c, rows.max()))


def check_neighbor():
    a = load(os.path.join('neighbor', '0315rinjin1.png'), (288, 160))
    if a is None:
        return
    for r in range(4):
        for c in range(3):
            check_frame('neighbour row %d col %d' % (r, c), a, 48 * c, 32 * r, 48, 32)
    for c in range(3, 6):
        check_frame('neighbour row 0 col %d' % c, a, 48 * c, 0, 48, 32)
    for c in range(6):
        check_frame('neighbour row 4 col %d' % c, a, 48 * c, 128, 48, 32)


def check_singles():
    load('circleLogo.png', (480, 480))
    load('titleLogo.png', (1000, 670))
    load('returnButton.png', (30, 24))
    cal = load('calendar.png', (96, 140))
    if cal is not None and (cal.shape[1] > 240 or cal.shape[0] > 192):
        fail('calendar.png: larger than the 240 x 192 view')
    room = load('room.png', (240, 152))
    if room is not None:
        # the floor cells of the 9 x 9 grid (at s = 3) are all on opaque floor
        for gx in range(9):
            for gy in range(9):
                x = 120 + 11 * (gx - gy)
                y = 86 + (11 / 3) * (gx + gy)
                if room[int(y), int(x), 3] != 255:
                    fail('room.png: floor cell (%d, %d) at (%d, %d) is not opaque' % (gx, gy, x, y))
        if (room[:14, :, 3] > 0).any():
            fail('room.png: draws in the top rows that the text box uses')
    roll = load('stuffed_roll.png', (240, 2160))
    for n in range(1, 29):
        load(os.path.join('badend', 'badend%02d.png' % n), (192, 132))
    for n in range(1, 61):
        load(os.path.join('trueend', 'trueend%02d.png' % n), (192, 132))
    w = load(os.path.join('trueend', 'waku.png'), (192, 132))
    if w is not None:
        if not (w[66, 96, 3] == 0 and w[0, 0, 3] == 255):
            fail('waku.png: expected an opaque border and a transparent inside')


def check_palette():
    from pictures.common import PAL
    pal = {tuple(v) for v in PAL.values()}
    # the ending frames too: every pixel opaque and of the palette, so nothing is half-blended
    # (a blended speck turns into a smear of odd colours once the frame is enlarged)
    endings = [os.path.join('badend', 'badend%02d.png' % n) for n in range(1, 29)]
    endings += [os.path.join('trueend', 'trueend%02d.png' % n) for n in range(1, 61)]
    for rel in ['room.png', 'furniture a1.png', 'character1.png', 'calendar.png',
                os.path.join('neighbor', '0315rinjin1.png')] + endings:
        p = os.path.join(A, rel)
        if not os.path.isfile(p):
            continue
        a = np.array(Image.open(p).convert('RGBA'))
        op = a[a[:, :, 3] == 255][:, :3]
        bad = {tuple(int(v) for v in c) for c in np.unique(op, axis=0)} - pal
        if bad:
            fail('%s: %d colours outside the palette, e.g. %s' % (rel, len(bad), sorted(bad)[:3]))
        if rel in endings and (a[:, :, 3] < 255).any():
            fail('%s: pixels that are not opaque' % rel)


def check_engine_textures():
    for n in (256, 128, 64, 32, 16, 8):
        p = os.path.join(TEX, 'box-shadow%d.png' % n)
        if not os.path.isfile(p):
            fail('engine texture %s missing' % p)
            continue
        a = np.array(Image.open(p).convert('RGBA'))
        if a.shape[:2] != (n, n) or (a[:, :, :3] != 255).any():
            fail('%s: must be %dx%d white' % (p, n, n))
        if n == 256:
            prof = [int(a[128, i, 3]) for i in range(0, 129, 16)]
            if prof != [0, 9, 24, 45, 74, 111, 155, 205, 255]:
                fail('box-shadow256.png: middle-row profile %s' % prof)
        if a[0, :, 3].max() > 1 or a[:, 0, 3].max() > 1:
            fail('%s: edges must fall to 0' % p)
    for n in (128, 64, 32, 16, 8, 4):
        p = os.path.join(TEX, 'circle%d.png' % n)
        if not os.path.isfile(p):
            fail('engine texture %s missing' % p)
            continue
        a = np.array(Image.open(p).convert('RGBA'))
        if a.shape[:2] != (n, n) or (a[:, :, :3] != 255).any():
            fail('%s: must be %dx%d white' % (p, n, n))
        if a[n // 2, n // 2, 3] != 255 or a[0, 0, 3] >= 128:
            fail('%s: a disc is opaque in the middle and clear in the corners' % p)


def digest_tree():
    out = {}
    for base in (A, TEX):
        for dp, _, files in os.walk(base):
            for f in files:
                if f.endswith('.png'):
                    p = os.path.join(dp, f)
                    out[os.path.relpath(p, ROOT)] = hashlib.sha256(open(p, 'rb').read()).hexdigest()
    return out


def check_regenerate():
    before = digest_tree()
    subprocess.check_call([sys.executable, os.path.join(HERE, 'make_pictures.py')], stdout=subprocess.DEVNULL)
    after = digest_tree()
    for k in sorted(set(before) | set(after)):
        if before.get(k) != after.get(k):
            fail('%s: not reproduced byte for byte by make_pictures.py' % k)


def main():
    check_items()
    check_child()
    check_neighbor()
    check_singles()
    check_palette()
    check_engine_textures()
    if '--regenerate' in sys.argv:
        check_regenerate()
    if failures:
        print('%d problem(s)' % len(failures))
        sys.exit(1)
    print('pictures: all checks passed')


if __name__ == '__main__':
    main()
