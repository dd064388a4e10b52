"""The 2D renderer's own textures, packed by the build into resource 64080 as
"engine_textures/<file name>".

- circle128.png ... circle4.png: white discs with antialiased edges (alpha = coverage of the
  disc of radius n/2 centred in the n x n square, 16 x 16 samples per pixel).
- box-shadow256.png ... box-shadow8.png: white; alpha 255 in the centre falling smoothly to 0 at
  all four edges.  Along the middle row of the 256 version the alpha at the eighths of the half
  width, from the edge to the centre, is 0, 9, 24, 45, 74, 111, 155, 205, 255; in between it
  follows the monotone cubic (Fritsch-Carlson) through those points.  alpha(x, y) =
  f(x) * f(y) / 255 so the middle row and column carry the profile exactly.  Pixel i of an n
  wide level sits at distance min(i, n - i) / (n / 2) of the half width from the edge, so pixels
  0, n/16, ..., n/2 take the listed values.
"""
import os
import numpy as np
from PIL import Image

PROFILE = [0, 9, 24, 45, 74, 111, 155, 205, 255]


def _pchip(xs, ys, x):
    xs = np.asarray(xs, float)
    ys = np.asarray(ys, float)
    h = np.diff(xs)
    d = np.diff(ys) / h
    m = np.zeros_like(ys)
    for k in range(1, len(xs) - 1):
        if d[k - 1] * d[k] <= 0:
            m[k] = 0.0
        else:
            w1 = 2 * h[k] + h[k - 1]
            w2 = h[k] + 2 * h[k - 1]
            m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k])
    m[0] = d[0]
    m[-1] = d[-1]
    # keep the end slopes monotone
    x = np.asarray(x, float)
    i = np.clip(np.searchsorted(xs, x, side='right') - 1, 0, len(xs) - 2)
    t = (x - xs[i]) / h[i]
    h00 = 2 * t ** 3 - 3 * t ** 2 + 1
    h10 = t ** 3 - 2 * t ** 2 + t
    h01 = -2 * t ** 3 + 3 * t ** 2
    h11 = t ** 3 - t ** 2
    return h00 * ys[i] + h10 * h[i] * m[i] + h01 * ys[i + 1] + h11 * h[i] * m[i + 1]


def shadow_profile(n):
    i = np.arange(n)
    dist = np.minimum(i, n - i) / (n / 2.0)          # 0 at the edge, 1 at the centre
    v = _pchip(np.linspace(0, 1, 9), PROFILE, dist)
    return np.clip(v, 0, 255)


def box_shadow(n):
    f = shadow_profile(n)
    a = np.outer(f, f) / 255.0
    out = np.zeros((n, n, 4), np.uint8)
    out[:, :, :3] = 255
    out[:, :, 3] = np.clip(np.floor(a + 0.5), 0, 255).astype(np.uint8)
    return out


def circle(n, ss=16):
    out = np.zeros((n, n, 4), np.uint8)
    out[:, :, :3] = 255
    r = n / 2.0
    o = (np.arange(ss) + 0.5) / ss
    for y in range(n):
        for x in range(n):
            X, Y = np.meshgrid(x + o, y + o)
            cov = np.mean((X - r) ** 2 + (Y - r) ** 2 <= r * r)
            out[y, x, 3] = int(np.floor(cov * 255 + 0.5))
    return out


def generate(root):
    folder = os.path.join(root, 'engine', 'graphics', 'textures')
    os.makedirs(folder, exist_ok=True)
    written = []
    for n in (256, 128, 64, 32, 16, 8):
        p = os.path.join(folder, 'box-shadow%d.png' % n)
        Image.fromarray(box_shadow(n), 'RGBA').save(p, optimize=False, compress_level=9)
        written.append(p)
    for n in (128, 64, 32, 16, 8, 4):
        p = os.path.join(folder, 'circle%d.png' % n)
        Image.fromarray(circle(n), 'RGBA').save(p, optimize=False, compress_level=9)
        written.append(p)
    return written
