#!/usr/bin/env -S /usr/bin/python3
"""Writes the playthrough scripts of tests/e2e/ by playing the game: the replay driver runs a
route one day at a time, and the frames the game logs (a day begins, an ending begins, the
credits roll, the tips are saved) place the clicks of the next stretch. The game counts frames,
not time, so the frames found are the same on every run of the same script.

    tests/e2e/author.py BUILD_DIR ROUTE...      (routes: true, nowake, bad, extras;
                                                 ROUTE:small plays it at 480 x 384)

Each script also takes pictures at the moments the game logs: every day's date card, three
moments of every interaction and its text, the neighbour's night, the ending, the mother's voice,
the fade-out, the credits, the closing text and the title afterwards.
"""
import html
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from positions import ITEMS, hit_rect  # noqa: E402

# Points that hit one item only, inside each item's hit rectangle, at both window sizes.
CLICK = {3: {1: (620, 440), 2: (406, 430), 3: (520, 400), 4: (200, 393), 5: (318, 350), 6: (378, 510),
             7: (286, 468), 8: (286, 468), 9: (398, 340)},
         2: {1: (413, 293), 2: (271, 287), 3: (347, 267), 4: (133, 262), 5: (212, 233), 6: (252, 340),
             7: (191, 312), 8: (191, 312), 9: (265, 227)}}
START = {3: (360, 390), 2: (240, 264)}  # the Start entry with and without the Tips entry
SAFE = {3: (620, 560), 2: (413, 373)}  # bottom right: no item, no menu entry
EVERY = 4
READING = 150  # frames between clicks through the true ending: the longest line types out in 140


def check_click_points():
    """Every click point lies in its own item's rectangle and in no other's."""
    for s, points in CLICK.items():
        rects = {i: hit_rect(x, y, fw, z(s), s) for i, (_, x, y, fw, z) in ITEMS.items()}
        for item, (px, py) in points.items():
            own = 7 if item == 8 else item  # the CD case stands where the closet is
            for other, (left, top, w, h) in rects.items():
                inside = left <= px < left + w and top <= py < top + h
                if inside != (other == own):
                    raise SystemExit(f"click point {px},{py} for item {item} at scale {s}: "
                                     f"{'outside its own' if other == own else 'inside item ' + str(other)}")


ROUTES = {
    # shelf on day 4, radio on day 5: the true ending
    "true": ([4, 5, 6, 7, 3, 1, 2], "true"),
    # no shelf on day 4: the neighbour comes, the no-wake ending
    "nowake": ([1, 5, 6, 7, 4], "no-wake"),
    # shelf on day 4 but no radio on day 5: the animated bad ending
    "bad": ([4, 5, 6, 7, 3, 9], "animated bad"),
    # the shelf moved on day 0 (its paragraph in day 1's diary), the CD case the closet revealed,
    # the radio on day 3 (its paragraph on day 4), so no shelf on day 4: the no-wake ending
    "extras": ([3, 7, 8, 1, 4], "no-wake"),
}


