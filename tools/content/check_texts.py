#!/usr/bin/python3
"""Check the game's texts and fonts: format rules, characters, and fit.

    /usr/bin/python3 tools/content/check_texts.py [--root REPO] [--preview DIR]

Checks, for the files make_texts.py and make_fonts.py write:
  * format: UTF-8 with byte-order mark, CR LF only; line-script files end
    with "tag:fin" and nothing after it and hold it nowhere else; tip texts have no
    terminator; the extra diary files begin with an empty line; diary paragraphs have
    one to three lines, closing-text paragraphs at most three; the tips settings are
    blank, 51, blank, 11; the timing scripts are the ones the frame player expects;
  * StoryText.hpp: array sizes, item line counts, monologue groups;
  * fonts: each declares its family name and has every character the game draws
    with it;
  * fit: every line is measured with the font that draws it, at the sizes the game
    derives from window heights 576 and 384 (the engine asks for a cell height of
    2 x size), against the area it is drawn in by the scenes.
    Widths are measured with PIL and with the fonts' advance widths (each rounded to
    whole pixels), the larger counts. The widest line per file is printed; an overflow fails.
Exit status 0 when everything holds, 1 otherwise.
"""

import argparse
import math
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BOM = "\ufeff"
TERMINATOR = "tag:fin"
BODY, LABEL, DECO = "LesliesHand", "源真ゴシック Normal", "よもぎフォント"
FONT_FILES = {
    BODY: "EngAssets/Font/LesliesHand.ttf",
    LABEL: "EngAssets/Font/GenShinGothic-Normal.ttf",
    DECO: "EngAssets/Font/YomogiFont.ttf",
}
TIP_TITLES = [
    "Imaginary Friend",
    "Male elementary school student falls from public housing balcony",
    "    Hanabira Rin's Anything Hour!",
    "Child Poverty",
    "Some Children Talking",
    "Keepers of the Chill - Guild Chat",
    "Excerpt From a Lyric Sheet",
    "The Knock on Thursday",
    "To Big Brother",
    "A Story about a Mother",
]
ITEM_NAMES = ["", "radio", "diary", "shelf", "garbage bin", "doll", "backpack",
              "closet", "CD case", "mirror"]
ITEM_LINE_COUNTS = [0, 0, 0, 0, 2, 3, 2, 1, 2, 2]
STEMS = ["mon", "tues", "wednes", "thurs", "fri", "satur", "sun"]
YES_NO = "[Z]: Yes\u3000[X]:No"
QUESTIONS = ["Do you want to return to the main menu?", "Do you want to skip the credits?"]

errors = []


def fail(msg):
    errors.append(msg)
    print("FAIL: " + msg)


# ---------------------------------------------------------------------------
# Game algorithms the texts go through.

def weekday_stem(n):
    return "" if n < 0 else STEMS[n % 7]


def wrap_text(text, width):
    """The game's wrapText."""
    if width < 1 or not text:
        return ""
    s, k, out = 0, 1, []
    if len(text) != 1:
        while s + k < len(text):
            window = text[s:s + k]
            if window.endswith("\n"):
                out.append(window)
                s += k
                k = 0
            elif k >= width and window.endswith(" "):
                out.append(text[s:s + k - 1] + "\n")
                s += k
                k = 0
            k += 1
    out.append(text[s:])
    return "".join(out)


def dots(text):
    """The ".." -> ". ." replacement, twice over."""
    for _ in range(2):
        text = text.replace("..", ". .")
    return text


def box_text(text):
    """What TypewriterText.setText stores."""
    return dots(wrap_text(text, 80))


