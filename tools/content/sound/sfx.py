"""Lanternfall's ten named sound effects (the game's sound table).

Each effect is built at 44,100 Hz in floating point from modal impacts, shaped
noise and bells, then written in the kind its file stands for: 8-bit
mono WAVE at 22,050 or 44,100 Hz, 16-bit stereo WAVE at 44,100 Hz, or MP3
(MPEG-1 Layer III, 44.1 kHz, some with an ID3v2 tag)."""

import math

import numpy as np

from . import measure, synth
from .synth import SR, TWO_PI


# ---------------------------------------------------------------------------
# building blocks
# ---------------------------------------------------------------------------

def _t(seconds):
    return np.arange(int(seconds * SR)) / SR


def modal(freqs, decays, amps, seconds, rng, attack=0.0008):
    """An impact on a resonant body: decaying sines (modes) with random phases."""
    t = _t(seconds)
    out = np.zeros(len(t))
    for f, d, a in zip(freqs, decays, amps):
        if f >= SR / 2 - 500:
            continue
        out += a * np.exp(-t / d) * np.sin(TWO_PI * f * t + rng.uniform(0, TWO_PI))
    k = max(1, int(attack * SR))
    out[:k] *= np.linspace(0, 1, k)
    return _tail_fade(out)


def _tail_fade(x, part=0.3):
    """Bring the end of a finite ring smoothly to zero (no click where it stops)."""
    k = max(1, int(len(x) * part))
    x[-k:] *= 1.0 - synth.smoothstep(np.linspace(0, 1, k))
    return x


def burst(seconds, decay, rng, lo=200.0, hi=8000.0, tilt=0.0):
    """Noise burst with an exponential decay."""
    t = _t(seconds)
    n = synth.shaped_noise(len(t), rng, lo=lo, hi=hi, tilt_db_per_oct=tilt)
    return _tail_fade(n * np.exp(-t / decay), 0.2)


def place(buf, at, sig, gain=1.0):
    i = int(at * SR)
    k = min(len(sig), len(buf) - i)
    if k > 0:
        buf[i:i + k] += gain * sig[:k]


def place2(buf, at, sig, pan=0.0, gain=1.0):
    gl, gr = synth.pan_gains(pan)
    place(buf[0], at, sig, gain * gl)
    place(buf[1], at, sig, gain * gr)


def room(x, rng, rt60=0.45, wet=0.18):
    """Small-room reverb (the child's room), mono or stereo in, same shape out."""
    ir = synth.make_ir(rng, rt60=rt60, predelay=0.004, dark=1.3)
    stereo = x.ndim == 2
    xs = x if stereo else np.stack([x, x])
    y = synth.reverb(xs, ir, wet=wet)[:, : xs.shape[1]]
    return y if stereo else y.mean(axis=0)


def envelope(t, points):
    """Piecewise-linear envelope through (time, value) points."""
    ts, vs = zip(*points)
    return np.interp(t, ts, vs)


# ---------------------------------------------------------------------------
# the effects
# ---------------------------------------------------------------------------

def paper01(rng):
    """A diary page turned: a rising and falling swoosh of paper, crackles, and
    the page settling."""
    dur = 0.78
    t = _t(dur)
    n = len(t)
    swoosh_lo = synth.shaped_noise(n, rng, lo=500, hi=3500, tilt_db_per_oct=-2.0)
    swoosh_hi = synth.shaped_noise(n, rng, lo=2500, hi=9000, tilt_db_per_oct=-1.0)
    e = envelope(t, [(0, 0), (0.05, 0.15), (0.22, 0.7), (0.32, 1.0), (0.42, 0.55), (0.55, 0.12), (dur, 0)])
    bright = envelope(t, [(0, 0.2), (0.3, 1.0), (0.5, 0.4), (dur, 0.2)])
    out = e * (0.55 * swoosh_lo + 0.45 * bright * swoosh_hi) * 0.35
    # paper crackles, densest around the middle of the turn
    for _ in range(34):
        at = float(np.clip(rng.normal(0.3, 0.11), 0.04, 0.6))
        c = burst(rng.uniform(0.002, 0.008), rng.uniform(0.0008, 0.003), rng, lo=1500, hi=9000)
        place(out, at, c, rng.uniform(0.15, 0.55) * (0.4 + envelope(np.array([at]), [(0, 0.2), (0.3, 1), (0.7, 0.3)])[0]))
    # the page lands
    thump = burst(0.12, 0.025, rng, lo=120, hi=900, tilt=-3)
    place(out, 0.5, thump, 0.45)
    out = room(out, rng, rt60=0.35, wet=0.12)
    return synth.fade(out, fade_out=0.05)


