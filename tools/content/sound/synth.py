"""Small deterministic synthesis toolkit for Lanternfall's music and sound effects.

Everything here is plain numpy: additive instruments (piano, music box, celesta,
pads), noise shaping in the frequency domain, a synthetic stereo reverb applied by
FFT convolution (circular for loops, so a loop's reverb wraps seamlessly), simple
IIR filters for short sounds, and the writers (WAVE, MP3 through lame).

All randomness comes from numpy Generators seeded by the callers, so the same
script always produces the same samples.
"""

import math
import os
import struct
import subprocess
import tempfile

import numpy as np

SR = 44100
TWO_PI = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58; ints pass through."""
    if isinstance(name, (int, np.integer)):
        return int(name)
    name = name.strip()
    base = NOTE_INDEX[name[0].upper()]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    octave = int(name[i:])
    return base + 12 * (octave + 1)


def hz(m):
    return 440.0 * 2.0 ** ((midi(m) - 69) / 12.0)


def db(x):
    return 20.0 * math.log10(max(float(x), 1e-12))


def undb(d):
    return 10.0 ** (d / 20.0)


def pan_gains(pan):
    """Constant-power pan, pan in -1 (left) .. +1 (right)."""
    a = (pan + 1.0) * math.pi / 4.0
    return math.cos(a) * math.sqrt(2.0), math.sin(a) * math.sqrt(2.0)


def smoothstep(x):
    x = np.clip(x, 0.0, 1.0)
    return x * x * (3.0 - 2.0 * x)


# --------------------------------------------------------------------------
# Instruments: each returns a mono float64 array starting at the note onset.
# --------------------------------------------------------------------------

def _attack(n, samples):
    env = np.ones(n)
    k = min(n, max(1, samples))
    env[:k] = 0.5 - 0.5 * np.cos(np.linspace(0.0, math.pi, k))
    return env


def piano(m, vel, dur, rng, sr=SR, bright=1.0):
    """Soft additive piano: inharmonic partials, two slightly detuned strings
    (beating), double decay, hammer thump, damper at note-off."""
    m = midi(m)
    f0 = hz(m)
    # fundamental decay time (seconds to -60 dB), shorter for high notes
    t60 = float(np.interp(m, [21, 36, 48, 60, 72, 84, 96, 108], [22, 16, 12, 8.5, 5.5, 3.2, 1.8, 1.0]))
    damp_tau = 0.09 if m < 90 else 0.5
    ring = min(dur, t60) + 6.0 * damp_tau
    n = int(ring * sr) + 1
    t = np.arange(n) / sr
    B = 0.00015 * 2.0 ** ((m - 60) / 18.0)
    out = np.zeros(n)
    fc = (900.0 + 5200.0 * vel ** 1.4) * bright
    p = 1.25 + 0.9 * (1.0 - vel)
    kmax = int(min(28, (min(9500.0, sr / 2 - 800.0)) // f0))
    strike = 1.0 / 7.6  # hammer position along the string
    for k in range(1, max(1, kmax) + 1):
        fk = k * f0 * math.sqrt(1.0 + B * k * k)
        if fk >= sr / 2 - 500:
            break
        amp = (1.0 / k ** p) * math.exp(-k * f0 / fc)
        amp *= 0.35 + 0.65 * abs(math.sin(math.pi * k * strike))
        if amp < 2e-4:
            continue
        tau = (t60 / 6.91) / (1.0 + (fk / 1400.0) ** 1.3)
        tau_fast = tau * 0.22
        env = 0.55 * np.exp(-t / tau_fast) + 0.45 * np.exp(-t / tau)
        det = rng.uniform(0.4, 1.6) * (1 if k % 2 else -1)  # cents
        ph1, ph2 = rng.uniform(0, TWO_PI, 2)
        s1 = np.sin(TWO_PI * fk * 2 ** (det / 2400.0) * t + ph1)
        s2 = np.sin(TWO_PI * fk * 2 ** (-det / 2400.0) * t + ph2)
        out += amp * env * (s1 + 0.85 * s2)
    # hammer: a short, dull knock
    hn = int(0.03 * sr)
    noise = rng.standard_normal(hn)
    noise = onepole_lp(noise, 1200.0 + 1500.0 * vel, sr)
    out[:hn] += 0.05 * vel * noise * np.exp(-np.arange(hn) / (0.006 * sr))
    out *= _attack(n, int((0.002 + 0.004 * (1.0 - vel)) * sr))
    # damper
    off = int(min(dur, ring) * sr)
    if off < n:
        out[off:] *= np.exp(-(np.arange(n - off) / sr) / damp_tau)
    return out * (vel ** 1.2) * 0.35


def music_box(m, vel, rng, sr=SR, length=None):
    """A comb tooth: nearly pure fundamental, metallic inharmonic ping at the
    attack, slight second harmonic, long exponential ring."""
    m = midi(m)
    f0 = hz(m)
    tau = 0.9 * (523.25 / f0) ** 0.45  # seconds (1/e)
    length = length or min(6.0, 7.5 * tau)
    n = int(length * sr)
    t = np.arange(n) / sr
    parts = [
        (1.0, 1.0, tau),
        (2.0, 0.10 * vel, tau * 0.35),
        (3.0, 0.035 * vel, tau * 0.2),
        (5.93, 0.22 * vel, 0.10),
        (9.2, 0.10 * vel, 0.035),
        (14.1, 0.05 * vel, 0.015),
    ]
    out = np.zeros(n)
    for ratio, amp, tk in parts:
        f = f0 * ratio * (1.0 + rng.uniform(-0.0007, 0.0007))
        if f > sr / 2 - 800:
            continue
        out += amp * np.exp(-t / tk) * np.sin(TWO_PI * f * t + rng.uniform(0, TWO_PI))
    # tiny tremolo of the ringing tooth
    out *= 1.0 + 0.02 * np.sin(TWO_PI * rng.uniform(4.0, 6.0) * t)
    tick = int(0.004 * sr)
    out[:tick] += 0.08 * vel * rng.standard_normal(tick) * np.linspace(1, 0, tick)
    out *= _attack(n, int(0.0015 * sr))
    fade = int(0.05 * sr)
    out[-fade:] *= np.linspace(1, 0, fade)
    return out * vel * 0.3


def celesta(m, vel, rng, sr=SR):
    """Softer, rounder bell than the music box (used for sparkles and jingles)."""
    m = midi(m)
    f0 = hz(m)
    tau = 0.6 * (523.25 / f0) ** 0.4
    n = int(min(4.0, 7 * tau) * sr)
    t = np.arange(n) / sr
    out = np.zeros(n)
    for ratio, amp, tk in [(1.0, 1.0, tau), (4.0, 0.12, tau * 0.25), (2.0, 0.05, tau * 0.4), (10.0, 0.03, 0.02)]:
        f = f0 * ratio
        if f > sr / 2 - 800:
            continue
        out += amp * np.exp(-t / tk) * np.sin(TWO_PI * f * t + rng.uniform(0, TWO_PI))
    out *= _attack(n, int(0.003 * sr))
    fade = int(0.05 * sr)
    out[-fade:] *= np.linspace(1, 0, fade)
    return out * vel * 0.3


def pad_note(m, dur, rng, sr=SR, attack=1.4, release=1.8, harmonics=10, tilt=1.9,
             detune=6.0, voices=3, bright=1.0):
    """Slow string/choir-like pad note, stereo (returns (2, n))."""
    f0 = hz(m)
    n = int((dur + release) * sr)
    t = np.arange(n) / sr
    out = np.zeros((2, n))
    for ch in range(2):
        for v in range(voices):
            cents = (v - (voices - 1) / 2.0) * detune + rng.uniform(-1.5, 1.5)
            fv = f0 * 2 ** (cents / 1200.0)
            vib = 0.0025 * np.sin(TWO_PI * rng.uniform(0.15, 0.35) * t + rng.uniform(0, TWO_PI))
            phase_mod = TWO_PI * fv * np.cumsum(vib) / sr
            for h in range(1, harmonics + 1):
                fh = fv * h
                if fh > 6000.0 * bright or fh > sr / 2 - 1000:
                    break
                amp = 1.0 / h ** tilt * math.exp(-fh / (2500.0 * bright))
                out[ch] += amp * np.sin(TWO_PI * fh * t + h * phase_mod + rng.uniform(0, TWO_PI))
    env = np.ones(n)
    a = int(attack * sr)
    env[:a] = smoothstep(np.linspace(0, 1, a))
    r0 = int(dur * sr)
    env[r0:] = (1.0 - smoothstep(np.linspace(0, 1, n - r0)))
    if a > r0:
        env[r0:] *= env[r0 - 1] if r0 > 0 else 0.0
    out *= env
    return out * 0.12 / voices


# --------------------------------------------------------------------------
# Filters and noise
# --------------------------------------------------------------------------

def onepole_lp(x, fc, sr=SR):
    """One-pole low-pass (vectorised through an exponential-decay convolution)."""
    a = math.exp(-TWO_PI * fc / sr)
    n = len(x)
    # impulse response (1-a) a^k truncated where negligible
    k = int(min(n, max(8, math.ceil(math.log(1e-6) / math.log(a)) if a > 0 else 1)))
    h = (1 - a) * a ** np.arange(k)
    return fft_convolve(x, h)[:n]


def fft_convolve(x, h):
    n = len(x) + len(h) - 1
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(h, size), size)[:n]


def biquad(x, b, a):
    """Direct form I biquad in a plain loop (short sounds only)."""
    b0, b1, b2 = b
    a0, a1, a2 = a
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = np.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    for i, xi in enumerate(x.tolist()):
        yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        y[i] = yi
        x2, x1, y2, y1 = x1, xi, y1, yi
    return y


def bandpass_coeffs(f, q, sr=SR):
    w = TWO_PI * f / sr
    alpha = math.sin(w) / (2 * q)
    return (alpha, 0.0, -alpha), (1 + alpha, -2 * math.cos(w), 1 - alpha)


def svf_bandpass_tv(x, freq, q, sr=SR):
    """Time-varying state-variable band-pass (Chamberlin, oversampled x2).
    freq may be an array (Hz per sample)."""
    n = len(x)
    freq = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    f_coef = (2.0 * np.sin(np.pi * np.minimum(freq, sr / 6) / (2 * sr))).tolist()
    damp = 1.0 / q
    low = band = 0.0
    y = np.zeros(n)
    xs = x.tolist()
    for i in range(n):
        f = f_coef[i]
        xi = xs[i]
        for _ in range(2):
            low += f * band
            high = xi - low - damp * band
            band += f * high
        y[i] = band
    return y


def shaped_noise(n, rng, lo=20.0, hi=20000.0, tilt_db_per_oct=0.0, sr=SR, periodic=False):
    """Noise with a band-limited spectrum. With periodic=True the result loops
    perfectly (it is one period of a periodic signal)."""
    size = n if periodic else 1 << (n - 1).bit_length()
    spec = rng.standard_normal(size // 2 + 1) + 1j * rng.standard_normal(size // 2 + 1)
    f = np.fft.rfftfreq(size, 1.0 / sr)
    g = smoothstep((f - lo * 0.7) / (lo * 0.6 + 1e-9)) * (1.0 - smoothstep((f - hi) / (hi * 0.4 + 1e-9)))
    with np.errstate(divide="ignore"):
        g *= np.where(f > 0, (np.maximum(f, 1.0) / 1000.0) ** (tilt_db_per_oct / 6.02), 0.0)
    out = np.fft.irfft(spec * g, size)[:n]
    return out / (np.sqrt(np.mean(out ** 2)) + 1e-12)


def spectral_filter(x, gain_fn, sr=SR, circular=False):
    """Zero-phase filtering by a magnitude response gain_fn(freq_array)."""
    n = len(x)
    size = n if circular else 1 << (2 * n - 1).bit_length()
    f = np.fft.rfftfreq(size, 1.0 / sr)
    y = np.fft.irfft(np.fft.rfft(x, size) * gain_fn(f), size)
    return y[:n]


# --------------------------------------------------------------------------
# Reverb
# --------------------------------------------------------------------------

def make_ir(rng, rt60=2.6, predelay=0.018, sr=SR, dark=1.0, early=True):
    """Synthetic stereo room/hall impulse response (2, n), unit energy."""
    n = int(rt60 * 1.15 * sr)
    t = np.arange(n) / sr
    ir = np.zeros((2, n))
    pd = int(predelay * sr)
    bands = [(0, 400, rt60 * 1.15), (400, 2500, rt60), (2500, 6000, rt60 * 0.6 / dark),
             (6000, 22050, rt60 * 0.3 / dark)]
    for ch in range(2):
        noise = rng.standard_normal(n)
        spec = np.fft.rfft(noise)
        f = np.fft.rfftfreq(n, 1.0 / sr)
        acc = np.zeros(n)
        for lo, hi, rt in bands:
            mask = ((f >= lo) & (f < hi)).astype(float)
            band = np.fft.irfft(spec * mask, n)
            acc += band * np.exp(-6.91 * t / rt)
        acc *= smoothstep(t / 0.03)  # diffuse onset
        if early:
            for _ in range(10):
                d = rng.uniform(0.004, 0.05)
                k = int(d * sr)
                acc[k] += rng.uniform(-1, 1) * 3.0 * math.exp(-d / 0.05)
        ir[ch, pd:] = acc[: n - pd]
    ir /= np.sqrt(np.sum(ir ** 2) / 2.0)
    return ir


def reverb(x, ir, wet=0.3, circular=False):
    """x: (2, n). Circular convolution for loops (period n), linear otherwise
    (result then has len n + len(ir) - 1)."""
    n = x.shape[1]
    if circular:
        assert ir.shape[1] < n
        size = n
        w = np.stack([np.fft.irfft(np.fft.rfft(x[c], size) * np.fft.rfft(ir[c], size), size) for c in range(2)])
        return x + wet * w
    size = 1 << (n + ir.shape[1] - 2).bit_length()
    total = n + ir.shape[1] - 1
    w = np.stack([np.fft.irfft(np.fft.rfft(x[c], size) * np.fft.rfft(ir[c], size), size)[:total] for c in range(2)])
    y = np.zeros((2, total))
    y[:, :n] = x
    return y + wet * w


# --------------------------------------------------------------------------
# Timeline: a stereo buffer that events are added into, optionally circular.
# --------------------------------------------------------------------------

class Track:
    def __init__(self, seconds=None, samples=None, circular=False, sr=SR):
        self.n = samples if samples is not None else int(round(seconds * sr))
        self.sr = sr
        self.circular = circular
        self.buf = np.zeros((2, self.n))

    def add(self, start_sample, sig, pan=0.0, gain=1.0):
        """sig mono (n,) or stereo (2, n); start in samples (may be fractional)."""
        start = int(round(start_sample))
        if sig.ndim == 1:
            gl, gr = pan_gains(pan)
            sig = np.stack([sig * gl, sig * gr])
        elif pan:
            gl, gr = pan_gains(pan)
            sig = sig * np.array([[gl], [gr]])
        sig = sig * gain
        m = sig.shape[1]
        if self.circular:
            start %= self.n
            pos = 0
            while pos < m:
                s = (start + pos) % self.n
                k = min(m - pos, self.n - s)
                self.buf[:, s:s + k] += sig[:, pos:pos + k]
                pos += k
        else:
            if start < 0:
                sig = sig[:, -start:]
                start = 0
                m = sig.shape[1]
            if start + m > self.n:
                grow = start + m - self.n
                self.buf = np.concatenate([self.buf, np.zeros((2, grow))], axis=1)
                self.n = self.buf.shape[1]
            self.buf[:, start:start + m] += sig


# --------------------------------------------------------------------------
# Loops, levels and writers
# --------------------------------------------------------------------------

def loop_tail_count(body_len, sr=SR):
    """How many samples of the loop start to append after the loop body so that
    the engine's loop end, trunc(((n / sr) - 0.01) * sr) with n = body + tail
   , falls exactly on the end of the body."""
    for extra in (441, 442, 440, 443, 439, 444):
        total = body_len + extra
        if int((total / sr - 0.01) * sr) == body_len:
            return extra
    raise ValueError("no tail length puts the loop end on the body end")


def close_loop(body):
    """(2, L) periodic body -> (2, L + tail): the body followed by its own start,
    so that the sample at length - 0.01 s is the loop's sample 0 again."""
    extra = loop_tail_count(body.shape[1])
    return np.concatenate([body, body[:, :extra]], axis=1)


