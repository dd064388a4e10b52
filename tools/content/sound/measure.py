"""Level measurements shared by the generator and tools/content/check_sounds.py:
peak, RMS and ITU-R BS.1770 loudness (K-weighting applied as a zero-phase
magnitude response in the frequency domain, 75 %-overlapping blocks, absolute
and relative gates)."""

import math

import numpy as np


def _biquad_response(b, a, f, rate):
    z = np.exp(-1j * 2 * math.pi * f / rate)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weight_gain(f, rate):
    """|H| of the BS.1770 K-weighting (high shelf + RLB high-pass) at this rate."""
    G, Q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    A = 10 ** (G / 40)
    w0 = 2 * math.pi * fc / rate
    al = math.sin(w0) / (2 * Q)
    c = math.cos(w0)
    b1 = (A * ((A + 1) + (A - 1) * c + 2 * math.sqrt(A) * al), -2 * A * ((A - 1) + (A + 1) * c),
          A * ((A + 1) + (A - 1) * c - 2 * math.sqrt(A) * al))
    a1 = ((A + 1) - (A - 1) * c + 2 * math.sqrt(A) * al, 2 * ((A - 1) - (A + 1) * c),
          (A + 1) - (A - 1) * c - 2 * math.sqrt(A) * al)
    Q2, fc2 = 0.5003270373253953, 38.13547087613982
    w0 = 2 * math.pi * fc2 / rate
    al = math.sin(w0) / (2 * Q2)
    c = math.cos(w0)
    b2 = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
    a2 = (1 + al, -2 * c, 1 - al)
    return np.abs(_biquad_response(b1, a1, f, rate) * _biquad_response(b2, a2, f, rate))


def _frames(x):
    """Accept (n,), (n, ch) or (ch, n) with ch <= 2; return (n, ch)."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        return x[:, None]
    if x.shape[0] <= 2 and x.shape[1] > 2:
        return x.T
    return x


def _block_power(x, rate, block_s):
    x = _frames(x)
    n = x.shape[0]
    size = 1 << max(1, (n - 1).bit_length())
    f = np.fft.rfftfreq(size, 1.0 / rate)
    g = k_weight_gain(f, rate)
    y = np.stack([np.fft.irfft(np.fft.rfft(x[:, c], size) * g, size)[:n] for c in range(x.shape[1])], axis=1)
    block = int(block_s * rate)
    hop = max(1, block // 4)
    if n < block:
        y = np.pad(y, ((0, block - n), (0, 0)))
        n = block
    cs = np.concatenate([np.zeros((1, y.shape[1])), np.cumsum(y ** 2, axis=0)])
    starts = np.arange(0, n - block + 1, hop)
    return ((cs[starts + block] - cs[starts]) / block).sum(axis=1)


def _lufs(z):
    return -0.691 + 10 * np.log10(np.maximum(z, 1e-20))


def loudness(x, rate):
    """Integrated loudness (LUFS, gated) and the largest momentary (400 ms) loudness."""
    z = _block_power(x, rate, 0.4)
    lk = _lufs(z)
    momentary = float(lk.max())
    gated = z[lk > -70]
    if len(gated) == 0:
        return -math.inf, momentary
    rel = float(_lufs(gated.mean())) - 10
    gated = z[(lk > -70) & (lk > rel)]
    return float(_lufs(gated.mean())), momentary


def short_max(x, rate, window=0.1):
    """Largest K-weighted loudness over `window`-second blocks: how loud a short
    effect sounds at its loudest moment."""
    return float(_lufs(_block_power(x, rate, window)).max())


def peak_db(x):
    p = float(np.max(np.abs(x)))
    return 20 * math.log10(p) if p > 0 else -math.inf


def rms_db(x):
    r = float(np.sqrt(np.mean(np.asarray(x, dtype=np.float64) ** 2)))
    return 20 * math.log10(r) if r > 0 else -math.inf