def button01b(rng):
    """The menu choice: a soft, clear two-note bell (a rising fifth)."""
    dur = 0.9
    out = np.zeros(int(dur * SR))
    place(out, 0.0, synth.celesta("A5", 0.9, rng)[: len(out)], 1.0)
    place(out, 0.07, synth.celesta("E6", 0.8, rng), 0.9)
    place(out, 0.07, synth.music_box("E7", 0.3, rng), 0.25)
    out = room(out, rng, rt60=0.6, wet=0.2)
    return synth.fade(out, fade_out=0.25)


def puu40(rng):
    """The garbage bin tipping over: a hollow knock of the bin's body, two
    small bounces, and the rubbish rattling out."""
    dur = 1.2
    out = np.zeros(int(dur * SR))
    # a short tilt scrape before the fall
    sc = synth.shaped_noise(int(0.1 * SR), rng, lo=300, hi=2500) * envelope(_t(0.1), [(0, 0), (0.05, 1), (0.1, 0)])
    place(out, 0.0, sc, 0.08)
    body = ([142.0, 311.0, 498.0, 760.0, 1130.0], [0.16, 0.11, 0.07, 0.05, 0.03], [1.0, 0.7, 0.45, 0.3, 0.2])
    for at, g, shift in [(0.09, 1.0, 1.0), (0.29, 0.35, 1.03), (0.4, 0.15, 1.05)]:
        f = [x * shift for x in body[0]]
        place(out, at, modal(f, body[1], body[2], 0.5, rng), 0.5 * g)
        place(out, at, burst(0.03, 0.006, rng, lo=300, hi=6000), 0.25 * g)
    # rubbish spilling: paper and small things, thinning out
    for _ in range(22):
        at = 0.12 + rng.exponential(0.18)
        if at > dur - 0.1:
            continue
        if rng.random() < 0.6:
            c = burst(rng.uniform(0.01, 0.04), rng.uniform(0.004, 0.012), rng, lo=1200, hi=7000)
        else:
            f0 = rng.uniform(900, 2800)
            c = modal([f0, f0 * 2.3], [0.02, 0.01], [1.0, 0.4], 0.08, rng)
        place(out, at, c, rng.uniform(0.04, 0.14) * math.exp(-(at - 0.12) / 0.5))
    out = room(out, rng, rt60=0.4, wet=0.15)
    return synth.fade(out, fade_out=0.1)


