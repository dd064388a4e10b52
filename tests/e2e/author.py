#!/usr/bin/env -S /usr/bin/python3
"""Writes the playthrough scripts of tests/e2e/ by playing the game: the replay driver runs a
route one day at a time, and the frames the game logs (a day begins, an ending begins, the
credits roll, the tips are saved) place the clicks of the next stretch. The game counts frames,
not time, so the frames found are the same on every run of the same script.

    tests/e2e/author.py BUILD_DIR ROUTE...      (routes: true, nowake, bad)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from positions import ITEMS, hit_rect  # noqa: E402

# Points that hit one item only (at 720 x 576), inside each item's hit rectangle.
CLICK = {1: (620, 440), 2: (406, 430), 3: (520, 400), 4: (200, 393), 5: (318, 350), 6: (378, 510),
         7: (286, 468), 8: (286, 468), 9: (398, 340)}
START = (360, 390)  # the Start entry with and without the Tips entry
EVERY = 4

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
            return f.read()


def frame_of(log, pattern):
    m = re.search(pattern + r" at frame (\d+)", log)
    return int(m.group(1)) if m else None


def clicks(first, last, point, note):
    count = max(1, (last - first) // EVERY)
    return f"{first} repeat {count} {EVERY} click {point[0]} {point[1]}  # {note}"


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


def author(replay, route):
    days, ending = ROUTES[route]
    lines = [f"# The {ending} ending: {', '.join(ITEMS[d][0] if d in ITEMS else 'CD case' for d in days)}.",
             "# Written by tests/e2e/author.py; the frames come from the game's own log.",
             "400 shot title", f"420 click {START[0]} {START[1]}  # Start"]
    begin = 501
    for k, item in enumerate(days):
        # Days already played on the way to another ending are not played again.
        key = ",".join(str(d) for d in days[:k + 1])
        if key in cached_days():
            nxt, chosen = cached_days()[key]
        else:
            trial = lines + [clicks(begin + 10, begin + 4000, CLICK[item], "probe")]
            log = run(replay, trial, begin + 4000)
            nxt = frame_of(log, f"Day {k + 1} \\([^)]*\\) begins") or frame_of(log, r"The [a-z -]+ ending begins")
            if nxt is None:
                raise SystemExit(f"{route}: day {k} did not end (is the {item} reachable?)")
            chosen = frame_of(log, f"Day {k}: the [a-zA-Z ]+ was chosen")
            remember_day(key, nxt, chosen)
        # The train runs on into the next day's date card, where a click chooses nothing, so a day
        # that ends a little later still gets its last clicks.
        lines.append(clicks(begin + 10, nxt + 200, CLICK[item], f"day {k}: {ITEMS.get(item, ('CD case',))[0]}"))
        if chosen:
            lines.append(f"{chosen + 30} shot day{k}-interaction")
        begin = nxt
        print(f"{route}: day {k} ends at frame {nxt}", flush=True)

    safe = (620, 560)  # bottom right: no item, no menu entry
    # After the last day every click comes with an X two frames later: a click during the credits
    # opens the skip question and the X answers no, so the same train serves the monologue, the
    # credits and the closing text even if a stage starts a little earlier or later.
    count = 9000 // EVERY
    ending_train = [clicks(begin + 10, begin + 9000, safe, "through the ending"),
                    f"{begin + 12} repeat {count} {EVERY} key X"]
    log = run(replay, lines + ending_train, begin + 9000)
    saved = frame_of(log, "The tips were saved")
    if saved is None:
        raise SystemExit(f"{route}: the ending did not reach the save")
    count = (saved + 300 - begin) // EVERY
    lines += [f"{begin + 300} shot ending",
              f"{begin + 10} repeat {count} {EVERY} click {safe[0]} {safe[1]}  # through the ending",
              f"{begin + 12} repeat {count} {EVERY} key X  # no to the credits' skip question"]
    credits = frame_of(log, "The credits roll")
    if credits:
        lines += [f"{credits + 300} shot credits"]
    lines += [f"{saved + 500} shot title-after", f"{saved + 520} close"]
    out = os.path.join(HERE, f"{route}.replay")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{route}: wrote {out}, the tips saved at frame {saved}", flush=True)


if __name__ == "__main__":
    replay = os.path.join(sys.argv[1], "lanternfall-replay")
    for r in sys.argv[2:]:
        author(replay, r)
