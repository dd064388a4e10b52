"""EngAssets/stuffed_roll.png: the credits picture of the true ending, 240 x 2160.

The roll starts with rows 0-191 on screen, rises 0.75 picture pixels a frame for 2400 frames
(10 h / 9, 40 s; the credits music is written to that length) and fades into the background
from about rows 1680-1871 on, so: the title in the middle of the first screen, the credits
between rows 260 and 1650, and the last line centred on row 1776 with a streetlamp in the snow
beside it.
Light pixel letters on a transparent ground (the roll is drawn over BackgroundColor), a few
snowflakes all the way down, lit warm where they pass the lamp.
"""
import numpy as np
from .common import Canvas, draw_text_centered, rng, LUT_WARM
from .logos import title_art

W, H = 240, 2160
LINE = 12

CREDITS = [
    (330, [('Story, pictures, music', 'frost1'), ('and programming', 'frost1'), ('Tidewell', 'cream')]),
    (420, [('Engine', 'frost1'), ('Varnel', 'cream')]),
    (540, [('Fonts', 'frost1')]),
    (564, [('Comic Neue', 'cream'), ('by Craig Rozynski and', 'dusk4'),
           ('the Comic Neue Project Authors', 'dusk4')]),
    (616, [('M PLUS 1', 'cream'), ('by the M+ FONTS Project Authors', 'dusk4')]),
    (656, [('Klee One', 'cream'), ('by Fontworks Inc.', 'dusk4')]),
    (696, [('all under the', 'dusk3'), ('SIL Open Font License 1.1', 'dusk3')]),
    (860, [('In this story', 'frost1')]),
    (884, [('Haru', 'cream'), ('his mum', 'cream'), ('Kei, his big brother', 'cream'),
           ('Mr Button', 'cream'), ('Hanabira Rin, on the radio', 'cream'),
           ('and the thing next door', 'dusk3')]),
    (1060, [('Thanks', 'frost1')]),
    (1084, [('to everyone who keeps', 'cream'), ('a light on for someone', 'cream')]),
    (1130, [('to the night-shift workers,', 'cream'), ("who are someone's mum or dad too", 'cream')]),
    (1776 - 4, [('Thank you for playing.', 'cream')]),
]


def streetlamp(cv, x, base, height=70):
    Y, X = np.mgrid[0:cv.h, 0:cv.w]
    top = base - height
    # snow bank
    cv.ellipse(x, base + 2, 30, 3.5, 'night3')
    cv.ellipse(x - 6, base + 1.5, 18, 2.2, 'frost0')
    cv.rect(x, top, 2, height, 'night3')
    cv.rect(x, top, 1, height, 'night4')
    cv.rect(x - 2, base - 2, 6, 3, 'night3')
    for i in range(8):
        cv.px(x - 1 - i, top - 1 - (1 if 1 < i < 6 else 0), 'night4')
    hx, hy = x - 9, top + 1
    glow = np.clip(1 - np.sqrt((X + 0.5 - hx) ** 2 + ((Y + 0.5 - hy - 8) * 0.8) ** 2) / 26.0, 0, 1)
    halo = (glow > 0) & (cv.a[:, :, 3] == 0)
    th = np.tile(np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0,
                 (cv.h // 4 + 1, cv.w // 4 + 1))[:cv.h, :cv.w]
    cv.fill_mask(halo & (glow > th * 0.9 + 0.35), (226, 154, 82, 60))
    cv.rect(hx - 3, hy - 1, 7, 2, 'night3')
    cv.rect(hx - 2, hy + 1, 5, 2, 'warm3')
    cv.px(hx, hy + 3, 'warm2')
    r = rng(77)
    for i in range(40):
        fx = hx + r.randint(-16, 17)
        fy = hy + 5 + r.randint(0, height - 6)
        if cv.a[fy, fx, 3] == 0:
            cv.px(fx, fy, 'warm2' if glow[fy, fx] > 0.3 else 'frost2')
    return glow


def generate():
    cv = Canvas(W, H)
    # title in the middle of the first screen
    t = title_art()
    cv.blit(t, (W - t.w) // 2, 96 - t.h // 2)
    for y0, lines in CREDITS:
        for i, (s, c) in enumerate(lines):
            draw_text_centered(cv, W // 2, y0 + i * LINE, s, c)
    # small separators
    for y in (390, 490, 790, 1010):
        for dx in (-8, 0, 8):
            cv.px(W // 2 + dx, y, 'dusk2')
    # the streetlamp in the snow beside the last line, whole on the last screen (rows 1680-1871)
    streetlamp(cv, 208, 1852, 76)
    # snow all the way down, none over the letters nor just beside a line, where a flake would
    # read as a stop or a colon
    r = rng(2160)
    occupied = cv.a[:, :, 3] > 0
    grow = occupied.copy()
    for d in range(1, 5):
        grow[d:, :] |= occupied[:-d, :]
        grow[:-d, :] |= occupied[d:, :]
    rows = grow.copy()
    for d in range(1, 15):
        grow[:, d:] |= rows[:, :-d]
        grow[:, :-d] |= rows[:, d:]
    for i in range(520):
        x, y = r.randint(2, W - 2), r.randint(150, 1860)
        if not grow[y, x]:
            cv.px(x, y, 'frost2' if i % 5 else ('frost3' if i % 2 else 'dusk3'))
    return cv
