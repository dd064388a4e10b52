#!/usr/bin/python3
"""Write Lanternfall's application icons into packaging/icons/.

    /usr/bin/python3 tools/content/make_icons.py [--check]

One 16 x 16 piece of pixel art, the title's streetlamp on a winter night with its light falling
as snow, in the game's own palette. It is stored enlarged by whole numbers only, so every size
stays as crisp as the game's pictures: 32 (the window icon the executable carries), 48, 128 and
256 pixels for the desktop's hicolor theme, and an SVG of the same squares for scalable use.

Deterministic: the same script gives byte-identical files (Debian's python3-pil). With --check
nothing is written; the exit status says whether the files on disk are what the script makes.
"""
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402
from pictures.common import PAL  # noqa: E402

OUT = os.path.join(ROOT, 'packaging', 'icons')

# A night tile with cut corners and an ink rim; the lamp hangs from an arm of the post, its
# warm light lit round it in a dithered halo and falling below as warm flakes among cold snow,
# down to a snowy ground.
ART = [
    '.kkkkkkkkkkkkkk.',
    'kmmmmmmmmmmmmFmk',
    'kmFmmmmmmmmmmmmk',
    'kmmmmqqqqqqqmmmk',
    'kmmhpppmhmpqmmmk',
    'kmhwwwyhmmpqmFmk',
    'kmmhryrhmmpqmmmk',
    'kmmmhahmmmpqmmmk',
    'kFmmmmmmampqmmmk',
    'kmmmymmmmmpqmmmk',
    'kmmmmmammFpqmmmk',
    'kmmammmmmmpqmmmk',
    'kmmmmmmymmpqmmFk',
    'kffFfffFfopqofFk',
    'kssfssssffffsssk',
    '.kkkkkkkkkkkkkk.',
]

COLOURS = {
    'k': 'ink',
    'm': 'night1',
    'o': 'night2',
    'p': 'night3',
    'q': 'night4',
    'r': 'warm0',
    'a': 'warm1',
    'y': 'warm2',
    'w': 'warm3',
    'h': 'wood3',
    's': 'frost0',
    'f': 'frost2',
    'F': 'frost3',
}

SIZE = 16
PNG_SIZES = (32, 48, 128, 256)


def art_image():
    assert len(ART) == SIZE and all(len(row) == SIZE for row in ART)
    im = Image.new('RGBA', (SIZE, SIZE), (0, 0, 0, 0))
    for y, row in enumerate(ART):
        for x, ch in enumerate(row):
            if ch != '.':
                im.putpixel((x, y), PAL[COLOURS[ch]] + (255,))
    return im


def png_bytes(im):
    buf = io.BytesIO()
    im.save(buf, 'PNG', optimize=False, compress_level=9)
    return buf.getvalue()


def svg_text():
    # One rectangle per run of equal colour in a row; crispEdges keeps the squares hard.
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16" '
             'shape-rendering="crispEdges">']
    for y, row in enumerate(ART):
        x = 0
        while x < SIZE:
            ch = row[x]
            run = 1
            while x + run < SIZE and row[x + run] == ch:
                run += 1
            if ch != '.':
                r, g, b = PAL[COLOURS[ch]]
                lines.append(f'  <rect x="{x}" y="{y}" width="{run}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    lines.append('</svg>')
    return ('\n'.join(lines) + '\n').encode('ascii')


def outputs():
    art = art_image()
    files = {}
    for size in PNG_SIZES:
        files[f'lanternfall-{size}.png'] = png_bytes(art.resize((size, size), Image.NEAREST))
    files['lanternfall.svg'] = svg_text()
    return files


def main(argv):
    check = '--check' in argv[1:]
    stale = []
    for name, data in outputs().items():
        path = os.path.join(OUT, name)
        current = open(path, 'rb').read() if os.path.exists(path) else None
        if current == data:
            continue
        if check:
            stale.append(name)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, 'wb') as f:
                f.write(data)
            print('wrote', os.path.relpath(path, ROOT))
    if stale:
        print('out of date:', ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