class LineScript:
    """The game's LineScript (capacity 1000)."""

    def __init__(self):
        self.capacity = 1000
        self.lines = [""] * self.capacity
        self.cursor = 0
        self.count = 0

    def load_text(self, text):
        src = text.lstrip(BOM).replace("\r", "").split("\n")
        pos = 0
        while self.count < self.capacity:
            if pos < len(src):
                line = src[pos]
                pos += 1
                # the last piece after the final LF is no line when it is empty
                if pos == len(src) and line == "" and text.endswith("\n"):
                    line = None
            else:
                line = None
            if line is None:
                self.count += 1
                continue
            self.lines[self.count] = line
            if line.startswith(TERMINATOR):
                self.lines[self.count] = ""
                return True
            self.count += 1
        return True

    def next(self, max_lines):
        if max_lines < 1 or self.cursor >= self.capacity:
            return ""
        out, taken = [], 0
        while not (self.lines[self.cursor] == "" or self.cursor == self.count or taken >= max_lines):
            out.append(self.lines[self.cursor])
            self.cursor += 1
            taken += 1
        while self.cursor < self.capacity and self.cursor != self.count and self.lines[self.cursor] == "":
            self.cursor += 1
        return "\n".join(out)

    def all_text(self):
        return "".join(self.lines[i] + "\n" for i in range(self.count))

    def next_page(self, page_count):
        if page_count < 1:
            return ""
        start = self.cursor
        quota = self.count // page_count
        if quota < 1:
            return ""
        out = ""
        while True:
            out += self.next(quota) + "\n"
            if self.cursor >= self.count:
                break
            out += "\n"
            if self.cursor - start >= quota:
                break
        return out

    def copy(self):
        c = LineScript()
        c.lines = list(self.lines)
        c.cursor, c.count = self.cursor, self.count
        return c


# ---------------------------------------------------------------------------
# Fonts and measuring.

class GameFont:
    """A game font at a requested size: cell height 2 x size (as the font service sizes it)."""

    def __init__(self, path, size):
        self.path = path
        self.size = size
        self.tt = TTFont(path)
        os2 = self.tt["OS/2"]
        self.upem = self.tt["head"].unitsPerEm
        self.cell = 2 * size
        self.em = self.cell * self.upem / (os2.usWinAscent + os2.usWinDescent)
        self.cmap = self.tt.getBestCmap()
        self.hmtx = self.tt["hmtx"].metrics
        self.pil = ImageFont.truetype(path, int(round(self.em)))

    def advance(self, ch):
        """The glyph's advance in whole pixels, as a rasteriser reports it."""
        glyph = self.cmap.get(ord(ch))
        if glyph is None:
            return 0
        return int(math.floor(self.hmtx[glyph][0] * self.em / self.upem + 0.5))

    def line_width(self, line, conservative=True):
        """Width of one line: the sum of the whole-pixel advances; when conservative,
        the larger of that and PIL's measure of the line at the nearest whole size."""
        adv = sum(self.advance(ch) for ch in line)
        if not conservative:
            return adv
        return max(adv, int(math.ceil(self.pil.getlength(line))))

    def width(self, text, conservative=True):
        return max((self.line_width(l, conservative) for l in text.split("\n")), default=0)

    def height(self, text, spacing=1.0):
        return (text.count("\n") + 1) * int(self.cell * spacing)


def family_names(tt):
    names = set()
    for rec in tt["name"].names:
        if rec.nameID in (1, 16):
            try:
                names.add(rec.toUnicode())
            except Exception:
                pass
    return names


# ---------------------------------------------------------------------------

def read(root, rel):
    with open(os.path.join(root, "assets", rel), "rb") as f:
        return f.read()


def check_encoding(rel, data):
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("%s: no UTF-8 byte-order mark" % rel)
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        fail("%s: not UTF-8 (%s)" % (rel, e))
        return ""
    body = text[1:] if text.startswith(BOM) else text
    if re.search(r"\r(?!\n)", body) or re.search(r"(?<!\r)\n", body):
        fail("%s: line ends other than CR LF" % rel)
    for ch in body:
        if ord(ch) < 32 and ch not in "\r\n":
            fail("%s: control character U+%04X" % (rel, ord(ch)))
            break
    if "\t" in body:
        fail("%s: tab" % rel)
    return body


def check_line_script(rel, data):
    body = check_encoding(rel, data)
    if not body.endswith("\r\n" + TERMINATOR) and body != TERMINATOR:
        fail("%s: does not end with a line \"tag:fin\" without line end" % rel)
    lines = body.split("\r\n")
    for i, line in enumerate(lines[:-1]):
        if line.startswith(TERMINATOR):
            fail("%s: terminator before the end (line %d)" % (rel, i + 1))
    script = LineScript()
    script.load_text(body)
    if script.count >= script.capacity:
        fail("%s: the script fills all 1000 slots" % rel)
    return lines[:-1], script


def paragraphs(lines):
    paras, cur = [], []
    for line in lines:
        if line == "":
            if cur:
                paras.append(cur)
            cur = []
        else:
            cur.append(line)
    if cur:
        paras.append(cur)
    return paras