def normalize_peak(x, peak_db):
    p = np.max(np.abs(x))
    return x * (undb(peak_db) / p) if p > 0 else x


def limit(x, ceiling_db=-1.0, lookahead=0.004, release=0.06, sr=SR):
    """Look-ahead peak limiter: a smooth gain that never lets |x| exceed the
    ceiling; recovers with the release time constant."""
    x = np.asarray(x, dtype=float)
    xs = np.atleast_2d(x)
    ceiling = undb(ceiling_db)
    peak = np.max(np.abs(xs), axis=0)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    w = max(1, int(lookahead * sr))
    # minimum over the coming w samples, then a w-sample moving average: the
    # smoothed gain is still below what every sample needs
    pad = np.concatenate([need, np.ones(w)])
    mins = np.lib.stride_tricks.sliding_window_view(pad, w + 1).min(axis=1)[: len(need)]
    a = math.exp(-1.0 / (release * sr))
    g = np.empty_like(mins)
    prev = 1.0
    for i, m in enumerate(mins.tolist()):
        prev = m if m < prev else m + (prev - m) * a
        g[i] = prev
    g = np.convolve(np.concatenate([np.full(w, g[0]), g]), np.ones(w) / w, mode="valid")[: len(need)]
    g = np.minimum(g, mins)
    y = xs * g
    return y[0] if x.ndim == 1 else y