def drag01(rng):
    """One push of the heavy wooden shelf: a low, juddering scrape on the floor
    (stick-slip), the shelf's wooden body resonating, a faint creak. Lasts
    1.15 s, inside the 80 frames (1.33 s) between two pushes."""
    dur = 1.15
    t = _t(dur)
    n = len(t)
    # stick-slip pulses at an irregular 14..22 Hz
    exc = np.zeros(n)
    at = 0.02
    while at < dur:
        g = burst(0.03, rng.uniform(0.004, 0.01), rng, lo=60, hi=2500, tilt=-3)
        place(exc, at, g, rng.uniform(0.6, 1.0))
        at += 1.0 / rng.uniform(14.0, 22.0)
    grind = synth.shaped_noise(n, rng, lo=50, hi=1400, tilt_db_per_oct=-4.0)
    speed = envelope(t, [(0, 0), (0.08, 0.8), (0.18, 1.0), (0.7, 0.95), (0.95, 0.45), (1.1, 0.05), (dur, 0)])
    src = (0.6 * exc + 0.35 * grind) * speed
    body = np.zeros(n)
    for f, q, a in [(96.0, 6.0, 1.0), (210.0, 8.0, 0.8), (355.0, 9.0, 0.55), (620.0, 7.0, 0.3)]:
        b, aa = synth.bandpass_coeffs(f, q)
        body += a * synth.biquad(src, b, aa)
    out = 0.55 * body + 0.25 * synth.onepole_lp(src, 1800.0)
    # a faint creak of the shelf's joints
    creak_f = envelope(t, [(0, 420), (0.5, 470), (1.0, 400), (dur, 400)])
    pulses = np.zeros(n)
    pt = 0.25
    while pt < 0.85:
        place(pulses, pt, np.array([1.0]))
        pt += 1.0 / rng.uniform(70.0, 95.0)
    creak = synth.svf_bandpass_tv(pulses, creak_f * 2.2, 14.0)
    out += 0.9 * creak * envelope(t, [(0, 0), (0.3, 1), (0.8, 1), (0.9, 0), (dur, 0)])
    out = room(out, rng, rt60=0.4, wet=0.12)
    return synth.fade(out, fade_in=0.004, fade_out=0.12)


def crash14(rng):
    """The radio breaking: a hard knock, the plastic case cracking, a spring
    twang inside, debris scattering and a few glassy tinkles of the dial."""
    dur = 1.6
    out = np.zeros(int(dur * SR))
    place(out, 0.0, modal([88.0, 176.0, 265.0, 430.0], [0.12, 0.08, 0.06, 0.04], [1.0, 0.6, 0.4, 0.3], 0.4, rng), 0.6)
    place(out, 0.0, burst(0.12, 0.025, rng, lo=150, hi=9000, tilt=-1.5), 0.6)
    for i in range(6):  # cracks
        place(out, 0.004 + 0.006 * i + rng.uniform(0, 0.004),
              burst(0.01, rng.uniform(0.0008, 0.002), rng, lo=1800, hi=9000), rng.uniform(0.3, 0.6))
    # spring twang, gliding down a little with a wobble
    tt = _t(0.8)
    f = 410.0 - 30.0 * tt / 0.8 + 6.0 * np.sin(TWO_PI * 7.0 * tt)
    ph = TWO_PI * np.cumsum(f) / SR
    spring = _tail_fade((np.sin(ph) + 0.4 * np.sin(2.01 * ph) + 0.2 * np.sin(3.03 * ph)) * np.exp(-tt / 0.22))
    place(out, 0.03, spring, 0.12)
    # debris
    for _ in range(46):
        at = 0.03 + rng.exponential(0.2)
        if at > dur - 0.15:
            continue
        f0 = rng.uniform(1300, 5200)
        c = modal([f0, f0 * rng.uniform(1.9, 2.7), f0 * rng.uniform(3.1, 4.4)],
                  [rng.uniform(0.008, 0.03), 0.01, 0.006], [1.0, 0.5, 0.3], 0.12, rng)
        tick = burst(0.01, 0.002, rng, lo=1000, hi=8000)
        c[: len(tick)] += 0.5 * tick
        place(out, at, c, rng.uniform(0.05, 0.25) * math.exp(-(at - 0.03) / 0.45))
    for at in [0.09, 0.16, 0.27, 0.41]:  # dial glass
        f0 = rng.uniform(3800, 6500)
        place(out, at, modal([f0, f0 * 1.5], [0.06, 0.03], [1.0, 0.3], 0.25, rng), 0.07)
    out = room(out, rng, rt60=0.5, wet=0.15)
    return synth.fade(out, fade_out=0.15)


