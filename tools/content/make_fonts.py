#!/usr/bin/python3
"""Derive the game's three font files from freely licensed Debian fonts.

    /usr/bin/python3 tools/content/make_fonts.py [--out assets/EngAssets/Font]

Sources (all SIL Open Font License 1.1, none with a Reserved Font Name):

  body font        "LesliesHand"          <- Comic Neue Bold      (fonts-comic-neue)
                                             plus the glyph U+266A taken from Klee One
  label font       "源真ゴシック Normal"   <- M PLUS 1 Bold        (fonts-mplus)
  decoration font  "よもぎフォント"         <- Klee One SemiBold    (fonts-klee)

Each font is subset to the printable ASCII range plus the few other characters the
game draws with it ("extra" below), CFF outlines are converted to TrueType
quadratic outlines, hinting and OpenType layout tables are dropped (the engine
places glyphs by their advances only), and the name table is rewritten so that
the family name the game asks for is declared (IDs 1, 4 and 16 on the Windows
platform in English and Japanese, IDs 2, 3, 6 to match).  A 'gasp' table asks for
glyphs fitted to the pixel grid without greys up to SMALL_PPEM pixels per em (the
body and label text at both windows, whose grey strokes blur into the night
background), and for smooth greys above; the decoration font stays smooth.  The copyright and
licence records are kept, and each font's licence is written beside it.  The body
font's digits are made tabular (all as wide as the widest), and its colon and double quote
are reshaped (dots stacked, ticks set apart, advances kept) so that they survive grid-fitting.

The output is deterministic: fixed timestamps, sorted inputs, no randomness.
The derived files are committed, so the game build needs none of this.
"""

import argparse
import io
import os
import re
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
from fontTools.ttLib.tables._g_l_y_f import GlyphCoordinates
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUT = os.path.join(ROOT, "assets", "EngAssets", "Font")

COMIC = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
MPLUS = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"
KLEE = "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf"

ASCII = [chr(c) for c in range(0x20, 0x7F)]
MUSIC_NOTE = "\u266a"      # ♪
IDEOGRAPHIC_SPACE = "\u3000"

# 2020-01-01T00:00:00Z in seconds since 1904-01-01 (the 'head' epoch).
FIXED_TIME = 3660681600

