#!/usr/bin/python3
"""Write every picture of Lanternfall from the generators in tools/content/pictures.

    /usr/bin/python3 tools/content/make_pictures.py [group ...]

Groups: engine, room, furniture, child, neighbor, logos, calendar, endings, credits (default:
all).  Output: assets/EngAssets/... and engine/graphics/textures/.  Deterministic: the same
sources give byte-identical files (Debian's python3-pil and python3-numpy).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from pictures import (engine_textures, room, furniture, child, neighbor)  # noqa: E402

ASSETS = os.path.join(ROOT, 'assets', 'EngAssets')


def out(*parts):
    return os.path.join(ASSETS, *parts)


def run_engine():
    engine_textures.generate(ROOT)


def run_room():
    room.generate().save(out('room.png'))


def run_furniture():
    furniture.generate().save(out('furniture a1.png'))


def run_child():
    child.generate().save(out('character1.png'))


def run_neighbor():
    neighbor.generate().save(out('neighbor', '0315rinjin1.png'))


def run_logos():
    from pictures import logos
    logos.generate_all(out)


def run_calendar():
    from pictures import calendar
    calendar.generate().save(out('calendar.png'))


def run_endings():
    from pictures import endings
    endings.generate_all(out)


def run_credits():
    from pictures import credits
    credits.generate().save(out('stuffed_roll.png'))


GROUPS = {
    'engine': run_engine, 'room': run_room, 'furniture': run_furniture, 'child': run_child,
    'neighbor': run_neighbor, 'logos': run_logos, 'calendar': run_calendar,
    'endings': run_endings, 'credits': run_credits,
}


def main(argv):
    names = argv or list(GROUPS)
    for n in names:
        if n not in GROUPS:
            sys.exit('unknown group %s (known: %s)' % (n, ', '.join(GROUPS)))
        GROUPS[n]()
        print('made', n)


if __name__ == '__main__':
    main(sys.argv[1:])