def gatyan2(rng):
    """The radio's clunk ("gachan"): a latch click, a heavier knock of the
    casing and a short rattle; stereo."""
    dur = 0.65
    out = np.zeros((2, int(dur * SR)))
    place2(out, 0.0, burst(0.01, 0.0015, rng, lo=2000, hi=9000), -0.2, 0.35)
    place2(out, 0.0, modal([2300.0, 3700.0], [0.012, 0.008], [1.0, 0.6], 0.05, rng), -0.2, 0.2)
    knock = modal([228.0, 604.0, 1385.0, 2740.0], [0.09, 0.06, 0.035, 0.02], [1.0, 0.8, 0.5, 0.3], 0.4, rng)
    place2(out, 0.035, knock, 0.0, 0.7)
    place2(out, 0.035, burst(0.04, 0.007, rng, lo=250, hi=7000, tilt=-1.5), 0.0, 0.4)
    for i, (at, pan) in enumerate([(0.085, 0.3), (0.11, -0.25), (0.128, 0.15), (0.16, 0.35)]):
        f0 = rng.uniform(1600, 3600)
        c = modal([f0, f0 * 2.6], [0.015, 0.008], [1.0, 0.4], 0.06, rng)
        place2(out, at, c, pan, 0.22 * (0.8 ** i))
    out = room(out, rng, rt60=0.35, wet=0.12)
    return synth.fade(out, fade_out=0.08)


def osiire(rng):
    """A sliding closet door (oshiire fusuma): a wooden rumble on the rail that
    speeds up and slows down, moving across the stereo field, and a soft knock
    as the door comes to rest."""
    dur = 1.15
    t = _t(dur)
    n = len(t)
    speed = envelope(t, [(0, 0), (0.12, 0.6), (0.3, 1.0), (0.7, 0.9), (0.88, 0.3), (0.93, 0.0), (dur, 0)])
    rumble = synth.shaped_noise(n, rng, lo=60, hi=900, tilt_db_per_oct=-3.0)
    hiss = synth.shaped_noise(n, rng, lo=1200, hi=5000, tilt_db_per_oct=-3.0)
    # irregularities of the rail: slow random amplitude flutter
    flutter = synth.shaped_noise(n, rng, lo=8, hi=45)
    flutter = 1.0 + 0.35 * flutter / np.max(np.abs(flutter))
    wood = np.zeros(n)
    src = rumble * speed * flutter
    for f, q, a in [(170.0, 5.0, 1.0), (330.0, 6.0, 0.6), (610.0, 5.0, 0.3)]:
        b, aa = synth.bandpass_coeffs(f, q)
        wood += a * synth.biquad(src, b, aa)
    mono = 0.7 * wood + 0.3 * src + 0.08 * hiss * speed ** 1.5
    pan = envelope(t, [(0, -0.45), (1.0, 0.45), (dur, 0.45)])
    a = (pan + 1.0) * math.pi / 4.0
    out = np.stack([mono * np.cos(a), mono * np.sin(a)]) * math.sqrt(2.0)
    knock = modal([182.0, 425.0, 905.0, 1600.0], [0.07, 0.05, 0.03, 0.015], [1.0, 0.7, 0.4, 0.2], 0.3, rng)
    knock += np.pad(burst(0.02, 0.004, rng, lo=300, hi=5000), (0, len(knock) - int(0.02 * SR)))
    place2(out, 0.925, knock, 0.45, 0.35)
    out = room(out, rng, rt60=0.4, wet=0.14)
    return synth.fade(out, fade_in=0.003, fade_out=0.08)


def soundlogo38(rng):
    """A tip unlocked: a music-box arpeggio rising into a shimmering chord with a
    warm swell underneath and a few sparkles; D major."""
    dur = 2.6
    out = np.zeros((2, int(dur * SR)))
    notes = ["D6", "F#6", "A6", "D7"]
    for i, m in enumerate(notes):
        place2(out, 0.09 * i, synth.music_box(m, 0.8, rng), -0.3 + 0.2 * i, 0.9)
        place2(out, 0.09 * i, synth.celesta(synth.midi(m) - 12, 0.6, rng), -0.2 + 0.15 * i, 0.5)
    for m, pan in [("A6", -0.3), ("D7", 0.1), ("F#7", 0.35)]:
        place2(out, 0.38, synth.celesta(m, 0.55, rng), pan, 0.45)
    sw = synth.pad_note("D4", 0.7, rng, attack=0.25, release=1.2, harmonics=6, bright=1.0)
    sw += synth.pad_note("A4", 0.7, rng, attack=0.25, release=1.2, harmonics=6, bright=1.0)
    k = min(sw.shape[1], out.shape[1])
    out[:, :k] += 2.2 * sw[:, :k]
    for _ in range(10):
        at = rng.uniform(0.4, 1.6)
        f0 = rng.uniform(3500, 7000)
        place2(out, at, modal([f0], [0.05], [1.0], 0.2, rng), rng.uniform(-0.7, 0.7), 0.05)
    ir = synth.make_ir(rng, rt60=1.6, predelay=0.015)
    out = synth.reverb(out, ir, wet=0.3)[:, : out.shape[1]]
    return synth.fade(out, fade_out=0.4)


