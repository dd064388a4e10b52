#!/usr/bin/env python3
"""Checks on the title's menu mark in a run's pictures (game frames):

    title_mark.py CHECK... SHOTS

CHECK is one of
  marked=NAME:X:Y:W:H    NAME.png frames the entry rectangle (X, Y, W, H) (window pixels) with the
                         mark: its two outer rows and columns of pixels in the text colour
  unmarked=NAME:X:Y:W:H  NAME.png draws no mark round that rectangle
Exit status 1 with the reasons when a check fails."""
import sys

import numpy as np
from PIL import Image

TEXT = np.array((237, 226, 209))


def edge_share(shots, spec):
    name, x, y, w, h = spec.split(":")
    x, y, w, h = int(x), int(y), int(w), int(h)
    pic = np.asarray(Image.open(f"{shots}/{name}.png").convert("RGB")).astype(int)
    edge = np.zeros(pic.shape[:2], bool)
    edge[y:y + 2, x:x + w] = True
    edge[y + h - 2:y + h, x:x + w] = True
    edge[y:y + h, x:x + 2] = True
    edge[y:y + h, x + w - 2:x + w] = True
    near = np.abs(pic - TEXT).sum(axis=2) < 30
    return name, float((near & edge).sum()) / max(1, edge.sum())


def main(args):
    if len(args) < 2:
        print(__doc__)
        return 2
    shots, failures = args[-1], []
    for check in args[:-1]:
        kind, _, spec = check.partition("=")
        name, share = edge_share(shots, spec)
        if kind == "marked" and share < 0.9:
            failures.append(f"{name}: the entry {spec} is not marked ({share:.0%} of its edge)")
        elif kind == "unmarked" and share > 0.1:
            failures.append(f"{name}: the entry {spec} is marked ({share:.0%} of its edge)")
        elif kind not in ("marked", "unmarked"):
            failures.append(f"unknown check {check}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
