"""The maker's logo, the title and the return button.

- circleLogo.png: drawn at half size with point sampling on the 720 x 576 window, so
  the 80 x 80 pixel art is stored enlarged 6 times (480 x 480): each art pixel is 3 window
  pixels on screen, like the room at WindowScale 3.  A ring, a tide washing round a small warm
  light (a well of light in the tide), and the name.
- titleLogo.png: scaled by 0.7 H / 720 with the default (linear) sampler, that is
  0.56 at 576 and 0.37 at 384 pixels high.  The 200 x 70 art, with room for the lantern's wire
  above it (and as much below, as the picture is centred), is stored enlarged 5 times
  (1000 x 670), so an art pixel is about 2.8 (1.9) window pixels, close to the game's pixel size.
- returnButton.png: scaled by 1.2 W / 720 and centred on a 0.05 W x 0.05 H
  rectangle; 30 x 24 stored pixels, drawn as fine lines at that size: 36 x 29 window pixels at 720,
  24 x 19 at 480, filling the rectangle.  A thin left-pointing arrow: "back".
"""
import math
import numpy as np
from .common import Canvas, C, PAL, FONT5, draw_text_centered, rng, LUT_WARM


def circle_logo():
    cv = Canvas(80, 80)
    cx, cy = 40.0, 40.0
    Y, X = np.mgrid[0:80, 0:80]
    d = np.sqrt((X + 0.5 - cx) ** 2 + (Y + 0.5 - cy) ** 2)
    cv.fill_mask(d < 37.5, 'night1')
    cv.fill_mask((d >= 35.5) & (d < 37.5), 'cream')
    cv.fill_mask((d >= 33.5) & (d < 34.5), 'dusk2')
    # the warm light (a lamp in the well of the tide) with a soft glow
    glow = np.clip(1 - np.sqrt((X + 0.5 - 40) ** 2 + ((Y + 0.5 - 27) * 1.2) ** 2) / 16.0, 0, 1)
    cv.shade(LUT_WARM, np.floor(glow * 3.0 + 0.5), mask=d < 33.5, steps=3, sharp=0)
    cv.ellipse(40, 27, 3.2, 3.2, 'warm2')
    cv.ellipse(40, 27, 1.8, 1.8, 'warm3')
    # the tide: three waves curling round the light
    for k, (amp, yb, col, hi) in enumerate(((3.0, 39, 'frost0', 'frost1'), (2.6, 44, 'night4', 'frost0'),
                                             (2.2, 49, 'night3', 'night4'))):
        for x in range(5, 76):
            yy = yb + amp * math.sin((x + k * 5) * 2 * math.pi / 22.0)
            if d[int(yy), x] < 33.5:
                for t in range(0, 80 - int(yy)):
                    if d[int(yy) + t, x] >= 33.5:
                        break
                    cv.px(x, int(yy) + t, col)
                cv.px(x, int(yy), hi)
        # foam crests
        for x in range(5, 76):
            yy = yb + amp * math.sin((x + k * 5) * 2 * math.pi / 22.0)
            ph = ((x + k * 5) % 22)
            if ph in (4, 5) and d[int(yy) - 1, x] < 33.5:
                cv.px(x, int(yy) - 1, 'frost3')
    # the name, on the darkest water
    draw_text_centered(cv, 40, 56, 'TIDEWELL', 'cream', shadow='ink')
    # snow above the light
    r = rng(3)
    for i in range(14):
        x, y = r.randint(10, 70), r.randint(8, 34)
        if d[y, x] < 32 and abs(x - 40) + abs(y - 27) > 6:
            cv.px(x, y, 'frost2' if i % 3 else 'warm2')
    return cv.scaled(6)


# The title's letters, drawn by hand on a 21-row grid: ascenders from row 0, the x-height from
# row 8, the baseline on row 20; strokes 3 art pixels wide, bowls and arches round, the ends of
# l, t and L turned up a little like a pen's.
GLYPH_H = 21