FONTS = [
    {
        "file": "LesliesHand.ttf",
        "source": COMIC,
        "package": "fonts-comic-neue",
        "family": "LesliesHand",
        "postscript": "LesliesHand",
        "japanese": False,
        "extra": MUSIC_NOTE,
        "borrow": {MUSIC_NOTE: KLEE},
        "tabular_digits": True,
        # The bold face: at the one-level sizes its stems come out two pixels wide at 720 x 576,
        # as heavy as the art's outlines, where the regular face's one-pixel strokes looked thin.
        # A little wider than the source's 0.356 em, so that words stay apart where grid-fitting
        # widens the letters: 4 pixels at the small window (its hand-drawn letters keep a pixel
        # apart), 6 at 720 x 576.
        "space_em": 0.38,
        # Fitted to the grid at 10 pixels per em, the colon's upper dot (set to the right of the
        # lower one, as a hand would) fell between pixel centres and vanished, leaving a full
        # stop; stood straight over the lower dot it keeps its pixel.  The two ticks of the
        # double quote were 0.05 em apart and closed into one blob; 0.09 em apart (as far as
        # the advance allows) they stay two.
        "stack_colon": True,
        "quote_gap_em": 0.09,
        # The bold i and j have their dots 0.045 em over the stem: fitted to the grid at 10 to
        # 13 pixels per em the two met, and the menu read "Qult" and "Tlps".
        "raise_dots_em": 0.085,
        # At 10 pixels per em (the 480 x 384 window) the outlines fitted to the grid closed the
        # c into an o, ran the x, t and k into the letters after them (the full stop after
        # "box" was lost in the x) and made the comma a second full stop: the glyphs of that size
        # are drawn by hand.
        "strikes": {10: "body-10ppem.txt"},
        "licence": "LICENSE-ComicNeue.txt",
        "credit": "Comic Neue Bold (The Comic Neue Project Authors; designer Craig Rozynski)",
    },
    {
        "file": "GenShinGothic-Normal.ttf",
        "source": MPLUS,
        "package": "fonts-mplus",
        "family": "源真ゴシック Normal",
        "postscript": "GenShinGothic-Normal",
        "japanese": True,
        "extra": IDEOGRAPHIC_SPACE,
        "borrow": {},
        # The bold face, for the same weight as the body text and the art's outlines at every
        # window size (the regular face was one pixel thin at 720 x 576 and had to be drawn twice
        # at 480 x 384).
        # The date label's "december 25": at 11 pixels per em the source's 0.287 em space was two
        # pixels, no wider than the gaps inside the word.
        "space_em": 0.33,
        "licence": "LICENSE-MPLUS.txt",
        "credit": "M PLUS 1 Bold (The M+ FONTS Project Authors; designer Coji Morishita)",
    },
    {
        "file": "YomogiFont.ttf",
        "source": KLEE,
        "package": "fonts-klee",
        "family": "よもぎフォント",
        "postscript": "YomogiFont",
        "japanese": True,
        "extra": MUSIC_NOTE + IDEOGRAPHIC_SPACE,
        "borrow": {},
        # The tips announcement centres "♪" and (title length - 6) spaces of this font over the
        # centred title of tip 2, whose four leading spaces hold the note: with a space of 0.55 em
        # the note lands in that gap at both window sizes.
        "space_em": 0.55,
        # drawCenter measures "♪" and its spaces from the note's ink, not from its advance (the
        # trailing gap of the last inked glyph is left out, and the spaces follow on from it), so
        # a wider advance would not move the note at all.  At 8 pixels per em the spaces round up
        # less than the title's letters do and the note touched the "H"; reaching the note's black
        # box 1.2 em to the right with an inkless contour widens what is measured, and the note
        # moves left by half of that: clear of the "H" at 384 pixels high, inside the title's
        # leading spaces at full screen and within a pixel of them at 576.
        "note_reach_em": 1.2,
        # Klee's note is drawn small for its em; beside the body font's larger letters in the
        # tips announcement and the tips list it was a faint speck at 8 and 10 pixels per em.
        # It grows mostly upward and downward: the title's leading spaces leave it little room
        # across.
        "note_scale": (1.05, 1.45),
        # Its strokes are too fine to fit the grid at 8 pixels per em (a "t" closes into an "l"),
        # so it stays smooth at every size.
        "small_ppem": 0,
        "strikes": {8: "decoration-8ppem.txt", 14: "decoration-14ppem.txt"},
        "licence": "LICENSE-KleeOne.txt",
        "credit": "Klee One SemiBold (The Klee Project Authors; designer Fontworks Inc.)",
    },
]


def otf_to_ttf(font):
    """Replace CFF outlines by TrueType quadratic outlines (in place)."""
    if "CFF " not in font:
        return
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                 "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                 "maxComponentElements", "maxPoints", "maxContours",
                 "maxCompositePoints", "maxCompositeContours"):
        setattr(maxp, attr, 0)
    maxp.maxZones = 1
    maxp.maxComponentDepth = 0
    font["head"].glyphDataFormat = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\x00\x01\x00\x00"
    for name in glyph_order:
        glyf.glyphs[name].recalcBounds(glyf)


def subset_font(path, chars, out_path):
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "BASE", "JSTF", "DSIG",
                            "vhea", "vmtx", "VORG", "hdmx", "LTSH", "VDMX", "meta"]
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.recommended_glyphs = True
    options.glyph_names = False
    options.prune_unicode_ranges = True
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars))
    subsetter.subset(font)
    return font


def borrow_glyph(font, char, donor_path):
    """Copy the glyph of `char` from another TrueType font of the same units per em."""
    donor = TTFont(donor_path)
    if donor["head"].unitsPerEm != font["head"].unitsPerEm:
        raise SystemExit("borrowed glyph needs the same units per em")
    donor_name = donor.getBestCmap()[ord(char)]
    glyph = donor["glyf"][donor_name]
    if glyph.isComposite():
        raise SystemExit("borrowed glyph must not be composite")
    new_name = "uni%04X" % ord(char)
    order = list(font.getGlyphOrder())
    if new_name not in order:
        order.append(new_name)
    font.setGlyphOrder(order)
    glyph.expand(donor["glyf"])
    font["glyf"].glyphs[new_name] = glyph
    font["glyf"].glyphOrder = order
    font["hmtx"].metrics[new_name] = donor["hmtx"].metrics[donor_name]
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[ord(char)] = new_name
    if font["post"].formatType == 2.0:
        font["post"].glyphOrder = order
    font["maxp"].numGlyphs = len(order)


