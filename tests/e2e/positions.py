#!/usr/bin/env -S /usr/bin/python3
"""Where the room's items answer to the pointer, for writing playthrough scripts: the centre of
each item's hit rectangle in window pixels at both window sizes, from the floor grid's
projection (tile 11 * scale, origin offset int(0.62 * cy)) and the items' places."""
import math

K = 0.33333333333333
ITEMS = {  # id: (name, x, y, frame width, zOffset as a function of scale)
    1: ("radio", 7.65, 0.35, 66, lambda s: 0.0),
    2: ("diary", 5.2, 3.76, 66, lambda s: 0.0),
    3: ("shelf", 5.9, 0.6, 66, lambda s: 1.0),
    4: ("garbage bin", 0.2, 5.0, 33, lambda s: 0.0),
    5: ("doll", 0.03, 1.25, 66, lambda s: 0.0),
    6: ("backpack", 7.6, 7.0, 33, lambda s: 0.0),
    7: ("closet", 6.7, 8.9, 66, lambda s: -s - 0.16438 * 73 * s),
    9: ("mirror", 1.48, 0.285, 33, lambda s: 0.0),
}


def rnd(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)


def grid_to_screen(gx, gy, s):
    w, h = 240 * s, 192 * s
    cx, cy = w // 2, h // 2
    tile = 11 * s
    ax, ay = rnd(tile * math.sin(0)), rnd(K * tile * math.cos(0))
    bx, by = rnd(-tile * math.cos(0)), rnd(K * tile * math.sin(0))
    origin_y = int(0.62 * cy)
    n, half = 9, 4

    def wrap(v):
        f = math.floor(v)
        return v - (f - f % n)

    fx, fy = wrap(gx), wrap(gy)
    x = math.trunc((ax - bx) * (fx - half) + cx + (ax + bx) * (fy - half))
    y = math.trunc((ay - by) * (fx - half) + origin_y + cy + (ay + by) * (fy - half))
    return x, y


def hit_rect(gx, gy, frame_w, z, s):
    px, py = grid_to_screen(gx, gy, s)
    w = math.trunc(frame_w * 0.43 * s)
    h = math.trunc(73 * 0.4 * s)
    left = math.trunc(px - frame_w * 0.43 * s * 0.5)
    top = math.trunc(z + py - 73 * 0.775 * s * 0.5)
    return left, top, w, h


if __name__ == "__main__":
    for s in (3, 2):
        print(f"window {240 * s}x{192 * s}")
        for item, (name, x, y, fw, z) in ITEMS.items():
            l, t, w, h = hit_rect(x, y, fw, z(s), s)
            print(f"  {item} {name:12s} rect ({l}, {t}, {w}, {h}) centre ({l + w // 2}, {t + h // 2})")