def run(replay, script_lines, max_frames):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "script.txt")
        with open(path, "w") as f:
            f.write("\n".join(script_lines) + "\n")
        work = os.path.join(tmp, "work")
        subprocess.run([replay, "--fast", "--seed", "1", "--workdir", work, "--out", tmp,
                        "--max-frames", str(max_frames), path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        with open(os.path.join(work, "lanternfall-replay_log.html"), encoding="utf-8") as f:
            return html.unescape(f.read())


def frame_of(log, pattern):
    m = re.search(pattern + r" at frame (\d+)", log)
    return int(m.group(1)) if m else None


def clicks(first, last, point, note):
    count = max(1, (last - first) // EVERY)
    return f"{first} repeat {count} {EVERY} click {point[0]} {point[1]}  # {note}"


def ending_train(begin, count, every, point):
    """Clicks through an ending from its first frame, each with an X two frames later."""
    return [f"{begin + 10} repeat {count} {every} click {point[0]} {point[1]}  # through the ending",
            f"{begin + 12} repeat {count} {every} key X  # no to the credits' skip question"]


CACHE = os.path.join(tempfile.gettempdir(), "lanternfall-e2e-days.json")


def cached_days():
    try:
        with open(CACHE) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def remember_day(key, nxt, chosen):
    days = cached_days()
    days[key] = [nxt, chosen]
    with open(CACHE, "w") as f:
        json.dump(days, f)


def pictures(log):
    """Picture lines for the moments the game logged."""
    shots = []
    for m in re.finditer(r"Day (\d) \([^)]*\) begins at frame (\d+)", log):
        shots.append((int(m.group(2)) + 100, f"day{m.group(1)}-date"))
    for m in re.finditer(r"Day (\d): the ([a-zA-Z ]+) was chosen at frame (\d+)", log):
        name = m.group(2).replace(" ", "-")
        for k, later in enumerate((150, 300, 450)):
            shots.append((int(m.group(3)) + later, f"day{m.group(1)}-{name}-{k + 1}"))
    # The thing's own text, whole: the next press (within EVERY frames) completes it and the one
    # after clears it, so the frame EVERY after it is shown always has it whole.
    for m in re.finditer(r"Day (\d): the ([a-zA-Z ]+)'s text is shown at frame (\d+)", log):
        shots.append((int(m.group(3)) + EVERY + 1, f"day{m.group(1)}-{m.group(2).replace(' ', '-')}-text"))
    # The last day offers the diary alone while the child stands in front of it: the frame
    # before the choice opens and one with the diary selected (the pointer is already on it).
    opened = frame_of(log, r"Day 6: the choice opens")
    if opened is not None:
        shots += [(opened - 2, "day6-before-choice"), (opened + 2, "day6-choosing")]
    moments = [(r"The neighbour's night begins", [(300, "night-1"), (650, "night-2"), (900, "night-3")]),
               (r"The [a-z -]+ ending begins", [(300, "ending-1"), (900, "ending-2"), (1500, "ending-3")]),
               (r"The fade-out begins", [(150, "fade-out")]),
               (r"The credits roll", [(300, "credits-1"), (1500, "credits-2"), (2700, "credits-3")])]
    for pattern, marks in moments:
        frame = frame_of(log, pattern)
        if frame is not None:
            shots += [(frame + later, name) for later, name in marks]
    return [f"{frame} shot {name}" for frame, name in sorted(shots)]


def author(replay, route):
    name, _, size = route.partition(":")
    s = 2 if size == "small" else 3
    days, ending = ROUTES[name]
    title = ["400 shot title", f"420 click {START[s][0]} {START[s][1]}  # Start"]
    begin = 501
    if s == 2:
        title = ["400 shot title", "420 key F4", "600 shot title-small",
                 f"620 click {START[s][0]} {START[s][1]}  # Start"]
        begin = 701
    size_note = " at 480 x 384" if s == 2 else ""
    lines = [f"# The {ending} ending{size_note}: "
             f"{', '.join(ITEMS[d][0] if d in ITEMS else 'CD case' for d in days)}.",
             "# Written by tests/e2e/author.py; the frames come from the game's own log."] + title
    for k, item in enumerate(days):
        # Days already played on the way to another ending are not played again.
        key = f"{s}:" + ",".join(str(d) for d in days[:k + 1])
        if key in cached_days():
            nxt, chosen = cached_days()[key]
        else:
            trial = lines + [clicks(begin + 10, begin + 4000, CLICK[s][item], "probe")]
            log = run(replay, trial, begin + 4000)
            nxt = frame_of(log, f"Day {k + 1} \\([^)]*\\) begins") or frame_of(log, r"The [a-z -]+ ending begins")
            if nxt is None:
                raise SystemExit(f"{route}: day {k} did not end (is the {item} reachable?)")
            chosen = frame_of(log, f"Day {k}: the [a-zA-Z ]+ was chosen")
            remember_day(key, nxt, chosen)
        # The train runs on into the next day's date card, where a click chooses nothing, so a day
        # that ends a little later still gets its last clicks.
        lines.append(clicks(begin + 10, nxt + 200, CLICK[s][item], f"day {k}: {ITEMS.get(item, ('CD case',))[0]}"))
        begin = nxt
        print(f"{route}: day {k} ends at frame {nxt}", flush=True)

    safe = SAFE[s]
    # After the last day every click comes with an X two frames later: a click during the credits
    # opens the skip question and the X answers no, so the same train serves the monologue, the
    # credits and the closing text even if a stage starts a little earlier or later. The true
    # ending is clicked slowly, so that each line of the mother's voice and each paragraph of the
    # closing text stands whole on the screen before the click that moves on, and is pictured.
    every = READING if ending == "true" else EVERY
    count = 15000 // every
    log = run(replay, lines + ending_train(begin, count, every, safe), begin + 15000)
    saved = frame_of(log, "The tips were saved")
    if saved is None:
        raise SystemExit(f"{route}: the ending did not reach the save")
    count = (saved + 300 - begin) // every
    lines += ending_train(begin, count, every, safe)
    shots = pictures(log)
    if every == READING:
        voice = frame_of(log, r"The mother's voice, part 1 of 3, begins")
        fade = frame_of(log, "The fade-out begins")
        closing = frame_of(log, "The closing text begins")
        for k in range(count):
            before_click = begin + 10 + every * k - 6
            if voice and fade and voice < before_click < fade:
                shots.append(f"{before_click} shot voice-{k:03d}")
            if closing and closing < before_click < saved:
                shots.append(f"{before_click} shot closing-text-{k:03d}")
    lines += shots
    lines += [f"{saved + 500} shot title-after", f"{saved + 520} close"]
    out = os.path.join(HERE, f"{name}{'_small' if s == 2 else ''}.replay")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{route}: wrote {out}, the tips saved at frame {saved}", flush=True)


if __name__ == "__main__":
    check_click_points()
    replay = os.path.join(sys.argv[1], "lanternfall-replay")
    for r in sys.argv[2:]:
        author(replay, r)