def tabular_digits(font):
    """Give every digit the advance of the widest one, its outline centred in it.

    Dates, times and numbers line up, and the tips browser's characters-per-line
    measure (the width of "123  EeAaTtiosnr") comes out a little wider,
    which keeps its wrapped lines clear of the scroll bar."""
    cmap = font.getBestCmap()
    hmtx = font["hmtx"].metrics
    glyf = font["glyf"]
    names = [cmap[ord(c)] for c in "0123456789"]
    width = max(hmtx[n][0] for n in names)
    for n in names:
        adv, lsb = hmtx[n]
        shift = (width - adv) // 2
        if shift:
            glyph = glyf[n]
            if glyph.isComposite():
                raise SystemExit("composite digit")
            if glyph.numberOfContours > 0:
                glyph.coordinates.translate((shift, 0))
                glyph.recalcBounds(glyf)
        hmtx[n] = (width, lsb + shift)


def note_glyph(font):
    """The glyph of U+266A, which must be a simple one."""
    glyph = font["glyf"][font.getBestCmap()[ord(MUSIC_NOTE)]]
    if glyph.isComposite() or glyph.numberOfContours <= 0:
        raise SystemExit("the note must be a simple glyph")
    return glyph


def scale_note(font, factor):
    """Scale the ink of U+266A by (sx, sy) about the middle of its box; the advance stays."""
    glyf = font["glyf"]
    glyph = note_glyph(font)
    cx, cy = (glyph.xMin + glyph.xMax) / 2, (glyph.yMin + glyph.yMax) / 2
    sx, sy = factor
    glyph.coordinates = GlyphCoordinates(
        [(round(cx + (x - cx) * sx), round(cy + (y - cy) * sy)) for x, y in glyph.coordinates])
    glyph.recalcBounds(glyf)


def extend_note_box(font, em_fraction):
    """Reach the black box of U+266A em_fraction of the em to the right of its ink.

    The added contour is a closed path back and forth along one horizontal line: it has no
    area, so it draws nothing, but the rasteriser's box (and so the measured width of a text
    that ends in the note and some spaces) takes it in.  The advance stays as it is."""
    glyf = font["glyf"]
    glyph = note_glyph(font)
    x = glyph.xMax + round(font["head"].unitsPerEm * em_fraction)
    y = glyph.yMin
    coords = list(glyph.coordinates) + [(x - 1, y), (x, y), (x - 1, y)]
    flags = bytearray(glyph.flags) + bytearray([1, 1, 1])
    glyph.coordinates = GlyphCoordinates(coords)
    glyph.flags = flags
    glyph.endPtsOfContours = list(glyph.endPtsOfContours) + [len(coords) - 1]
    glyph.numberOfContours = len(glyph.endPtsOfContours)
    glyph.recalcBounds(glyf)


def contour_ranges(glyph):
    """The point index ranges of a simple glyph's contours, with each one's box."""
    coords = glyph.coordinates
    start = 0
    out = []
    for end in glyph.endPtsOfContours:
        xs = [coords[i][0] for i in range(start, end + 1)]
        ys = [coords[i][1] for i in range(start, end + 1)]
        out.append((range(start, end + 1), (min(xs), min(ys), max(xs), max(ys))))
        start = end + 1
    return out


def move_contour(glyph, points, dx, dy=0):
    coords = glyph.coordinates
    for i in points:
        x, y = coords[i]
        coords[i] = (x + dx, y + dy)


def two_contour_glyph(font, char):
    glyf = font["glyf"]
    glyph = glyf[font.getBestCmap()[ord(char)]]
    if glyph.isComposite() or glyph.numberOfContours != 2:
        raise SystemExit("%r must be a simple glyph of two contours" % char)
    return glyph


def raise_dots(font, chars, em_fraction):
    """Lift the dot of each of chars (an i or a j) em_fraction of the em off its stem."""
    for char in chars:
        glyph = two_contour_glyph(font, char)
        (dot, _), _ = sorted(contour_ranges(glyph), key=lambda c: -c[1][1])
        move_contour(glyph, dot, 0, round(font["head"].unitsPerEm * em_fraction))
        glyph.recalcBounds(font["glyf"])