def fade(x, fade_in=0.0, fade_out=0.0, sr=SR):
    x = x.copy()
    n = x.shape[-1]
    if fade_in > 0:
        k = min(n, int(fade_in * sr))
        x[..., :k] *= smoothstep(np.linspace(0, 1, k))
    if fade_out > 0:
        k = min(n, int(fade_out * sr))
        x[..., n - k:] *= 1.0 - smoothstep(np.linspace(0, 1, k))
    return x


def quantize(x, bits, rng):
    """float (-1..1) -> integer samples with TPDF dither (deterministic)."""
    if bits == 16:
        scale = 32767.0
        d = (rng.random(x.shape) - rng.random(x.shape))
        return np.clip(np.round(x * scale + d), -32768, 32767).astype("<i2")
    if bits == 8:
        # TPDF dither where there is sound; none in (near) silence, so the quiet
        # ends of 8-bit effects are true silence rather than dither hiss
        scale = 127.0
        d = (rng.random(x.shape) - rng.random(x.shape))
        level = np.abs(x) * scale
        w = 441
        env = np.convolve(level.max(axis=1) if x.ndim > 1 else level, np.ones(w) / w, "same")
        gate = np.clip(env / 2.0, 0.0, 1.0)
        d = d * (gate if x.ndim == 1 else gate[:, None])
        return (np.clip(np.round(x * scale + d), -128, 127) + 128).astype(np.uint8)
    raise ValueError(bits)


