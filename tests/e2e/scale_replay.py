#!/usr/bin/env python3
"""Rewrites a replay script written for the 720 x 576 window (scale 3) for the window of another
scale, so that the same route can be played and pictured at 240*S x 192*S:

    scale_replay.py S IN OUT

Every `move X Y` and `click X Y` (also under `repeat`) becomes S/3 of itself, rounded; all else is
kept as it is. Run the result with `--display 240*S x 192*S`, where the first start picks scale S."""
import sys


def scale_line(line, s):
    code, hash_, comment = line.partition("#")
    words = code.split()
    for i, w in enumerate(words):
        if w in ("move", "click") and i + 2 < len(words):
            words[i + 1] = str(round(int(words[i + 1]) * s / 3))
            words[i + 2] = str(round(int(words[i + 2]) * s / 3))
    text = " ".join(words)
    if not hash_:
        return text
    return text + "  " + hash_ + comment if text else hash_ + comment


def main():
    s, src, dst = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    with open(src) as f, open(dst, "w") as out:
        for line in f:
            out.write(scale_line(line.rstrip("\n"), s) + "\n")


if __name__ == "__main__":
    main()