def parse_header(path):
    with open(path, encoding="utf-8") as f:
        src = f.read()
    arrays = {}
    for m in re.finditer(r"inline constexpr const char16_t\* (\w+)\[[^\]]*\] = \{(.*?)\n\};", src, re.S):
        # Adjacent literals are one entry (C++ joins them; clang-format splits long texts so).
        lit = r'u"(?:[^"\\]|\\.)*"'
        entries = re.findall(lit + r"(?:\s*" + lit + ")*", m.group(2))
        arrays[m.group(1)] = ["".join(decode_cpp(part) for part in re.findall(r'u"((?:[^"\\]|\\.)*)"', e))
                              for e in entries]
    ints = {}
    for m in re.finditer(r"inline constexpr int (\w+)\[\w*\] = \{([^}]*)\};", src):
        ints[m.group(1)] = [int(x) for x in m.group(2).split(",")]
    return arrays, ints


def decode_cpp(lit):
    out, i = [], 0
    while i < len(lit):
        c = lit[i]
        if c == "\\":
            n = lit[i + 1]
            if n == "n":
                out.append("\n"); i += 2
            elif n in "\\\"'":
                out.append(n); i += 2
            elif n == "u":
                out.append(chr(int(lit[i + 2:i + 6], 16))); i += 6
            elif n == "U":
                out.append(chr(int(lit[i + 2:i + 10], 16))); i += 10
            else:
                raise ValueError("escape \\" + n)
        else:
            out.append(c); i += 1
    return "".join(out)