def stack_colon_dots(font):
    """Stand the colon's upper dot straight over its lower dot (the advance stays)."""
    glyph = two_contour_glyph(font, ":")
    (upper, upper_box), (lower, lower_box) = sorted(contour_ranges(glyph), key=lambda c: -c[1][1])
    move_contour(glyph, upper, lower_box[0] - upper_box[0])
    glyph.recalcBounds(font["glyf"])


def spread_double_quote(font, em_fraction):
    """Move the double quote's right tick so that em_fraction of the em lies between the ticks.

    The left tick stays, and so do the left side bearing and the advance."""
    glyph = two_contour_glyph(font, '"')
    (left, left_box), (right, right_box) = sorted(contour_ranges(glyph), key=lambda c: c[1][0])
    gap = round(font["head"].unitsPerEm * em_fraction)
    move_contour(glyph, right, left_box[2] + gap - right_box[0])
    glyph.recalcBounds(font["glyf"])
    name = font.getBestCmap()[ord('"')]
    if glyph.xMax > font["hmtx"][name][0]:
        raise SystemExit("the double quote's ticks no longer fit its advance")


def set_space_advance(font, em_fraction):
    """Give the space glyph an advance of em_fraction of the em."""
    name = font.getBestCmap()[ord(" ")]
    _, lsb = font["hmtx"][name]
    font["hmtx"][name] = (round(font["head"].unitsPerEm * em_fraction), lsb)


def rename(font, spec):
    family = spec["family"]
    name = font["name"]
    keep = {0, 5, 13, 14}
    had_typographic = any(r.nameID == 16 for r in name.names)
    copyright_text = name.getDebugName(0) or ""
    name.names = [r for r in name.names if r.nameID in keep and r.platformID == 3]
    note = " Modified (renamed, subset, outlines converted) for the game Lanternfall by Tidewell."
    if note.strip() not in copyright_text:
        name.names = [r for r in name.names if r.nameID != 0]
        name.setName(copyright_text + note, 0, 3, 1, 0x409)
    records = {
        1: family,
        2: "Regular",
        3: spec["postscript"] + "-Regular;Lanternfall",
        4: family,
        6: spec["postscript"],
    }
    if had_typographic:
        records[16] = family
        records[17] = "Regular"
    languages = [0x409, 0x411] if spec["japanese"] else [0x409]
    for name_id, text in sorted(records.items()):
        for lang in languages:
            name.setName(text, name_id, 3, 1, lang)
        if not spec["japanese"]:
            name.setName(text, name_id, 1, 0, 0)
    name.names.sort(key=lambda r: (r.platformID, r.platEncID, r.langID, r.nameID))
    if "CFF " in font:
        raise SystemExit("CFF left after conversion")


def fix_tables(font):
    head = font["head"]
    head.created = FIXED_TIME
    head.modified = FIXED_TIME
    head.flags &= ~(1 << 13)
    os2 = font["OS/2"]
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # REGULAR, not bold/italic
    os2.usWeightClass = 400
    os2.fsType = 0  # installable embedding (the OFL allows it)
    head.macStyle = 0
    # One format-4 Unicode BMP table, on the Unicode and the Windows platform.
    best = dict(font.getBestCmap())
    tables = []
    for platform_id, encoding_id in ((0, 3), (3, 1)):
        table = CmapSubtable.newSubtable(4)
        table.platformID = platform_id
        table.platEncID = encoding_id
        table.language = 0
        table.cmap = dict(best)
        tables.append(table)
    font["cmap"].tables = tables


# The sizes up to which a font is drawn in one level, fitted to the pixel grid, as the room's
# pixel art is: at both windows the body text, the label, the menu and the tip reader (10, 11 and
# 15 pixels per em at 480 x 384; 16, 17, 21 and 22 at 720 x 576).  Every size of the fullscreen
# frame (28 and up) stays smooth.
SMALL_PPEM = 22
GASP_GRIDFIT = 0x0001
GASP_DOGRAY = 0x0002


def add_gasp(font, small_ppem):
    gasp = newTable("gasp")
    gasp.version = 0
    gasp.gaspRange = {0xFFFF: GASP_GRIDFIT | GASP_DOGRAY}
    if small_ppem > 0:
        gasp.gaspRange[small_ppem] = GASP_GRIDFIT
    font["gasp"] = gasp


STRIKE_DIR = os.path.join(HERE, "fonts")


