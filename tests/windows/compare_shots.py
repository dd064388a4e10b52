#!/usr/bin/env python3
"""Pictures of the Windows build against the Linux build's.

compare_shots.py SCRIPT LINUX_DIR WINDOWS_DIR
    Every `shot NAME` of the replay SCRIPT must exist in both folders with the same size, and the
    two pictures must agree within the tolerance below.
compare_shots.py --other-rasteriser SCRIPT LINUX_DIR BROWSER_DIR
    The same against the browser build's pictures, drawn by another rasteriser (see below).
compare_shots.py --shows-title SCREEN.png
    A screenshot of the whole (otherwise black) X screen shows the game's window drawing the
    title: the game's background colour over a large area and many other colours on it.
compare_shots.py --shows-card FRAME.png
    A frame of the game shows a card: a line of text on the plain background (a date card).

Tolerance. Both builds draw with the same game code, the same FreeType version and the same Mesa
software rasteriser (llvmpipe), through EGL on Linux and through Wine's WGL on Windows, so the
pictures are expected to be identical. What may legitimately differ is the last bit of a blended
channel: the two builds are made by different compilers (GCC for Linux, MinGW-w64 GCC for
Windows) whose floating-point code for colours and vertex positions may round differently. So a
channel may differ by at most 2 of 255, in at most 0.5% of the pixels; anything more (a
misplaced sprite, a missing glyph, a wrong colour) fails.
On the machines this was written on every shot is identical; automated runs are repeatable
because effects and sound fades follow the game's frames in fast mode.

The browser build draws through WebGL 2, which Chromium runs on SwiftShader (through ANGLE), not
on Mesa's llvmpipe. The two round a blended channel differently by one step, and where blended
layers pile up the steps add: measured on the comparison script, every picture differs by at most
1 except the title's steam at the bottom of the screen (up to ten soft layers: at most 9, in 3% of
the pixels by more than 2) and the filtered edges of the return arrow (at most 5). So with
--other-rasteriser a channel may differ by at most 12, and at most 5% of the pixels by more than 2;
a misplaced sprite, a missing glyph or a wrong colour still differs by far more.
"""
import sys

from PIL import Image, ImageChops

MAX_CHANNEL_DIFFERENCE = 2
MAX_DIFFERING_FRACTION = 0.005
OTHER_RASTERISER_MAX_DIFFERENCE = 12
OTHER_RASTERISER_MAX_FRACTION_OVER_2 = 0.05
BACKGROUND = (10, 25, 44)


def shots(script):
    names = []
    for line in open(script, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if len(words) >= 3 and words[1] == "shot":
            names.append(words[2])
    return names


def compare(script, linux_dir, windows_dir, other_rasteriser=False):
    failures = 0
    for name in shots(script):
        try:
            a = Image.open(f"{linux_dir}/{name}.png").convert("RGB")
            b = Image.open(f"{windows_dir}/{name}.png").convert("RGB")
        except OSError as e:
            print(f"compare_shots: {name}: {e}")
            failures += 1
            continue
        if a.size != b.size:
            print(f"compare_shots: {name}: sizes differ, {a.size} and {b.size}")
            failures += 1
            continue
        diff = ImageChops.difference(a, b)
        largest = max(extreme[1] for extreme in diff.getextrema())
        differing = sum(1 for p in diff.getdata() if p != (0, 0, 0))
        fraction = differing / (a.width * a.height)
        verdict = "identical" if differing == 0 else f"{differing} pixels differ, by at most {largest}"
        if other_rasteriser:
            over_2 = sum(1 for p in diff.getdata() if max(p) > 2) / (a.width * a.height)
            ok = largest <= OTHER_RASTERISER_MAX_DIFFERENCE and over_2 <= OTHER_RASTERISER_MAX_FRACTION_OVER_2
        else:
            ok = largest <= MAX_CHANNEL_DIFFERENCE and fraction <= MAX_DIFFERING_FRACTION
        print(f"compare_shots: {name}: {verdict}{'' if ok else ' (over the tolerance)'}")
        failures += not ok
    return failures == 0


def shows_title(path):
    screen = Image.open(path).convert("RGB")
    colours = screen.getcolors(maxcolors=1 << 20) or []
    background = sum(n for n, c in colours if c == BACKGROUND)
    print(f"compare_shots: the screen has {len(colours)} colours, {background} background pixels")
    # The title window is 720 x 576; its background covers well over a third of it.
    return background >= 720 * 576 // 3 and len(colours) >= 16


def shows_card(path):
    frame = Image.open(path).convert("RGB")
    other = sum(n for n, c in frame.getcolors(maxcolors=1 << 20) or [] if c != BACKGROUND)
    print(f"compare_shots: {other} pixels are not the background")
    # A line of text on the plain background: under 1% of the frame (the title has about 10%).
    return 0 < other < frame.width * frame.height // 100


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--shows-title":
        return 0 if shows_title(sys.argv[2]) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "--shows-card":
        return 0 if shows_card(sys.argv[2]) else 1
    if len(sys.argv) == 4:
        return 0 if compare(*sys.argv[1:]) else 1
    if len(sys.argv) == 5 and sys.argv[1] == "--other-rasteriser":
        return 0 if compare(*sys.argv[2:], other_rasteriser=True) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