class Layout:
    """Window geometry of the scenes for a window height of 576 or 384."""

    def __init__(self, scale):
        self.s = scale
        self.W, self.H = 240 * scale, 192 * scale
        self.cx, self.cy = self.W // 2, self.H // 2
        cx, cy = self.cx, self.cy
        self.A0 = (int(0.146 * cx), int(0.24 * cy), int(1.71 * cx), int(0.318 * cy))
        self.A1 = (self.A0[0] + 7, self.A0[1] + 7, self.A0[2] - 14, self.A0[3] - 14)
        L0 = (int(0.068 * cx), int(0.07 * cy), int(1.864 * cx), int(1.393 * cy))
        self.L1 = (L0[0] + 7, L0[1] + 7, L0[2] - 14, L0[3] - 14)
        L1 = self.L1
        self.rows = []
        for i in range(10):
            r = (L1[0], L1[1] + (i * L1[3]) // 10, L1[2], L1[3] // 10)
            self.rows.append((r[0] + 6, r[1] + 6, r[2] - 12, r[3] - 12))
        M0 = (int(0.146 * cx), int(1.52 * cy), int(1.71 * cx), int(0.318 * cy))
        self.M1 = (M0[0] + 7, M0[1] + 7, M0[2] - 14, M0[3] - 14)
        self.track_x = int(0.92 * self.W)
        H = self.H
        self.body = int(9.5 * H / 480.0)
        self.deco = int(8.5 * H / 480.0)
        self.label = (H * 10) // 480
        self.menu = (H * 12) // 480
        self.question = (H * 13) // 480


class Report:
    def __init__(self):
        self.rows = []

    def add(self, what, scale, width, limit, line):
        self.rows.append((what, scale, width, limit, line))
        if width > limit:
            fail("%s at %dx%d: line %d px wide, room for %d: %r" % (
                what, 240 * scale, 192 * scale, width, limit, line))


def widest(font, text):
    best, best_line = -1, ""
    for line in text.split("\n"):
        w = font.line_width(line)
        if w > best:
            best, best_line = w, line
    return best, best_line


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--preview", help="write preview pictures of the tips and boxes here")
    args = parser.parse_args(argv)
    root = args.root
    assets = os.path.join(root, "assets")

    # ---- format ---------------------------------------------------------
    config_lines, config = check_line_script("EngAssets/Tips/config.txt", read(root, "EngAssets/Tips/config.txt"))
    if config_lines != ["blank", "51", "blank", "11"]:
        fail("Tips/config.txt: lines are %r, want blank, 51, blank, 11" % config_lines)
    tip_size_value = int(config_lines[3]) if len(config_lines) == 4 else 11

    diaries = {}
    for d in range(7):
        rel = "EngAssets/Diary/%d.txt" % d
        lines, script = check_line_script(rel, read(root, rel))
        if lines and lines[0] == "":
            fail("%s: begins with an empty line" % rel)
        for p in paragraphs(lines):
            if not 1 <= len(p) <= 3:
                fail("%s: paragraph of %d lines: %r" % (rel, len(p), p[0]))
        diaries[d] = (lines, script)
    extras = {}
    extra_lines = {}
    for name in ("brokenRadio1to4", "movedShelf"):
        rel = "EngAssets/Diary/%s.txt" % name
        lines, script = check_line_script(rel, read(root, rel))
        if not lines or lines[0] != "":
            fail("%s: does not begin with an empty line" % rel)
        for p in paragraphs(lines):
            if not 1 <= len(p) <= 3:
                fail("%s: paragraph of %d lines" % (rel, len(p)))
        extras[name] = body_of(read(root, rel))
        extra_lines[name] = lines

    rel = "EngAssets/trueend/ending.txt"
    ending_lines, ending = check_line_script(rel, read(root, rel))
    for p in paragraphs(ending_lines):
        if len(p) > 3:
            fail("%s: paragraph of %d lines" % (rel, len(p)))

    check_delays(root)

    tips = {}
    for i in range(10):
        rel = "EngAssets/Tips/%d.txt" % i
        body = check_encoding(rel, read(root, rel))
        if TERMINATOR in body:
            fail("%s: a tip text has no terminator" % rel)
        if not body.strip():
            fail("%s: empty" % rel)
        tips[i] = body.replace("\r", "")  # TextReader drops every CR

    # ---- narrative lines of the scenes ------------------------------------
    header = os.path.join(root, "game", "scenes", "StoryText.hpp")
    arrays, ints = parse_header(header)
    items = arrays.get("kItemDescriptions", [])
    neighbour = arrays.get("kNeighbourLines", [])
    monologue = arrays.get("kMonologue", [])
    if len(items) != 10:
        fail("StoryText.hpp: kItemDescriptions has %d entries, want 10" % len(items))
    else:
        for i, text in enumerate(items):
            n = 0 if text == "" else text.count("\n") + 1
            if n != ITEM_LINE_COUNTS[i]:
                fail("StoryText.hpp: item %d has %d lines, want %d" % (i, n, ITEM_LINE_COUNTS[i]))
    if arrays.get("kItemNames") != ITEM_NAMES:
        fail("StoryText.hpp: kItemNames differ from the room's item labels")
    if len(neighbour) != 4 or (neighbour and neighbour[0] != "......*grind*......*squeeze*......"):
        fail("StoryText.hpp: kNeighbourLines must be 4 lines, the first fixed by the night scene")
    elif neighbour[2] != neighbour[3] or neighbour[2] != "." * 54 + "\n" + "." * 54:
        fail("StoryText.hpp: kNeighbourLines[2] and [3] must be two lines of 54 dots each")
    if len(monologue) != 13:
        fail("StoryText.hpp: kMonologue has %d lines, want 13" % len(monologue))
    if ints.get("kMonologueGroups") != [1, 10, 2]:
        fail("StoryText.hpp: kMonologueGroups must be 1, 10, 2")

    # ---- fonts: names and characters ---------------------------------------
    fonts_tt = {}
    for family, rel in FONT_FILES.items():
        path = os.path.join(assets, rel)
        tt = TTFont(path)
        fonts_tt[family] = tt
        if family not in family_names(tt):
            fail("%s does not declare the family name %s" % (rel, family))
        if "glyf" not in tt:
            fail("%s has no TrueType outlines" % rel)

    dates = []
    for d in range(7):
        dates.append(weekday_stem(d + 7) + "day, december " + str(d + 25))
        dates.append(weekday_stem(d + 6) + "day, december " + str(d + 24))
    body_texts = {
        "diary": "\n".join("\n".join(l) for l, _ in diaries.values()) + "\n" + "\n".join("\n".join(l) for l in extra_lines.values()),
        "ending": "\n".join(ending_lines),
        "tips": "\n".join(tips.values()),
        "items": "\n".join(items),
        "neighbour": "\n".join(neighbour),
        "monologue": "\n".join(monologue),
        "scene strings": "\n".join(
            ["should I choose the " + n + "?" for n in ITEM_NAMES[1:]]
            + ["what should I do today?", "You never woke up again.", "Please choose a Tip to display.",
               "Start", "Tips", "Quit", "was unlocked.", "Tip ", "Locked", "0123456789"]
            + TIP_TITLES + dates),
    }
    label_texts = "\n".join(dates + ["LOG", YES_NO] + QUESTIONS)
    deco_texts = "Presented by Tidewell\n\u266a\n  \u266a"
    for family, texts in ((BODY, body_texts), (LABEL, {"labels": label_texts}), (DECO, {"decoration": deco_texts})):
        cmap = fonts_tt[family].getBestCmap()
        for what, text in texts.items():
            missing = sorted({c for c in text if c != "\n" and ord(c) not in cmap})
            if missing:
                fail("%s lacks %s used by %s" % (family, " ".join("U+%04X" % ord(c) for c in missing), what))
        ascii_missing = [chr(c) for c in range(0x20, 0x7F) if c not in cmap]
        if ascii_missing:
            fail("%s lacks ASCII %r" % (family, "".join(ascii_missing)))

    # ---- fit -----------------------------------------------------------------
    report = Report()
    summary = []
    for scale in (3, 2):
        L = Layout(scale)
        body = GameFont(os.path.join(assets, FONT_FILES[BODY]), L.body)
        label = GameFont(os.path.join(assets, FONT_FILES[LABEL]), L.label)
        question = GameFont(os.path.join(assets, FONT_FILES[LABEL]), L.question)
        deco = GameFont(os.path.join(assets, FONT_FILES[DECO]), L.deco)
        menu = GameFont(os.path.join(assets, FONT_FILES[BODY]), L.menu)
        tipfont = GameFont(os.path.join(assets, FONT_FILES[BODY]), tip_size_value * L.H // 480)
        box_w = L.A1[2]
        # centred on cx: the text must stay inside A1 on both sides
        box_room = 2 * min(L.cx - L.A1[0], L.A1[0] + L.A1[2] - L.cx)
        box_room = min(box_room, box_w)

        def fit(what, text, room, font=body, lines_max=3):
            w, line = widest(font, text)
            report.add(what, scale, w, room, line)
            n = text.count("\n") + 1
            if lines_max and n > lines_max:
                fail("%s at %dx%d: %d lines in a box of %d" % (what, L.W, L.H, n, lines_max))
            return w, line

        # Room text box: diary paragraphs as next(3) hands them out, extras appended.
        for d in range(7):
            variants = [("", diaries[d][1])]
            if 1 <= d <= 4:
                for name in ("brokenRadio1to4", "movedShelf"):
                    s = LineScript()
                    s.load_text(body_of(read(root, "EngAssets/Diary/%d.txt" % d)))
                    s.load_text(extras[name])
                    variants.append(("+" + name, s))
            best = (-1, "")
            for tag, script in variants:
                s = script.copy()
                s.cursor = 0
                while s.cursor < s.count:
                    para = s.next(3)
                    if para:
                        w, line = fit("Diary/%d.txt%s" % (d, tag), box_text(para), box_room)
                        best = max(best, (w, line))
                check_diary_log(L, body, s, dates[2 * d + 1], "Diary/%d.txt%s" % (d, tag), report)
            summary.append(("Diary/%d.txt" % d, scale, best, box_room))
        s = ending.copy()
        s.cursor = 0
        best = (-1, "")
        # Closing text: top-left at (cx / 6, ...), must stay left of the box's right edge.
        room = L.A0[0] + L.A0[2] - L.cx // 6
        while s.cursor < s.count:
            para = s.next(3)
            if para:
                best = max(best, fit("trueend/ending.txt", box_text(para), room))
        summary.append(("trueend/ending.txt", scale, best, room))
        # Item descriptions and the other room-box texts.
        best = (-1, "")
        for i, text in enumerate(items):
            if text:
                best = max(best, fit("item %d %s" % (i, ITEM_NAMES[i]), box_text(text), box_room))
        summary.append(("StoryText items", scale, best, box_room))
        best = (-1, "")
        for i, text in enumerate(neighbour):
            best = max(best, fit("neighbour line %d" % i, box_text(text), box_room))
        summary.append(("StoryText neighbour", scale, best, box_room))
        room = L.A0[0] + L.A0[2] - L.cx // 7
        best = (-1, "")
        for i, text in enumerate(monologue):
            best = max(best, fit("monologue %d" % i, box_text(text), room))
        summary.append(("StoryText monologue", scale, best, room))
        best = (-1, "")
        for n in ITEM_NAMES[1:]:
            best = max(best, fit("prompt", box_text("should I choose the " + n + "?"), box_room))
        for t in ["what should I do today?"] + dates:
            best = max(best, fit("room box", box_text(t), box_room))
        fit("no-wake ending", box_text("You never woke up again."), L.W)
        summary.append(("scene strings", scale, best, box_room))
        # Tips browser: list rows, message panel, unlock notice, tip texts.
        row = L.rows[0]
        best = (-1, "")
        for i, title in enumerate(TIP_TITLES):
            best = max(best, fit("tip row %d" % i, "%d %s" % (i, title), row[2] - 2))
            fit("unlock notice %d" % i, box_text("Tip \n" + title + "\nwas unlocked."), L.W)
        summary.append(("tip list rows", scale, best, row[2] - 2))
        fit("tips message", box_text("Please choose a Tip to display."), L.M1[2] - L.W // 80)
        sample = "123  EeAaTtiosnr"
        cpl = (L.W * 12) // max(1, tipfont.line_width(sample, conservative=False))
        x0 = row[0] + 2
        room = L.track_x - x0
        for i in range(10):
            text = tips[i]
            if i == 2:
                text = "   " + text
            wrapped = dots(wrap_text(text, cpl))
            w, line = widest(tipfont, wrapped)
            report.add("Tips/%d.txt" % i, scale, w, room, line)
            height = tipfont.height(wrapped, 1.3)
            scrolls = height > 0.85 * L.H
            summary.append(("Tips/%d.txt (%d lines, %s)" % (
                i, wrapped.count("\n") + 1, "scrolls" if scrolls else "no scroll"), scale, (w, line), room))
            if args.preview:
                preview_tip(args.preview, i, scale, L, tipfont, deco, wrapped, x0)
        # Labels, question, title.
        for t in dates:
            fit("date label", t, L.W // 2, font=label)
        fit("LOG", "LOG", L.W // 6, font=label)
        for t in QUESTIONS + [YES_NO]:
            fit("question", t, L.W, font=question)
        fit("Presented by", "Presented by Tidewell", 2 * (L.W - int(1.7 * L.cx)), font=deco)
        for t in ("Start", "Tips", "Quit"):
            fit("menu", t, int(0.4 * L.cx), font=menu)
        if args.preview:
            preview_boxes(args.preview, scale, L, body, diaries, items, monologue, neighbour)

    # ---- output ----------------------------------------------------------
    print("%-44s %9s  %5s %5s  %s" % ("text", "window", "width", "room", "widest line"))
    for what, scale, (w, line), room in summary:
        print("%-44s %4dx%-4d  %5d %5d  %s" % (what, 240 * scale, 192 * scale, w, room,
                                               line if len(line) <= 60 else line[:57] + "..."))
    scroll = [i for i in range(10) if tip_scrolls(root, i, tips, tip_size_value, 3)]
    if not scroll or len(scroll) == 10:
        fail("tips: some must scroll and some must not (scrolling at 720x576: %s)" % scroll)
    print("tips that scroll at 720x576: %s" % scroll)
    if errors:
        print("%d passed, %d failed" % (0, len(errors)))
        return 1
    print("check_texts: all texts fit, formats hold, fonts cover every character")
    return 0


def body_of(data):
    return data.decode("utf-8")


def tip_scrolls(root, i, tips, v, scale):
    L = Layout(scale)
    font = GameFont(os.path.join(root, "assets", FONT_FILES[BODY]), v * L.H // 480)
    cpl = (L.W * 12) // max(1, font.line_width("123  EeAaTtiosnr", conservative=False))
    text = ("   " if i == 2 else "") + tips[i]
    wrapped = dots(wrap_text(text, cpl))
    return font.height(wrapped, 1.3) > 0.85 * L.H


def check_diary_log(L, font, script, heading, what, report):
    """The diary log's pages must fit the window."""
    n = script.all_text().count("\n")
    pages = (n + 1) // 16 + 1
    copy = script.copy()
    copy.cursor = 0
    texts = []
    for i in range(pages):
        page = (heading + "\n" if i == 0 else "") + copy.next_page(pages)
        texts.append(dots(page))
        if copy.cursor >= copy.count:
            break
    for i, page in enumerate(texts):
        w, line = widest(font, page)
        report.add(what + " log page %d" % i, L.s, w, L.W - 2 * 8, line)
        h = font.height(page, 1.0)
        if h > L.H:
            fail("%s log page %d at %dx%d: %d px high" % (what, i, L.W, L.H, h))


def check_delays(root):
    rel = "EngAssets/badend/delay.txt"
    lines, _ = check_line_script(rel, read(root, rel))
    names = []
    for line in lines:
        m = re.fullmatch(r"(\d\d) ([1-9]\d*)", line)
        if not m:
            fail("%s: %r is not a timed entry" % (rel, line))
            continue
        names.append(int(m.group(1)))
        if not 10 <= int(m.group(2)) <= 200:
            fail("%s: delay %s outside 10 to 200" % (rel, m.group(2)))
    if names != list(range(1, 29)):
        fail("%s: want 28 timed entries 01 to 28" % rel)
    rel = "EngAssets/trueend/delay.txt"
    lines, _ = check_line_script(rel, read(root, rel))
    frames, stops = [], []
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.fullmatch(r"(\d\d) (stop|[1-9]\d*)", line)
        if m:
            frames.append(int(m.group(1)))
            if m.group(2) == "stop":
                stops.append(int(m.group(1)))
        elif not (line == "blank" or re.fullmatch(r" +[1-9]\d*", line)):
            fail("%s: bad entry %r" % (rel, line))
        i += 1
    if frames != list(range(1, 61)):
        fail("%s: want frames 01 to 60" % rel)
    if stops != [23, 52, 55]:
        fail("%s: want stop entries at 23, 52 and 55, got %s" % (rel, stops))
    def after(name):
        k = lines.index(name)
        return lines[k + 1:k + 10]
    if after("23 stop")[0].startswith(" "):
        fail("%s: 23 stop has no held time" % rel)
    if after("52 stop")[:8] != ["   100"] + ["blank"] * 6 + ["   100"]:
        fail("%s: 52 stop must be followed by a held 100, six blank and a hold of 100" % rel)
    if after("55 stop")[:4] != ["   200", "blank", "blank", "   100"]:
        fail("%s: 55 stop must be followed by a held 200, two blank and a hold of 100" % rel)


def preview_tip(out_dir, i, scale, L, font, deco, wrapped, x0):
    os.makedirs(out_dir, exist_ok=True)
    spacing = int(font.cell * 1.3)
    n = wrapped.count("\n") + 1
    img = Image.new("RGB", (L.W, max(L.H, 60 + n * spacing)), (10, 25, 44))
    d = ImageDraw.Draw(img)
    y0 = int(1.45 * (L.rows[0][1] + 2))
    for k, line in enumerate(wrapped.split("\n")):
        d.text((x0, y0 + k * spacing), line, font=font.pil, fill=(237, 226, 209))
    if i == 2:
        d.text((x0, y0), "\u266a", font=ImageFont.truetype(font.path.replace("LesliesHand", "YomogiFont"), int(math.ceil(font.em))), fill=(237, 226, 209))
    d.line([(L.track_x, 0), (L.track_x, img.height)], fill=(84, 166, 185))
    d.line([(0, y0 + int(0.85 * L.H)), (L.W, y0 + int(0.85 * L.H))], fill=(133, 120, 141))
    img.save(os.path.join(out_dir, "tip%d_%d.png" % (i, L.H)))


def preview_boxes(out_dir, scale, L, font, diaries, items, monologue, neighbour):
    os.makedirs(out_dir, exist_ok=True)
    texts = []
    for d in range(7):
        s = diaries[d][1].copy()
        s.cursor = 0
        while s.cursor < s.count:
            p = s.next(3)
            if p:
                texts.append(box_text(p))
    texts += [box_text(t) for t in items if t] + [box_text(t) for t in monologue] + [box_text(neighbour[0])]
    spacing = int(font.cell * 1.3)
    per = 3 * spacing + 12
    img = Image.new("RGB", (L.W, per * len(texts) + 10), (10, 25, 44))
    d = ImageDraw.Draw(img)
    for k, t in enumerate(texts):
        y = 5 + k * per
        d.rectangle([L.A1[0], y, L.A1[0] + L.A1[2], y + per - 6], outline=(60, 80, 100))
        w = font.width(t)
        for j, line in enumerate(t.split("\n")):
            d.text((L.cx - w // 2, y + 3 + j * spacing), line, font=font.pil, fill=(237, 226, 209))
    img.save(os.path.join(out_dir, "boxes_%d.png" % L.H))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