def resample_linear_band_limited(x, sr_in, sr_out):
    """Integer-ratio down-sampling (44100 -> 22050) with an FFT low-pass."""
    assert sr_in % sr_out == 0
    r = sr_in // sr_out
    y = spectral_filter(x, lambda f: 1.0 - smoothstep((f - sr_out * 0.42) / (sr_out * 0.06)), sr_in)
    return y[::r]


def write_wav(path, x, sr, bits, channels, seed=1, loop_tail=0):
    """x: (2, n) or (n,) float. Writes PCM WAVE (RIFF, fmt, data) of the kind asked.
    loop_tail > 0: x is a loop body, and its first loop_tail quantised frames are
    appended again, bit for bit (dither included)."""
    rng = np.random.default_rng(seed)
    x = np.asarray(x, dtype=float)
    if channels == 1:
        if x.ndim == 2:
            x = x.mean(axis=0)
        q = quantize(x, bits, rng)
    else:
        if x.ndim == 1:
            x = np.stack([x, x])
        q = quantize(x.T.copy(), bits, rng)  # interleaved L R
    if loop_tail:
        q = np.concatenate([q, q[:loop_tail]])
    data = q.tobytes()
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, sr, sr * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_mp3(path, x, bitrate=112, mono=False, title=None, artist="Lanternfall", seed=1):
    """Encode through lame (MPEG-1 Layer III at 44.1 kHz, LAME/Xing info tag for
    gapless decoding). title given -> an ID3v2 tag at the start of the file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.wav")
        write_wav(src, x, SR, 16, 1 if mono else 2, seed=seed)
        cmd = ["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", str(bitrate),
               "--resample", "44.1", "-m", "m" if mono else "j"]
        if title:
            cmd += ["--add-id3v2", "--id3v2-only", "--tt", title, "--ta", artist, "--tl", "Lanternfall"]
        cmd += [src, os.path.join(tmp, "out.mp3")]
        subprocess.run(cmd, check=True)
        with open(os.path.join(tmp, "out.mp3"), "rb") as f:
            data = f.read()
    head = data[:3]
    if not (head == b"ID3" or data[:2] == b"\xff\xfb"):
        raise RuntimeError(f"{path}: unexpected MP3 start {data[:4].hex()}")
    with open(path, "wb") as f:
        f.write(data)
    verify_mp3(path, x.shape[-1], 1 if mono else 2)


def decode_mp3_pcm(path, channels):
    """Decode with mpg123 (gapless, like the engine's libmpg123) to int16 frames."""
    raw = subprocess.run(["mpg123", "-q", "-s", path], check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, "<i2").reshape(-1, channels)


def verify_mp3(path, expected, channels, loop=False):
    """The decoded length must be the source's; a loop's decoded last 0.01 s must
    be its decoded first samples again. Skipped (with a note) without mpg123."""
    try:
        pcm = decode_mp3_pcm(path, channels)
    except FileNotFoundError:
        print(f"note: mpg123 not found, {path} not verified")
        return
    if len(pcm) != expected:
        raise RuntimeError(f"{path}: decodes to {len(pcm)} frames, source has {expected}")
    if loop:
        end = int((len(pcm) / SR - 0.01) * SR)
        if not np.array_equal(pcm[end:], pcm[: len(pcm) - end]):
            raise RuntimeError(f"{path}: decoded loop tail differs from its start")


# --------------------------------------------------------------------------
# Sample-exact MP3 loops
# --------------------------------------------------------------------------
#
# An MP3 decoder's output for a given sample depends on the frames before it
# (the MDCT overlap and the synthesis filter bank), so a loop whose end and
# start are encoded separately jumps by the codec's error at the seam. Here the
# file is built from the frames of one continuous encoding of "body, then the
# body's start again": it begins with the frames that encode the body's start
# the second time (after two warm-up frames that encode the body's end, removed
# again by the LAME tag's encoder delay), then, after a few frames, continues
# with the frames of the first pass from the same place on (a splice in the
# middle of the music, where both passes carry the same audio, so no click),
# and ends with exactly those frames it began with. The decoder thus decodes the
# same frames from the same state at the start and at length - 0.01 s: the
# decoded samples there are identical, and the loop's seam is a plain step of
# the music. Needs frames without bit reservoir (--nores), the body a whole
# number of frames (1152 samples), and gapless decoding (LAME tag).

FRAME = 1152
DECODER_DELAY = 529
LAME_DELAY = 576
_BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


def _split_frames(data):
    frames = []
    i = 0
    while i + 4 <= len(data):
        h = data[i:i + 4]
        if h[0] != 0xFF or (h[1] & 0xE0) != 0xE0:
            raise RuntimeError(f"lost MP3 frame sync at byte {i}")
        size = 144 * _BITRATES[h[2] >> 4] * 1000 // 44100 + ((h[2] >> 1) & 1)
        frames.append(data[i:i + size])
        i += size
    return frames


def _crc16(data, crc=0):
    """CRC-16/ARC as used by the LAME tag."""
    table = _crc16.table
    for b in data:
        crc = (crc >> 8) ^ table[(crc ^ b) & 0xFF]
    return crc


_crc16.table = []
for _i in range(256):
    _c = _i
    for _ in range(8):
        _c = (_c >> 1) ^ 0xA001 if _c & 1 else _c >> 1
    _crc16.table.append(_c)


def _id3v2(title, artist, album="Lanternfall"):
    def frame(fid, text):
        body = b"\x00" + text.encode("latin-1")
        return fid.encode() + struct.pack(">I", len(body)) + b"\x00\x00" + body
    frames = frame("TIT2", title) + frame("TPE1", artist) + frame("TALB", album)
    n = len(frames)
    size = bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])
    return b"ID3\x03\x00\x00" + size + frames