def button03b(rng):
    """Choosing a tip: a small soft wooden 'pok' with a falling pitch."""
    dur = 0.22
    t = _t(dur)
    f = 1100.0 * np.exp(-t / 0.03) + 780.0
    ph = TWO_PI * np.cumsum(f) / SR
    out = np.sin(ph) * np.exp(-t / 0.045) + 0.3 * np.sin(2.0 * ph) * np.exp(-t / 0.02)
    out += 0.2 * np.sin(0.5 * ph) * np.exp(-t / 0.035)  # a little wooden body below
    out += 0.15 * np.pad(burst(0.004, 0.001, rng, lo=2000, hi=9000), (0, len(t) - int(0.004 * SR)))
    out = room(out, rng, rt60=0.25, wet=0.08)
    return synth.fade(out, fade_in=0.0005, fade_out=0.05)


def cancel7(rng):
    """The neighbour appears: a low, heavy boom, a dissonant metallic cluster
    that swells and beats, and a dark breath of noise, in a large dark space."""
    dur = 3.4
    t = _t(dur)
    n = len(t)
    out = np.zeros((2, n))
    f = 52.0 - 10.0 * (1 - np.exp(-t / 0.5))
    boom = np.sin(TWO_PI * np.cumsum(f) / SR) * np.exp(-t / 0.7)
    boom += 0.5 * np.sin(2 * TWO_PI * np.cumsum(f) / SR) * np.exp(-t / 0.35)
    boom *= np.minimum(1.0, t / 0.004)
    place2(out, 0.0, boom, 0.0, 0.8)
    place2(out, 0.0, burst(0.3, 0.06, rng, lo=40, hi=600, tilt=-4), 0.0, 0.5)
    swell = envelope(t, [(0, 0), (0.15, 0.5), (0.6, 1.0), (1.6, 0.6), (3.0, 0.1), (dur, 0)])
    for fr, pan, g in [(233.1, -0.5, 0.5), (246.9, 0.5, 0.5), (349.2, -0.2, 0.3), (370.0, 0.3, 0.3),
                       (523.3, 0.0, 0.12), (554.4, -0.1, 0.1)]:
        trem = 1.0 + 0.25 * np.sin(TWO_PI * rng.uniform(3.0, 5.5) * t + rng.uniform(0, TWO_PI))
        ph = TWO_PI * fr * t + 0.004 * fr / 5.0 * np.sin(TWO_PI * 5.0 * t)
        tone = np.sin(ph) + 0.35 * np.sin(2.76 * ph) * np.exp(-t / 0.8) + 0.15 * np.sin(4.1 * ph)
        place2(out, 0.0, tone * trem * swell, pan, g * 0.3)
    breath = synth.shaped_noise(n, rng, lo=150, hi=2200, tilt_db_per_oct=-4.5)
    place2(out, 0.0, breath * envelope(t, [(0, 0), (0.8, 0.6), (2.0, 0.25), (dur, 0)]), 0.0, 0.08)
    ir = synth.make_ir(rng, rt60=2.8, predelay=0.03, dark=1.8)
    out = synth.reverb(out, ir, wet=0.35)[:, :n]
    return synth.fade(out, fade_out=0.5)