def read_strike(path):
    """The glyphs of a hand-drawn size: {code point: (advance, left, top, rows)}."""
    glyphs = {}
    rows = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            head = re.match(r"^U\+([0-9A-F]{4,6}) advance=(\d+) left=(-?\d+) top=(-?\d+)$", line)
            if head:
                code = int(head.group(1), 16)
                if code in glyphs:
                    raise SystemExit("%s:%d: U+%04X drawn twice" % (path, number, code))
                rows = []
                glyphs[code] = tuple(int(v) for v in head.groups()[1:]) + (rows,)
            elif rows is None and line.startswith("#"):
                continue  # the file's heading
            elif line:
                if not re.match(r"^[#.]+$", line) or (rows and len(line) != len(rows[0])):
                    raise SystemExit("%s:%d: not a glyph row: %r" % (path, number, line))
                rows.append(line)
    for code, (_, _, _, rows) in glyphs.items():
        if not rows:
            raise SystemExit("%s: U+%04X has no rows" % (path, code))
    return glyphs


def row_hex(row):
    """One glyph row as bytes in hexadecimal, the leftmost pixel in the top bit."""
    bits = row.replace("#", "1").replace(".", "0")
    bits += "0" * (-len(bits) % 8)
    return "".join("%02x" % int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def add_bitmap_strikes(font, strikes):
    """Embed hand-drawn glyphs for the given pixel sizes ({ppem: file}, one bit per pixel).

    The rasteriser takes a glyph from the strike of the size asked for and falls back to
    its outline for glyphs the strike leaves out and at every other size."""
    cmap = font.getBestCmap()
    order = {name: i for i, name in enumerate(font.getGlyphOrder())}
    upem = font["head"].unitsPerEm
    os2 = font["OS/2"]
    ebdt, eblc = [], []
    for index, (ppem, file) in enumerate(sorted(strikes.items())):
        glyphs = read_strike(os.path.join(STRIKE_DIR, file))
        missing = sorted(set(glyphs) - set(cmap))
        if missing:
            raise SystemExit("%s draws characters the font lacks: %s" % (file, missing))
        names = sorted((cmap[code] for code in glyphs), key=order.get)
        by_name = {cmap[code]: glyph for code, glyph in glyphs.items()}
        ebdt.append('<strikedata index="%d">' % index)
        for name in names:
            advance, left, top, rows = by_name[name]
            ebdt.append(
                '<ebdt_bitmap_format_1 name=%s><SmallGlyphMetrics><height value="%d"/>'
                '<width value="%d"/><BearingX value="%d"/><BearingY value="%d"/>'
                '<Advance value="%d"/></SmallGlyphMetrics>'
                '<rowimagedata bitDepth="1" width="%d" height="%d">%s</rowimagedata>'
                '</ebdt_bitmap_format_1>' % (
                    quoteattr(name), len(rows), len(rows[0]), left, top, advance,
                    len(rows[0]), len(rows), "".join('<row value="%s"/>' % row_hex(r) for r in rows)))
        ebdt.append("</strikedata>")
        values = list(by_name.values())
        line = {
            "ascender": -(-os2.usWinAscent * ppem // upem),
            "descender": -(-os2.usWinDescent * ppem // upem),
            "widthMax": max(len(g[3][0]) for g in values),
            "caretSlopeNumerator": 1,
            "caretSlopeDenominator": 0,
            "caretOffset": 0,
            "minOriginSB": min(g[1] for g in values),
            "minAdvanceSB": min(g[0] - g[1] - len(g[3][0]) for g in values),
            "maxBeforeBL": max(g[2] for g in values),
            "minAfterBL": min(g[2] - len(g[3]) for g in values),
            "pad1": 0,
            "pad2": 0,
        }
        line["descender"] = -line["descender"]
        metrics = "".join('<%s value="%d"/>' % item for item in line.items())
        eblc.append(
            '<strike index="%d"><bitmapSizeTable>'
            '<sbitLineMetrics direction="hori">%s</sbitLineMetrics>'
            '<sbitLineMetrics direction="vert">%s</sbitLineMetrics>'
            '<colorRef value="0"/><startGlyphIndex value="%d"/><endGlyphIndex value="%d"/>'
            '<ppemX value="%d"/><ppemY value="%d"/><bitDepth value="1"/><flags value="1"/>'
            '</bitmapSizeTable>'
            '<eblc_index_sub_table_1 imageFormat="1" firstGlyphIndex="%d" lastGlyphIndex="%d">'
            '%s</eblc_index_sub_table_1></strike>' % (
                index, metrics, metrics, order[names[0]], order[names[-1]], ppem, ppem,
                order[names[0]], order[names[-1]],
                "".join("<glyphLoc name=%s/>" % quoteattr(n) for n in names)))
    xml = ('<?xml version="1.0" encoding="UTF-8"?><ttFont>'
           '<EBDT><header version="2.0"/>%s</EBDT><EBLC><header version="2.0"/>%s</EBLC>'
           '</ttFont>' % ("".join(ebdt), "".join(eblc)))
    font.importXML(io.BytesIO(xml.encode("utf-8")))


def licence_text(package, credit, bitmaps=False):
    src = "/usr/share/doc/%s/copyright" % package
    with open(src, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # The upstream copyright line of "Files: *" and the first OFL-1.1 licence block.
    copyright_line = ""
    in_star = False
    for line in lines:
        if line.startswith("Files:"):
            in_star = line.strip() == "Files: *"
        elif in_star and line.startswith("Copyright:"):
            copyright_line = line[len("Copyright:"):].strip()
            break
    # The licence text: the longest "License: OFL-1.1" paragraph of the file.
    blocks = []
    current = None
    for line in lines:
        if re.match(r"^License: (SIL-)?OFL-1\.1\s*$", line):
            current = []
            blocks.append(current)
            continue
        if current is not None:
            if line and not line.startswith(" "):
                current = None
                continue
            current.append("" if line.strip() == "." else line[1:])
    body = max(blocks, key=len)
    while body and not body[-1].strip():
        body.pop()
    header = [
        "Font: " + credit,
        "Taken from the Debian package " + package + ".",
        "Copyright " + copyright_line if copyright_line else "",
        "",
        "The file beside this licence is a Modified Version of that font made for the",
        "game Lanternfall: renamed, subset to the characters the game draws, outlines",
        "converted to TrueType, a grid-fitting (gasp) table added%s It is distributed" % (
            "; the glyphs of its\nsize in the game's small window drawn by hand as bitmaps." if bitmaps else "."),
        "under the same licence:",
        "",
        "SIL OPEN FONT LICENSE Version 1.1",
        "",
    ]
    text = "\n".join([h for h in header if h is not None] + body) + "\n"
    return text


def build(spec, out_dir):
    chars = sorted(set(ASCII) | set(spec["extra"]) - set(spec["borrow"]))
    font = subset_font(spec["source"], chars, None)
    otf_to_ttf(font)
    for char, donor in sorted(spec["borrow"].items()):
        borrow_glyph(font, char, donor)
    if spec.get("tabular_digits"):
        tabular_digits(font)
    if "space_em" in spec:
        set_space_advance(font, spec["space_em"])
    if spec.get("stack_colon"):
        stack_colon_dots(font)
    if "raise_dots_em" in spec:
        raise_dots(font, "ij", spec["raise_dots_em"])
    if "quote_gap_em" in spec:
        spread_double_quote(font, spec["quote_gap_em"])
    if "note_scale" in spec:
        scale_note(font, spec["note_scale"])
    if "note_reach_em" in spec:
        extend_note_box(font, spec["note_reach_em"])
    rename(font, spec)
    fix_tables(font)
    add_gasp(font, spec.get("small_ppem", SMALL_PPEM))
    if "strikes" in spec:
        add_bitmap_strikes(font, spec["strikes"])
    font.recalcBBoxes = True
    font["maxp"].recalc(font)
    out = os.path.join(out_dir, spec["file"])
    font.recalcTimestamp = False
    font.save(out, reorderTables=True)
    lic = os.path.join(out_dir, spec["licence"])
    with open(lic, "w", encoding="utf-8", newline="\n") as f:
        f.write(licence_text(spec["package"], spec["credit"], "strikes" in spec))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for spec in FONTS:
        if not os.path.exists(spec["source"]):
            raise SystemExit("missing %s: apt-get install %s" % (spec["source"], spec["package"]))
    for spec in FONTS:
        path = build(spec, args.out)
        font = TTFont(path)
        cmap = font.getBestCmap()
        print("%-28s %6d bytes  %3d characters  family %s" % (
            spec["file"], os.path.getsize(path), len(cmap), font["name"].getDebugName(1)))


if __name__ == "__main__":
    main(sys.argv[1:])
