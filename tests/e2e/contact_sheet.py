#!/usr/bin/env -S /usr/bin/python3
"""Lays the pictures of end-to-end runs side by side for a look, with each picture's name under it:

    tests/e2e/contact_sheet.py OUT.png PICTURE_OR_FOLDER... [--columns N] [--width W]

Pictures are scaled to W pixels wide (default 360) with nearest-neighbour sampling, so the pixel
art stays sharp; folders contribute their .png files in name order.
"""
import argparse
import os

from PIL import Image, ImageDraw


def pictures(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".png"):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--width", type=int, default=360)
    args = parser.parse_args()
    shots = list(pictures(args.paths))
    if not shots:
        raise SystemExit("no pictures")
    cells = []
    for path in shots:
        im = Image.open(path).convert("RGB")
        height = im.height * args.width // im.width
        cells.append((os.path.splitext(os.path.basename(path))[0],
                      im.resize((args.width, height), Image.NEAREST)))
    label = 14
    cell_h = max(im.height for _, im in cells) + label
    rows = (len(cells) + args.columns - 1) // args.columns
    sheet = Image.new("RGB", (args.columns * (args.width + 4), rows * (cell_h + 4)), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for i, (name, im) in enumerate(cells):
        x, y = (i % args.columns) * (args.width + 4), (i // args.columns) * (cell_h + 4)
        sheet.paste(im, (x, y))
        draw.text((x + 2, y + im.height + 1), name, fill=(230, 230, 230))
    sheet.save(args.out)


if __name__ == "__main__":
    main()
