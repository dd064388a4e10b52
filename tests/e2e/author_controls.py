#!/usr/bin/env -S /usr/bin/python3
"""Writes the playthrough scripts of tests/e2e/ that play without the mouse, by playing the game
as author.py does: the keyboard (Enter, the arrows, X) or the controller (A, the D-pad, B) only.

    tests/e2e/author_controls.py BUILD_DIR ROUTE:DEVICE...   (ROUTE: true, bad; DEVICE: keys, pad)

Each day the press train (every 4 frames, what a click does) runs until the game logs that the
day's choice opens; then the moves go round the room to the day's item (the shorter way round),
the choose press picks it, and the train goes on, in the same phase, into the next day. The
choice is pictured with the selection showing, and the title with its Start entry selected, as the menu opens.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from author import EVERY, READING, ROUTES, frame_of, pictures, run  # noqa: E402

# The order the moves go round the room ("calendar" is always offered during the choice).
ROUND = [4, 5, 9, 3, "calendar", 1, 2, 6, 7, 8]
NAMES = {1: "radio", 2: "diary", 3: "shelf", 4: "garbage bin", 5: "doll", 6: "backpack", 7: "closet",
         8: "CD case", 9: "mirror"}
DEVICES = {
    "keys": {"next": "key ENTER", "prev": "key LEFT", "move": "key RIGHT", "no": "key X"},
    "pad": {"next": "button A", "prev": "button DPAD_LEFT", "move": "button DPAD_RIGHT",
            "no": "button B"},
}


def offered_by_day(days):
    """The items offered on each day of a route (the room's remaining items, in no order)."""
    remaining = {1, 3, 4, 5, 6, 7}
    out = []
    for d, item in enumerate(days):
        if d == 6:
            remaining = {2}
        out.append(set(remaining))
        remaining.discard(item)
        if item == 7:
            remaining.add(8)
        if item == 4:
            remaining.add(9)
    return out


def moves_to(item, offered):
    """The presses from no selection to the item: (command key, count), the shorter way round."""
    ring = [x for x in ROUND if x == "calendar" or x in offered]
    i = ring.index(item)
    forward, backward = i + 1, len(ring) - i
    return ("move", forward) if forward <= backward else ("prev", backward)


def train(first, last, press, note):
    count = max(1, (last - first) // EVERY + 1)
    return f"{first} repeat {count} {EVERY} {press}  # {note}"


def author(replay, spec):
    route, _, device = spec.partition(":")
    keys = DEVICES[device]
    days, ending = ROUTES[route]
    by = "the keyboard" if device == "keys" else "the controller's buttons"
    lines = [f"# The {ending} ending with {by} only: "
             f"{', '.join(NAMES[d] for d in days)}.",
             "# Written by tests/e2e/author_controls.py; the frames come from the game's own log.",
             "400 shot title", "402 shot title-selected",
             f"420 {keys['next']}  # Start"]
    start = 511  # the first press of the train, where the mouse script starts it too
    offered = offered_by_day(days)
    for k, item in enumerate(days):
        log = run(replay, lines + [train(start, start + 6000, keys["next"], "probe")], start + 6000)
        opens = frame_of(log, f"Day {k}: the choice opens")
        if opens is None:
            raise SystemExit(f"{spec}: the choice of day {k} did not open")
        # The last press of the train comes before the choice opens.
        last = start + ((opens - start) // EVERY) * EVERY
        lines.append(train(start, last, keys["next"], f"day {k}"))
        which, count = moves_to(item, offered[k])
        frame = opens + 1
        lines.append(f"{frame} repeat {count} 2 {keys[which]}  # round the room to the {NAMES[item]}")
        frame += 2 * count
        # The prompt a move sets is drawn in the next frame, which the next update presents.
        lines.append(f"{frame} shot day{k}-choice")
        lines.append(f"{frame} {keys['next']}  # choose the {NAMES[item]}")
        start = frame + EVERY
        print(f"{spec}: day {k}, the choice opens at {opens}, the {NAMES[item]} is chosen at {frame}", flush=True)

    log = run(replay, lines + [train(start, start + 6000, keys["next"], "probe")], start + 6000)
    begins = frame_of(log, r"The [a-z -]+ ending begins")
    if begins is None:
        raise SystemExit(f"{spec}: the ending did not begin")
    lines.append(train(start, begins + 200, keys["next"], "the last day"))
    every = READING if ending == "true" else EVERY
    count = 15000 // every
    ending_train = [f"{begins + 10} repeat {{}} {every} {keys['next']}  # through the ending",
                    f"{begins + 12} repeat {{}} {every} {keys['no']}  # no to the credits' skip question"]
    log = run(replay, lines + [t.format(count) for t in ending_train], begins + 15000)
    saved = frame_of(log, "The tips were saved")
    if saved is None:
        raise SystemExit(f"{spec}: the ending did not reach the save")
    # The presses stop at the save: on the title afterwards they would start the game again.
    count = (saved - begins - 10) // every + 1
    lines += [t.format(count) for t in ending_train]
    # The probe went on past the save (into another game); its pictures stop at the close.
    lines += [p for p in pictures(log) if int(p.split()[0]) < saved + 520]
    lines += [f"{saved + 500} shot title-after", f"{saved + 520} close"]
    out = os.path.join(HERE, f"{route}_{device}.replay")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{spec}: wrote {out}, the tips saved at frame {saved}", flush=True)


if __name__ == "__main__":
    replay = os.path.join(sys.argv[1], "lanternfall-replay")
    for spec in sys.argv[2:]:
        author(replay, spec)