def _glyph(ch):
    """The mask of one letter, and for the e the mask of its counter (the hole above its bar)."""
    widths = {'L': 12, 'a': 11, 'n': 11, 't': 8, 'e': 11, 'r': 8, 'f': 9, 'l': 6}
    w = widths[ch]
    Y, X = np.mgrid[0:GLYPH_H, 0:w]
    m = np.zeros((GLYPH_H, w), bool)
    counter = np.zeros_like(m)

    def rect(x, y, ww, hh):
        m[y:y + hh, x:x + ww] = True

    def oval(cx, cy, rx, ry):
        return ((X + 0.5 - cx) / rx) ** 2 + ((Y + 0.5 - cy) / ry) ** 2 <= 1.0

    def ring(cx, cy, rx, ry, keep=None):
        # sides 3 wide, top and bottom 2: a pen's stroke, thicker down than across
        r = oval(cx, cy, rx, ry) & ~oval(cx, cy, rx - 3, ry - 2)
        if keep is not None:
            r &= keep
        m[r] = True

    if ch == 'L':
        rect(0, 0, 3, 21)
        rect(0, 19, 11, 2)
        m[18, 10:12] = True
        m[17, 11] = True
    elif ch == 'a':
        ring(5.0, 14.5, 5.0, 6.0)
        rect(8, 8, 3, 13)
    elif ch == 'n':
        rect(0, 8, 3, 13)
        ring(5.5, 14.5, 5.5, 6.5, keep=Y <= 14)
        rect(8, 14, 3, 7)
    elif ch == 't':
        rect(1, 3, 3, 15)
        ring(5.0, 15.0, 4.0, 6.0, keep=(Y >= 16) & (X >= 1))
        rect(0, 8, 8, 2)
    elif ch == 'e':
        ring(5.5, 14.5, 5.5, 6.0)
        counter[:] = oval(5.5, 14.5, 2.5, 4.0) & (Y < 14)
        rect(1, 14, 9, 2)
        m[16:18, 8:11] = False
    elif ch == 'r':
        rect(0, 8, 3, 13)
        ring(6.0, 14.5, 6.0, 6.5, keep=(Y <= 11) & (X < 8))
    elif ch == 'f':
        rect(1, 3, 3, 18)
        ring(6.0, 5.5, 5.0, 5.5, keep=(Y <= 4) & (X >= 1))
        rect(0, 8, 8, 2)
    elif ch == 'l':
        rect(0, 0, 3, 18)
        ring(2.5, 13.5, 3.5, 6.5, keep=(Y >= 16) & (X >= 1))
    return m, counter


def title_art():
    """The word, hand-lettered, and above it a lantern hanging on its wire, its light falling on
    the letters as warm snow: lanternfall.  Snow rests on the letters' tops; every counter is
    left open, the night showing through, so each letter reads cleanly at any size.  The lantern
    hangs clear of the letters, so that no part of it reads as one more stroke of the word, and
    its halo is light itself: rings of the lantern's own warm colour, more and more transparent
    outward, over the title's night."""
    WW, HH = 200, 70
    cv = Canvas(WW, HH)
    word = 'Lanternfall'
    gap = 2
    glyphs = [_glyph(c) for c in word]
    w = sum(g.shape[1] for g, _ in glyphs) + gap * (len(word) - 1)
    x0 = (WW - w) // 2
    y0 = 35
    m = np.zeros((HH, WW), bool)
    x = x0
    for g, _ in glyphs:
        m[y0:y0 + GLYPH_H, x:x + g.shape[1]] |= g
        x += g.shape[1] + gap
    Y, X = np.mgrid[0:HH, 0:WW]
    hx, hy = WW // 2, 16
    # the lantern's halo, behind everything: pale warm light thinning out smoothly.  The colour
    # under the transparent pixels is the lantern's too, so the title's smooth scaling blends
    # light into the night and never a dark fringe.
    dist = np.sqrt((X + 0.5 - hx) ** 2 + ((Y + 0.5 - hy) * 1.6) ** 2)
    glow = dist < 26
    cv.a[glow, :3] = PAL['warm3']
    cv.a[glow, 3] = np.round(235 * np.clip(1 - dist[glow] / 26.0, 0, 1) ** 1.8).astype(np.uint8)
    # snow resting on the tops: over every column's highest letter pixel, a cushion one or two
    # art pixels deep where the top is flat enough to hold it
    top = np.where(m.any(axis=0), m.argmax(axis=0), -1)
    snow = np.zeros_like(m)
    r = rng(7)
    for xx in range(1, WW - 1):
        t = top[xx]
        if t < 0 or top[xx - 1] < 0 or top[xx + 1] < 0:
            continue
        if abs(top[xx - 1] - t) > 1 and abs(top[xx + 1] - t) > 1:
            continue
        snow[t - 1, xx] = True
        if r.random() < 0.5 and top[xx - 1] == t and top[xx + 1] == t:
            snow[t - 2, xx] = True
    body = m | snow
    # drop shadow and outline of the word, then the letters: cream, shaded cold at the foot,
    # under a cushion of pale blue-white snow
    sh = np.zeros_like(body)
    sh[2:, 1:] = body[:-2, :-1]
    cv.fill_mask(sh & ~body, 'night1')
    cv.outline_mask(body, 'ink')
    cv.fill_mask(m, 'cream')
    rel = (Y - y0) / float(GLYPH_H)
    cv.fill_mask(m & (rel > 0.86), 'dusk4')
    cv.fill_mask(snow, 'frost3')
    # the wire from the top edge and the lantern: a dark cap and ring, a glowing glass body
    # between two dark frame bars, a small base
    cv.rect(hx, 0, 1, hy - 6, 'night4')
    cv.rect(hx - 1, hy - 7, 3, 1, 'night4')
    cv.rect(hx - 3, hy - 6, 7, 2, 'ink')
    cv.rect(hx - 2, hy - 4, 5, 8, 'warm3')
    cv.rect(hx - 1, hy - 3, 3, 6, 'cream')
    cv.rect(hx - 3, hy - 4, 1, 8, 'ink')
    cv.rect(hx + 3, hy - 4, 1, 8, 'ink')
    cv.rect(hx - 3, hy + 4, 7, 2, 'ink')
    cv.rect(hx - 1, hy + 6, 3, 1, 'ink')
    # pieces of light falling from the lantern towards the letters, cold snow further out
    r = rng(21)
    for i in range(40):
        x = int(hx + r.randint(-30, 31))
        y = int(hy + 9 + r.randint(0, 44))
        if 0 <= y < HH - 2 and not body[max(0, y - 1):y + 2, max(0, x - 1):x + 2].any():
            cv.px(x, y, 'warm3' if i % 2 else 'warm2')
    for i in range(60):
        x, y = r.randint(2, WW - 2), r.randint(2, HH - 2)
        if not body[max(0, y - 1):y + 2, max(0, x - 1):x + 2].any() and dist[y, x] > 26:
            cv.px(x, y, 'frost2' if i % 4 else 'frost3')
    return cv


