#!/usr/bin/env python3
"""Pictures of the game's window taken from the X server, compared with the replay driver's.

  picture.py frame WINDOW.xwd OUT.png       the game's frame cut from the window (bars removed)
  picture.py same FRAME.png REFERENCE.png   status 0 when the title's menu looks the same in both
  picture.py shown WINDOW.xwd REFERENCE.png the same, wherever in the window the frame stands

The frame is the largest multiple of 240 x 192 that fits the window, centred (the bars around it
are the background colour). Both pictures are brought to 240 x 192 before they are compared, so
the window and the replay may differ in scale."""
import struct
import sys

import numpy
from PIL import Image

BASE = (240, 192)
# Where the title's menu stands (Start, and Quit below it) in the frame's own pixels.
MENU = (90, 123, 150, 160)


def read_xwd(path):
    """A true-colour window dump of xwd (Z pixmap, 24 or 32 bits a pixel) as an RGB picture."""
    data = open(path, "rb").read()
    head = struct.unpack(">25I", data[:100])
    header_size, width, height = head[0], head[4], head[5]
    byte_order, bits, line = head[7], head[11], head[12]
    masks, ncolors = head[14:17], head[19]
    if head[2] != 2 or bits not in (24, 32):
        raise SystemExit(f"{path}: not a true-colour Z pixmap ({bits} bits a pixel)")
    start = header_size + 12 * ncolors
    size = bits // 8
    rows = numpy.frombuffer(data, numpy.uint8, line * height, start).reshape(height, line)[:, : width * size]
    rows = rows.reshape(height, width, size).astype(numpy.uint32)
    order = range(size) if byte_order == 0 else range(size - 1, -1, -1)
    pixels = sum(rows[:, :, i] << (8 * k) for k, i in enumerate(order))
    channels = []
    for mask in masks:
        shift = (mask & -mask).bit_length() - 1
        channels.append(((pixels & mask) >> shift).astype(numpy.uint8))
    return Image.fromarray(numpy.dstack(channels), "RGB")


def frame_of(window):
    w, h = window.size
    s = max(1, min(w // BASE[0], h // BASE[1]))
    x, y = (w - BASE[0] * s) // 2, (h - BASE[1] * s) // 2
    return window.crop((x, y, x + BASE[0] * s, y + BASE[1] * s))


def small(picture):
    return picture.convert("RGB").resize(BASE, Image.BOX)


def lit_share(menu, reference_menu):
    """The share of the reference menu's letters that are lit in `menu` (both MENU-sized, grey)."""
    a = numpy.asarray(menu, dtype=int)
    b = numpy.asarray(reference_menu, dtype=int)
    # The menu's letters, not the area's average: the letters cover too little of it for an
    # average to tell the menu from the dark fade-in before it.
    letters = b > (int(b.min()) + int(b.max())) // 2
    if not letters.any():
        raise SystemExit("no menu in the reference picture")
    return float((a[letters] > (int(b.min()) + int(b.max())) // 2).mean())


def menu_of(frame):
    return small(frame).crop(MENU).convert("L")


def shown_anywhere(window, reference):
    """The best lit_share over every place of the frame in the window, pixel by pixel."""
    w, h = window.size
    s = max(1, min(w // BASE[0], h // BASE[1]))
    size = (MENU[2] - MENU[0], MENU[3] - MENU[1])
    wanted = menu_of(reference)
    grey = window.convert("RGB")
    best = 0.0
    for y in range(0, h - BASE[1] * s + 1):
        for x in range(0, w - BASE[0] * s + 1):
            box = (x + MENU[0] * s, y + MENU[1] * s, x + MENU[2] * s, y + MENU[3] * s)
            menu = grey.crop(box).resize(size, Image.BOX).convert("L")
            best = max(best, lit_share(menu, wanted))
    return best


def main(argv):
    if len(argv) == 4 and argv[1] == "frame":
        frame_of(read_xwd(argv[2])).save(argv[3])
        return 0
    if len(argv) == 4 and argv[1] in ("same", "shown"):
        reference = Image.open(argv[3])
        if argv[1] == "same":
            lit = lit_share(menu_of(Image.open(argv[2])), menu_of(reference))
        else:
            lit = shown_anywhere(read_xwd(argv[2]), reference)
        print(f"{lit:.0%} of the menu's letters are lit")
        return 0 if lit >= 0.9 else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
