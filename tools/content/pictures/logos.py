"""The maker's logo, the title and the return button.

- circleLogo.png: drawn at half size with point sampling on the 720 x 576 window, so
  the 80 x 80 pixel art is stored enlarged 6 times (480 x 480): each art pixel is 3 window
  pixels on screen, like the room at WindowScale 3.  A ring, a tide washing round a small warm
  light (a well of light in the tide), and the name.
- titleLogo.png: scaled by 0.7 H / 720 with the default (linear) sampler, that is
  0.56 at 576 and 0.37 at 384 pixels high.  The 200 x 70 art is stored enlarged 5 times
  (1000 x 350), so an art pixel is about 2.8 (1.9) window pixels, close to the game's pixel size.
- returnButton.png: scaled by 1.2 W / 720 and centred on a 0.05 W x 0.05 H
  rectangle; 10 x 8 art pixels stored 3 times enlarged (30 x 24): 36 x 29 window pixels at 720,
  24 x 19 at 480, filling the rectangle.  A bold left-pointing arrow: "back".
"""
import math
import numpy as np
from .common import Canvas, C, PAL, FONT5, draw_text, draw_text_centered, text_width, rng, LUT_WARM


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


def title_art():
    """The word, and above it a lantern hanging on its wire, its light falling on the letters as
    warm snow: lanternfall.  The lantern hangs clear of the letters, so that no part of it reads
    as one more stroke of the word, and its halo is light itself: rings of the lantern's own
    warm colour, more and more transparent outward, over the title's night."""
    WW, HH = 200, 70
    cv = Canvas(WW, HH)
    word = 'Lanternfall'
    scale = 3
    w = text_width(word, spacing=1, scale=scale)
    x0 = (WW - w) // 2
    y0 = 38
    g = Canvas(WW, HH)
    draw_text(g, x0, y0, word, 'cream', spacing=1, scale=scale)
    m = g.a[:, :, 3] > 0
    Y, X = np.mgrid[0:HH, 0:WW]
    # the lantern's halo, behind everything: pale warm light thinning out smoothly.  The colour
    # under the transparent pixels is the lantern's too, so the title's smooth scaling blends
    # light into the night and never a dark fringe.
    hx, hy = WW // 2, 16
    dist = np.sqrt((X + 0.5 - hx) ** 2 + ((Y + 0.5 - hy) * 1.6) ** 2)
    glow = dist < 26
    cv.a[glow, :3] = PAL['warm3']
    cv.a[glow, 3] = np.round(235 * np.clip(1 - dist[glow] / 26.0, 0, 1) ** 1.8).astype(np.uint8)
    # drop shadow and outline of the word, then the letters, lit from above by the lantern
    sh = np.zeros_like(m)
    sh[2:, 1:] = m[:-2, :-1]
    cv.fill_mask(sh & ~m, 'night1')
    cv.outline_mask(m, 'ink')
    cv.fill_mask(m, 'cream')
    rel = (Y - y0) / 21.0
    cv.fill_mask(m & (rel < 0.3), 'warm3')
    cv.fill_mask(m & (rel > 0.8), 'frost3')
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
    # pieces of light falling from the lantern among the letters, cold snow further out
    r = rng(21)
    for i in range(40):
        x = int(hx + r.randint(-30, 31))
        y = int(hy + 9 + r.randint(0, 44))
        if 0 <= y < HH - 2 and not m[max(0, y - 1):y + 2, max(0, x - 1):x + 2].any():
            cv.px(x, y, 'warm3' if i % 2 else 'warm2')
    for i in range(60):
        x, y = r.randint(2, WW - 2), r.randint(2, HH - 2)
        if not m[max(0, y - 1):y + 2, max(0, x - 1):x + 2].any() and dist[y, x] > 26:
            cv.px(x, y, 'frost2' if i % 4 else 'frost3')
    return cv


def title_logo():
    return title_art().scaled(5)


def return_button():
    cv = Canvas(10, 8)
    # a bold arrow pointing left, "back", with a shadow underneath
    rows = [
        "...#......",
        "..##......",
        ".########.",
        "#########.",
        ".########.",
        "..##......",
        "...#......",
        "..........",
    ]
    m = np.zeros((8, 10), bool)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            m[y, x] = ch == '#'
    m2 = np.zeros((8, 10), bool)
    m2[1:, :] = m[:-1, :]
    cv.fill_mask(m2 & ~m, 'ink')
    cv.fill_mask(m, 'cream')
    return cv.scaled(3)


def generate_all(out):
    circle_logo().save(out('circleLogo.png'))
    title_logo().save(out('titleLogo.png'))
    return_button().save(out('returnButton.png'))