def _rewrite_info(info, audio, delay, padding):
    """Info frame with new frame count, byte count, TOC, delay/padding and CRCs."""
    info = bytearray(info)
    side = 17 if (info[3] >> 6) == 3 else 32
    p = 4 + side
    if info[p:p + 4] not in (b"Info", b"Xing"):
        raise RuntimeError("no Info tag")
    flags = struct.unpack(">I", info[p + 4:p + 8])[0]
    if flags & 0xF != 0xF:
        raise RuntimeError(f"unexpected Info flags {flags:#x}")
    total = len(info) + sum(len(f) for f in audio)
    q = p + 8
    info[q:q + 4] = struct.pack(">I", len(audio))
    info[q + 4:q + 8] = struct.pack(">I", total)
    offsets = np.cumsum([len(info)] + [len(f) for f in audio])
    toc = bytes(min(255, int(256.0 * offsets[int(i / 100.0 * len(audio))] / total)) for i in range(100))
    info[q + 8:q + 108] = toc
    lame = q + 112
    if info[lame:lame + 4] != b"LAME":
        raise RuntimeError("no LAME tag")
    info[lame + 21:lame + 24] = bytes([delay >> 4, ((delay & 0xF) << 4) | (padding >> 8), padding & 0xFF])
    info[lame + 28:lame + 32] = struct.pack(">I", total)
    music = b"".join(audio)
    info[lame + 32:lame + 34] = struct.pack(">H", _crc16(music))
    info[lame + 34:lame + 36] = struct.pack(">H", _crc16(bytes(info[:190])))
    return bytes(info) + music