# path -> (builder, kind, volume the game plays it at); kinds: ("wav", rate, bits,
# channels) or ("mp3", bitrate, mono, ID3 title or None). "seShelf" and
# "seGetTips" are played as one-shots at 0.3 (playMulti).
SFX = {
    "se_old_pack00/paper01.wav": (paper01, ("wav", 44100, 16, 2), 1.0),
    "freeSound/game01/game01/button01b.mp3": (button01b, ("mp3", 96, True, None), 0.3),
    "se_old_pack00/puu40.wav": (puu40, ("wav", 22050, 8, 1), 0.4),
    "se_old_pack00/drag01.wav": (drag01, ("wav", 44100, 8, 1), 0.3),
    "se_old_pack00/crash14.wav": (crash14, ("wav", 44100, 8, 1), 0.2),
    "original/SE/gatyan2.wav": (gatyan2, ("wav", 44100, 16, 2), 0.1),
    "original/SE/osiire.wav": (osiire, ("wav", 44100, 16, 2), 0.3),
    "pocketsound/soundlogo38.mp3": (soundlogo38, ("mp3", 128, False, "soundlogo38"), 0.3),
    "freeSound/game01/game01/button03b.mp3": (button03b, ("mp3", 96, True, None), 0.2),
    "pocketsound/cancel7.mp3": (cancel7, ("mp3", 112, False, "cancel7"), 0.7),
}

# Each effect's loudest 0.1 s, at the volume the game plays it at, aims here:
# some 8 dB over the music at its game volume (about -30 LUFS, music.py).
EFFECT_LUFS = -22.0
PEAK_DB = -1.0
MAX_LIMIT_DB = 10.0  # at most this much peak limiting to reach the level


def level(x, target, report):
    """Scale x so that its loudest 0.1 s is at `target` LUFS, limiting peaks to
    PEAK_DB; when that would take more than MAX_LIMIT_DB of limiting, settle for
    less loudness."""
    ceiling = synth.undb(PEAK_DB)

    def loud(y):  # as played: the engine puts a mono sound in both channels
        return measure.short_max(np.stack([y, y]) if y.ndim == 1 else y, SR)
    g = synth.undb(target - loud(x))
    y = x
    for _ in range(6):
        peak = np.max(np.abs(x)) * g
        over = synth.db(peak / ceiling)
        if over > MAX_LIMIT_DB:
            g *= synth.undb(MAX_LIMIT_DB - over)
        y = x * g
        if np.max(np.abs(y)) > ceiling:
            y = synth.limit(y, PEAK_DB - 0.05)
        got = loud(y)
        if abs(got - target) < 0.2 or over >= MAX_LIMIT_DB:
            break
        g *= synth.undb(target - got)
    report.append(f"loudest 0.1 s {loud(y):.1f} LUFS (target {target:.1f}), "
                  f"peak {measure.peak_db(y):.1f} dBFS, limited by {max(0.0, synth.db(np.max(np.abs(x)) * g / ceiling)):.1f} dB")
    return y


def build(out_root, names=None, log=print):
    for i, (rel, (fn, kind, volume)) in enumerate(SFX.items()):
        fname = rel.rsplit("/", 1)[-1]
        if names and fname not in names:
            continue
        rng = np.random.default_rng(1000 + i)
        report = []
        x = level(fn(rng), EFFECT_LUFS - synth.db(volume), report)
        path = f"{out_root}/sound/{rel}"
        if kind[0] == "wav":
            _, rate, bits, ch = kind
            y = x
            if rate != SR:
                y = synth.resample_linear_band_limited(x, SR, rate)
                if np.max(np.abs(y)) > synth.undb(PEAK_DB):
                    y = synth.limit(y, PEAK_DB, sr=rate)
            synth.write_wav(path, y, rate, bits, ch, seed=2000 + i)
        else:
            _, bitrate, mono, title = kind
            synth.write_mp3(path, x, bitrate=bitrate, mono=mono, title=title, seed=2000 + i)
        log(f"{fname}: {x.shape[-1] / SR:.3f} s, {kind}, game volume {volume}: " + "; ".join(report))
