#!/usr/bin/python3
"""Synthesises Lanternfall's music and sound effects (the game's music and sound tables) into
assets/EngAssets/sound/. Deterministic: the same inputs give the same files.

Usage: tools/content/make_sounds.py [--out DIR] [FILE ...]
  FILE: restrict to these file names (e.g. tsuki.mp3 drag01.wav).
Needs numpy and lame."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sound import music, sfx  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(REPO, "assets", "EngAssets"),
                    help="folder that receives sound/... (default: assets/EngAssets)")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    t0 = time.time()
    names = set(args.names) or None
    sfx.build(args.out, names)
    music.build(args.out, names)
    print(f"done in {time.time() - t0:.1f} s")


if __name__ == "__main__":
    main()
