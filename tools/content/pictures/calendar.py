"""EngAssets/calendar.png: the December calendar overlay.

The room builds a W x H image, pastes this picture at its centre and draws the whole at scale
s, so the calendar appears at s times its size in the middle of the window (the window shows
240 x 192 picture pixels).  96 x 140: the spiral binding, a picture of the
streetlamp in the snow, DECEMBER, the week starting on Monday (December 1 is a Friday, so the
25th, the first day of the game, starts the last row), Haru's pale red slash through
each day gone by up to the 24th, and a red circle round the 31st.
"""
import numpy as np
from .common import Canvas, PAL, FONT3, draw_text, draw_text_centered, dither_mix, rng, text_width

WEEKDAY_FONT = dict(FONT3)
WEEKDAY_FONT['M'] = [[1 if c == '#' else 0 for c in row]
                     for row in "#...# ##.## #.#.# #...# #...#".split(' ')]
WEEKDAY_FONT['W'] = [[1 if c == '#' else 0 for c in row]
                     for row in "#...# #...# #.#.# ##.## #...#".split(' ')]

# the day numbers: a 2 with its curve, so it cannot read as a Z or an E at this size
DAY_FONT = dict(FONT3)
DAY_FONT['2'] = [[1 if c == '#' else 0 for c in row] for row in "##. ..# .#. #.. ###".split(' ')]
# the 4 with its left arm lower than its upright, so that it does not read as an H
DAY_FONT['4'] = [[1 if c == '#' else 0 for c in row] for row in "..# #.# ### ..# ..#".split(' ')]


def generate():
    W, H = 96, 140
    cv = Canvas(W, H)
    # The top rows stay empty: the room's prompt stands just above the calendar's middle, and
    # a string to a nail up there would run through its letters.
    # paper with a soft shadow
    cv.rect(6, 12, 86, 127, (6, 12, 22, 140))
    cv.rect(4, 10, 86, 127, 'cream')
    cv.rect(4, 136, 86, 1, 'dusk4')
    cv.rect(89, 10, 1, 127, 'dusk4')
    # spiral binding
    for x in range(9, 86, 5):
        cv.rect(x, 8, 2, 4, 'dusk3')
        cv.px(x, 8, 'dusk4')
    # picture: the streetlamp in the snow (lanternfall)
    px0, py0, pw, ph = 10, 15, 74, 42
    cv.rect(px0, py0, pw, ph, 'night1')
    Y, X = np.mgrid[0:H, 0:W]
    pic = (X >= px0) & (X < px0 + pw) & (Y >= py0) & (Y < py0 + ph)
    cv.fill_mask(pic & (Y > py0 + 18), 'night2')
    # snowy ground and a row of houses
    cv.fill_mask(pic & (Y > py0 + 33), 'frost2')
    cv.fill_mask(pic & (Y > py0 + 36), 'frost3')
    for hx, hh in ((14, 8), (24, 11), (52, 7), (62, 10), (72, 8)):
        cv.rect(hx, py0 + 34 - hh, 8, hh, 'night0')
        cv.rect(hx + 2, py0 + 34 - hh + 3, 2, 2, 'warm1' if hx in (24, 62) else 'night2')
        cv.rect(hx - 1, py0 + 33 - hh, 10, 1, 'frost2')
    # the lamp
    lx = 42
    cv.rect(lx, py0 + 12, 2, 24, 'ink')
    cv.rect(lx - 4, py0 + 10, 10, 2, 'ink')
    # its light over the night sky: bright round the head, thinning out in warm specks, never
    # darker than the sky it lies on (the houses and the post keep their own colours)
    glow = np.clip(1 - np.sqrt((X + 0.5 - (lx - 3)) ** 2 + ((Y + 0.5 - (py0 + 13)) * 1.1) ** 2) / 14.0, 0, 1)
    sky = pic & ((cv.a[:, :, :3] == PAL['night1']).all(axis=2) | (cv.a[:, :, :3] == PAL['night2']).all(axis=2))
    dither_mix(cv, sky & (glow > 0) & (glow <= 0.4), 'night2', 'warm0', glow * 1.6)
    dither_mix(cv, sky & (glow > 0.4) & (glow <= 0.7), 'warm0', 'warm1', (glow - 0.4) * 3.3)
    cv.fill_mask(sky & (glow > 0.7), 'warm2')
    cv.rect(lx - 5, py0 + 12, 5, 2, 'warm3')
    r = rng(5)
    for i in range(70):
        x, y = r.randint(px0 + 1, px0 + pw - 1), r.randint(py0 + 1, py0 + 33)
        near = glow[y, x] > 0.25
        cv.px(x, y, 'warm2' if near else ('frost3' if i % 3 else 'frost1'))
    cv.rect(px0 - 1, py0 - 1, pw + 2, 1, 'dusk3')
    cv.rect(px0 - 1, py0 + ph, pw + 2, 1, 'dusk3')
    cv.rect(px0 - 1, py0, 1, ph, 'dusk3')
    cv.rect(px0 + pw, py0, 1, ph, 'dusk3')
    # month
    draw_text_centered(cv, 47, 61, 'DECEMBER', 'red1')
    cv.rect(10, 71, 74, 1, 'dusk4')
    # weekday initials, Monday first; M and W get five columns, so their middle strokes show
    cx0, pitch = 11, 11
    for i, ch in enumerate('MTWTFSS'):
        g = WEEKDAY_FONT[ch]
        x = cx0 + i * pitch + (7 - len(g[0])) // 2
        draw_text(cv, x, 75, ch, 'red1' if i == 6 else 'dusk2', font=WEEKDAY_FONT)
    # days: December 1 is a Friday (column 4)
    day = 1
    for row in range(5):
        for col in range(7):
            if row == 0 and col < 4:
                continue
            if day > 31:
                break
            x = cx0 + col * pitch
            y = 85 + row * 10
            s = str(day)
            tx = x + (4 if len(s) == 1 else 0)
            colr = 'red1' if col == 6 else 'night2'
            if day <= 24:
                # Haru's crayon slash: one thin diagonal in a pale red from the cell's lower
                # left to its upper right, running past the number's corners; the number is
                # printed over it, so every digit keeps its own shape and reads
                w = text_width(s, DAY_FONT)
                left, right = tx - 2, tx + w + 1
                # (over the red Sundays it is drawn in the pencil's grey, which shows there)
                cv.line(left, y + 6, right, y - 2, 'dusk3' if col == 6 else 'red2')
            draw_text(cv, tx, y, s, colr, font=DAY_FONT)
            if day == 31:
                for a in range(0, 360, 12):
                    t = np.radians(a)
                    cv.px(x + 3.5 + 6.0 * np.cos(t), y + 2.5 + 4.2 * np.sin(t), 'red2')
            day += 1
    return cv
