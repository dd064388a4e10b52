#!/usr/bin/env python3
"""Checks on the pictures of a run at another display size:

    display_pictures.py CHECK... SHOTS

CHECK is one of
  window=NAME:WxH:FWxFH[:BWxBH]
                          NAME.png is the whole window, W x H, with a frame of FW x FH placed as
                          the presenter places it (the largest whole factor that fits, centred;
                          when even 1 does not, the largest whole multiple of the frame's art,
                          BW x BH, that fits, or else reduced to fit) and every pixel around it in
                          the background colour
  same=WINDOW,FRAME       the frame inside WINDOW.png is FRAME.png enlarged by its whole factor,
                          pixel for pixel
  art=NAME:S              in NAME.png (a frame, or a window showing one) the room's pixel art is
                          drawn S pixels per art pixel: its colour runs come in whole multiples of
                          S, starting on one grid
Exit status 1 with the reasons when a check fails."""
import sys

import numpy as np
from PIL import Image

BACKGROUND = (10, 25, 44)


def load(shots, name):
    return np.asarray(Image.open(f"{shots}/{name}.png").convert("RGB")).astype(np.int16)


def size(text):
    w, h = text.split("x")
    return int(w), int(h)


def placement(frame, window, base=None):
    fw, fh = frame
    ww, wh = window
    k = min(ww // fw, wh // fh)
    art = base and min(ww // base[0], wh // base[1])
    if k >= 1:
        w, h = fw * k, fh * k
    elif art:
        w, h = base[0] * art, base[1] * art
    elif ww * fh <= wh * fw:
        w, h = ww, max(1, fh * ww // fw)
    else:
        w, h = max(1, fw * wh // fh), wh
    return k, (ww - w) // 2, (wh - h) // 2, w, h


def check_window(shots, spec):
    name, wsize, fsize, *bsize = spec.split(":")
    pic = load(shots, name)
    window, frame = size(wsize), size(fsize)
    base = size(bsize[0]) if bsize else None
    if (pic.shape[1], pic.shape[0]) != window:
        return [f"{name}: {pic.shape[1]}x{pic.shape[0]}, not {wsize}"]
    k, x, y, w, h = placement(frame, window, base)
    bars = np.ones(pic.shape[:2], bool)
    bars[y:y + h, x:x + w] = False
    wrong = (pic[bars] != BACKGROUND).any(axis=1).sum()
    errors = [f"{name}: {wrong} pixels of the bars are not the background"] if wrong else []
    inner = pic[y:y + h, x:x + w]
    if (inner != BACKGROUND).any(axis=2).mean() < 0.05:
        errors.append(f"{name}: the frame at ({x}, {y}) {w}x{h} is nearly empty")
    return errors


def check_same(shots, spec):
    wname, fname = spec.split(",")
    win, frame = load(shots, wname), load(shots, fname)
    k, x, y, w, h = placement((frame.shape[1], frame.shape[0]), (win.shape[1], win.shape[0]))
    if k < 1:
        return [f"{wname}: the frame is reduced, not enlarged by a whole factor"]
    big = frame.repeat(k, axis=0).repeat(k, axis=1)
    differ = (win[y:y + h, x:x + w] != big).any(axis=2).sum()
    return [f"{wname}: {differ} pixels differ from {fname} enlarged {k} times"] if differ else []


def check_art(shots, spec):
    name, s = spec.split(":")
    s = int(s)
    pic = load(shots, name)
    h, w = pic.shape[:2]
    # The room stands in the middle of the frame; its walls and floor are pixel art only.
    room = pic[int(h * 0.30):int(h * 0.70), int(w * 0.25):int(w * 0.75)]
    # Where the colour changes along each row and down each column: on an art grid of S, every
    # change falls on one and the same phase of S.
    errors = []
    for axis, what in ((1, "columns"), (0, "rows")):
        change = (np.diff(room, axis=axis) != 0).any(axis=2)
        idx = np.nonzero(change)[axis] + 1
        if len(idx) < 100:
            return [f"{name}: the room shows too little to judge ({len(idx)} edges)"]
        phases = np.bincount(idx % s, minlength=s)
        share = phases.max() / phases.sum()
        if share < 0.97:
            errors.append(f"{name}: only {share:.1%} of the colour edges across {what} lie on one grid of {s}")
        # Not a coarser grid: edges fall on more than one phase of 2S.
        coarse = np.bincount(idx % (2 * s), minlength=2 * s)
        if coarse.max() / coarse.sum() > 0.9:
            errors.append(f"{name}: the edges across {what} lie on a grid of {2 * s}, not {s}")
    return errors


def main():
    *checks, shots = sys.argv[1:]
    errors = []
    for c in checks:
        kind, spec = c.split("=", 1)
        errors += {"window": check_window, "same": check_same, "art": check_art}[kind](shots, spec)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