def write_mp3_loop(path, body, bitrate=128, title=None, artist="Lanternfall", seed=1, splice_frames=2):
    """Write a (2, L) periodic loop body as an MP3 of L + tail samples whose
    decoded sample at length - 0.01 s is exactly its decoded sample 0."""
    L = body.shape[1]
    if L % FRAME:
        raise ValueError(f"loop body of {L} samples is not a whole number of MP3 frames")
    tail = loop_tail_count(L)
    q = L // FRAME
    h = splice_frames
    extra = (h + 4) * FRAME + tail
    src = np.concatenate([body, body[:, :extra]], axis=1)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "src.wav")
        write_wav(wav, src, SR, 16, 2, seed=seed)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", str(bitrate), "--nores",
                        "--resample", "44.1", "-m", "j", wav, os.path.join(tmp, "out.mp3")], check=True)
        with open(os.path.join(tmp, "out.mp3"), "rb") as f:
            data = f.read()
    frames = _split_frames(data)
    info, audio = frames[0], frames[1:]
    # audio frame k decodes raw samples [k * FRAME, (k + 1) * FRAME); source sample s is raw s + 1105
    warm = 2
    new = audio[q - warm:q + h] + audio[h:]
    skip = warm * FRAME + LAME_DELAY + DECODER_DELAY  # raw position of the body's sample 0, second pass
    want = L + tail
    keep = (want + skip - 1) // FRAME + 1
    new = new[:keep]
    delay = skip - DECODER_DELAY
    padding = keep * FRAME - delay - want
    if not (0 <= delay < 4096 and 0 <= padding < 4096):
        raise RuntimeError(f"delay {delay} / padding {padding} out of range")
    out = _rewrite_info(info, new, delay, padding)
    if title:
        out = _id3v2(title, artist) + out
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)
    verify_mp3(path, want, 2, loop=True)