# Clear art pixels above and below the title: the picture is drawn centred, 0.64 of the way
# down to the window's middle, so this much room above lets the lantern's wire come down from
# the window's top edge at every size instead of starting in mid-air.
WIRE_ROOM = 32


def title_logo():
    art = title_art()
    w, h = art.a.shape[1], art.a.shape[0]
    cv = Canvas(w, h + 2 * WIRE_ROOM)
    cv.a[WIRE_ROOM:WIRE_ROOM + h] = art.a
    cv.rect(w // 2, 0, 1, WIRE_ROOM, 'night4')
    return cv.scaled(5)


def return_button():
    """A left arrow, "back", drawn like the interface's frames and scroll arrows: a line about
    2.7 stored pixels wide (3.2 window pixels at 720, 2.2 at 480) across most of the picture, in
    the text colour, its edges smoothed, with a round end.  Drawn at the stored size, not in art pixels, so that it
    stays as fine as the frames round it."""
    W, H = 30, 24
    ss = 8
    Y, X = np.mgrid[0:H * ss, 0:W * ss]
    px, py = (X + 0.5) / ss, (Y + 0.5) / ss

    def seg(x0, y0, x1, y1):
        dx, dy = x1 - x0, y1 - y0
        t = np.clip(((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy), 0, 1)
        return np.hypot(px - (x0 + t * dx), py - (y0 + t * dy))

    tip = (4.5, 12.0)
    d = np.minimum.reduce([seg(tip[0], tip[1], 25.5, 12.0), seg(tip[0], tip[1], 12.0, 4.5),
                           seg(tip[0], tip[1], 12.0, 19.5)])
    ink = (d <= 1.35).reshape(H, ss, W, ss).mean(axis=(1, 3))
    out = np.zeros((H, W, 4), np.uint8)
    out[:, :, :3] = PAL['cream']
    out[:, :, 3] = np.round(ink * 255).astype(np.uint8)
    cv = Canvas(W, H)
    cv.a[:] = out
    return cv


def generate_all(out):
    circle_logo().save(out('circleLogo.png'))
    title_logo().save(out('titleLogo.png'))
    return_button().save(out('returnButton.png'))
