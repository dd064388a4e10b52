#!/usr/bin/env python3
"""Checks on the room's selection in a run's pictures (game frames): the arrow and the ring that
mark the selected thing, and the prompt that waits while an overlay is open:

    selection_marker.py CHECK... SHOTS

CHECK is one of
  one=NAME             NAME.png shows the arrow exactly once, with the ring under it
  none=NAME            NAME.png shows no arrow
  same=A,B             A.png and B.png show it over the same thing: the same column, rows at most
                       one art pixel apart (it bobs)
  apart=A,B            A.png and B.png show it in different columns
  near=NAME:X:Y        its point is above the window pixel (X, Y) (the pointer), at most 60 art
                       pixels higher and 25 to either side, with the ring under it
  plain=NAME:X0:Y0:X1:Y1  the window pixels X0 <= x < X1, Y0 <= y < Y1 of NAME.png are all of one
                       colour (no text stands there)
  still=A,B:X0:Y0:X1:Y1  those window pixels are the same in A.png and B.png: what stands in front
                       of the thing selected in B (and not in A) is not drawn over by its ring
The arrow is looked for as drawn: art pixels of the marker's lamp yellow with an edge of the
background colour, enlarged by the frame's scale (its width / 240). The ring is the lamp yellow
edged on its outside with the background colour: at least RING_CELLS such art pixels below the
arrow's point, within 90 art pixels down and 40 to either side. Exit status 1 with the reasons
when a check fails."""
import sys

import numpy as np
from PIL import Image

LIGHT = (246, 200, 122)
DARK = (10, 25, 44)
RING_CELLS = 24
ARROW = ["+++++++++", "+#######+", " +#####+ ", "  +###+  ", "   +#+   ", "    +    "]


def find(shots, name):
    """The window pixels of the arrow's point (the bottom of its last row's middle cell) for
    each place the arrow is drawn."""
    pic = np.asarray(Image.open(f"{shots}/{name}.png").convert("RGB"))
    s = pic.shape[1] // 240
    h, w = pic.shape[:2]
    th, tw = len(ARROW) * s, len(ARROW[0]) * s
    if h < th or w < tw:
        return []
    light = (pic == LIGHT).all(axis=2)
    dark = (pic == DARK).all(axis=2)
    hit = np.ones((h - th + 1, w - tw + 1), bool)
    # The corners of every cell must hold its colour.
    for row, cells in enumerate(ARROW):
        for col, c in enumerate(cells):
            if c == " ":
                continue
            mask = light if c == "#" else dark
            for dy in sorted({0, s - 1}):
                for dx in sorted({0, s - 1}):
                    y, x = row * s + dy, col * s + dx
                    hit &= mask[y:y + h - th + 1, x:x + w - tw + 1]
    return [(int(x) + tw // 2, int(y) + th) for y, x in zip(*np.nonzero(hit))]


def ring_cells(shots, name, tip):
    """How many art pixels of the lamp yellow, edged with the background colour on a side, lie in
    the box below the arrow's point."""
    pic = np.asarray(Image.open(f"{shots}/{name}.png").convert("RGB")).astype(int)
    s = pic.shape[1] // 240
    x, y = tip
    box = pic[max(y, 0):y + 90 * s, max(x - 40 * s, 0):x + 40 * s]
    light = (box == LIGHT).all(axis=2)
    dark = (box == DARK).all(axis=2)
    edged = np.zeros_like(light)
    edged[:, :-s] |= light[:, :-s] & dark[:, s:]
    edged[:, s:] |= light[:, s:] & dark[:, :-s]
    edged[:-s, :] |= light[:-s, :] & dark[s:, :]
    edged[s:, :] |= light[s:, :] & dark[:-s, :]
    return int(edged.sum()) // (s * s)


def main(argv):
    shots, checks = argv[-1], argv[:-1]
    found = {}

    def at(name):
        if name not in found:
            found[name] = find(shots, name)
        return found[name]

    def ringed(name):
        """The reason the arrow in NAME has no ring under it, or None."""
        cells = ring_cells(shots, name, at(name)[0])
        return None if cells >= RING_CELLS else f"{name}: the ring under the arrow has {cells} art pixels"

    def scale(name):
        return Image.open(f"{shots}/{name}.png").width // 240

    errors = []
    for check in checks:
        kind, arg = check.split("=", 1)
        if kind == "one":
            if len(at(arg)) != 1:
                errors.append(f"{arg}: the arrow is drawn {len(at(arg))} times, not once")
            elif ringed(arg):
                errors.append(ringed(arg))
        elif kind == "none":
            if at(arg):
                errors.append(f"{arg}: the arrow is drawn at {at(arg)}")
        elif kind in ("same", "apart"):
            a, b = arg.split(",")
            if len(at(a)) != 1 or len(at(b)) != 1:
                errors.append(f"{a}, {b}: the arrow is not drawn once in each ({at(a)}, {at(b)})")
                continue
            (ax, ay), (bx, by) = at(a)[0], at(b)[0]
            if kind == "same" and (ax != bx or abs(ay - by) > scale(a)):
                errors.append(f"{a}, {b}: the arrow is at ({ax}, {ay}) and ({bx}, {by})")
            if kind == "apart" and ax == bx:
                errors.append(f"{a}, {b}: the arrow is in the same column {ax}")
        elif kind == "near":
            name, x, y = arg.split(":")
            x, y, s = int(x), int(y), scale(name)
            if len(at(name)) != 1:
                errors.append(f"{name}: the arrow is not drawn once ({at(name)})")
                continue
            px, py = at(name)[0]
            if not (abs(px - x) <= 25 * s and y - 60 * s <= py <= y):
                errors.append(f"{name}: the arrow points at ({px}, {py}), not above the pointer at ({x}, {y})")
            elif ringed(name):
                errors.append(ringed(name))
        elif kind == "plain":
            name, *box = arg.split(":")
            x0, y0, x1, y1 = (int(v) for v in box)
            pic = np.asarray(Image.open(f"{shots}/{name}.png").convert("RGB"))[y0:y1, x0:x1]
            colours = np.unique(pic.reshape(-1, 3), axis=0)
            if pic.size == 0 or len(colours) != 1:
                errors.append(f"{name}: ({x0}, {y0})-({x1}, {y1}) holds {len(colours)} colours, not one")
        elif kind == "still":
            names, *box = arg.split(":")
            a, b = names.split(",")
            x0, y0, x1, y1 = (int(v) for v in box)
            pa, pb = (np.asarray(Image.open(f"{shots}/{n}.png").convert("RGB"))[y0:y1, x0:x1] for n in (a, b))
            changed = int((pa != pb).any(axis=2).sum())
            if pa.size == 0 or changed:
                errors.append(f"{a}, {b}: {changed} window pixels of ({x0}, {y0})-({x1}, {y1}) differ")
        else:
            errors.append(f"unknown check {check}")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
