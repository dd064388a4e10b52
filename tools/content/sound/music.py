"""Lanternfall's six pieces of music (the game's music table).

Loops (tsuki, oyasumi, one_week, estate, kaze) are rendered circularly: every
note's ring and the reverb tail that run past the loop's end are folded onto
its start, the loop body lasts a whole number of bars, and the body is followed
by a copy of its own first 0.01 s, so that the engine's loop (from 0 to
length - 0.01 s) jumps from the body's last sample to sample 0 exactly
where the music continues anyway.
"""

import math

import numpy as np

from . import measure, synth
from .score import Score
from .synth import SR

ROOT = "sound/original/original/"


# Loudness of the files (integrated, LUFS). The game plays music at 0.2 to 0.45
# and effects at 0.1 to 1.0; at these levels the music sits some
# 6 to 10 dB under the effects (tools/content/check_sounds.py prints the balance).
MUSIC_LUFS = -23.0
PEAK_MAX_DB = -1.5


def _master(x, lufs=MUSIC_LUFS, lowcut=45.0, circular=True, report=None):
    """Remove sub-bass rumble, then set the loudness; the peak must stay under
    PEAK_MAX_DB (the level is lowered instead if it would not)."""
    def gain(f):
        return synth.smoothstep((f - lowcut * 0.5) / lowcut)
    y = np.stack([synth.spectral_filter(c, gain, circular=circular) for c in x])
    now, _ = measure.loudness(y, SR)
    g = synth.undb(lufs - now)
    peak = np.max(np.abs(y)) * g
    if peak > synth.undb(PEAK_MAX_DB):
        g *= synth.undb(PEAK_MAX_DB) / peak
    y = y * g
    if report is not None:
        after, _ = measure.loudness(y, SR)
        report.append(f"master: {after:.1f} LUFS, peak {measure.peak_db(y):.1f} dBFS")
    return y


# ---------------------------------------------------------------------------
# tsuki: title music. D minor, 3/4, 72 bpm, 26 bars (65 s). Music box over a
# rolling piano, soft pad. Two bars of accompaniment alone, A, B, A'.
# ---------------------------------------------------------------------------

TSUKI_VOICINGS = {
    "Dm": ["D3", "A3", "F4", "A4"],
    "Bbmaj7": ["Bb2", "F3", "D4", "A4"],
    "Gm7": ["G2", "D3", "Bb3", "F4"],
    "Gm6": ["G2", "D3", "Bb3", "E4"],
    "A7": ["A2", "E3", "C#4", "G4"],
    "A7sus4": ["A2", "E3", "D4", "G4"],
    "F": ["F2", "C3", "A3", "F4"],
    "C/E": ["E2", "C3", "G3", "C4"],
    "Am": ["A2", "E3", "C4", "E4"],
    "D": ["D3", "A3", "F#4", "A4"],
}

TSUKI_A = ("F5:1.5 E5:.5 D5:1 | F5:1.5 G5:.5 A5:1 | Bb5:1 A5:1 G5:1 | A5:1.5 G5:.5 E5:1 | "
           "F5:1.5 E5:.5 D5:1 | D6:1.5 C6:.5 Bb5:1 | Bb5:1.5 A5:.5 G5:1")
TSUKI_A_END = "D5:3"
TSUKI_A2_END = "A5:2 r:1"
TSUKI_B = ("C6:1.5 A5:.5 F5:1 | G5:1.5 E5:.5 C5:1 | D5:1 F5:1 A5:1 | C6:1.5 B5:.5 A5:1 | "
           "A5:1.5 G5:.5 F5:1 | G5:1 Bb5:1 D6:1 | D6:1.5 E6:.5 D6:1 | C#6:2 E5:1")
TSUKI_CH_INTRO = "Dm | Bbmaj7"
TSUKI_CH_A = "Dm | Bbmaj7 | Gm7 | A7 | Dm | Bbmaj7 | Gm6 | Dm"
TSUKI_CH_A2 = "Dm | Bbmaj7 | Gm7 | A7 | Dm | Bbmaj7 | Gm6 | A7"
TSUKI_CH_B = "F | C/E | Dm | Am | Bbmaj7 | Gm7 | A7sus4 | A7"


def tsuki(report):
    s = Score(36672, 3, 26, circular=True, seed=101)  # 72.1 bpm; 2483 MP3 frames
    chords = " | ".join([TSUKI_CH_INTRO, TSUKI_CH_A, TSUKI_CH_B, TSUKI_CH_A2])
    s.arpeggio("acc", "piano", 0, chords, TSUKI_VOICINGS, [0, 1, 2, 3, 2, 1], 0.5, vel=0.32)
    s.pad("pad", 0, chords, TSUKI_VOICINGS, pick=slice(1, None), attack=1.2, release=1.6, bright=0.8)
    # A: music box an octave up
    s.melody("box", "box", 2, TSUKI_A + " | " + TSUKI_A_END, vel=0.75, transpose=12, pan=0.2, jitter_ms=3)
    # B: the piano sings, the music box answers on the chord
    s.melody("lead", "piano", 10, TSUKI_B, vel=0.5, pan=0.05)
    glints = [("A6", "F6"), ("G6", "E6"), ("F6", "D6"), ("E6", "C6"),
              ("F6", "D6"), ("D6", "Bb5"), ("D6", "A5"), ("C#6", "A5")]
    for i, (a, b) in enumerate(glints):
        s.note("box", "box", 10 + i, 1.0, a, 2.0, 0.35, 0.3, 3, 0.1)
        s.note("box", "box", 10 + i, 2.0, b, 1.0, 0.3, 0.3, 3, 0.1)
    # A': music box again, the piano doubling softly below
    a2 = TSUKI_A + " | " + TSUKI_A2_END
    s.melody("box", "box", 18, a2, vel=0.8, transpose=12, pan=0.2, jitter_ms=3)
    s.melody("lead", "piano", 18, a2, vel=0.34, pan=0.05)
    ir = synth.make_ir(np.random.default_rng(11), rt60=2.8, predelay=0.02)
    mix = s.mix({"acc": -6.0, "pad": -17.0, "box": -3.0, "lead": -4.0}, ir=ir, wet=0.32, report=report)
    return _master(mix, report=report)


# ---------------------------------------------------------------------------
# oyasumi: room music. C major, 4/4, 60 bpm, 16 bars (64 s). Quiet piano,
# sparse melody, the music box joining in the second half.
# ---------------------------------------------------------------------------

OYASUMI_VOICINGS = {
    "Cmaj7": ["C3", "G3", "B3", "E4"],
    "G/B": ["B2", "D3", "G3", "D4"],
    "Am7": ["A2", "E3", "G3", "C4"],
    "Em7": ["E2", "B2", "G3", "D4"],
    "Fmaj7": ["F2", "C3", "A3", "E4"],
    "C/E": ["E2", "C3", "G3", "C4"],
    "Dm7": ["D2", "A2", "F3", "C4"],
    "G7sus4": ["G2", "D3", "F3", "C4"],
    "G7": ["G2", "D3", "F3", "B3"],
}
OYASUMI_CH = ("Cmaj7 | G/B | Am7 | Em7 | Fmaj7 | C/E | Dm7 | G7sus4 | "
              "Fmaj7 | Em7 | Dm7 | Cmaj7 | Am7 | Fmaj7 | Dm7 | G7sus4:2 G7:2")
OYASUMI_MEL_1 = ("G5:1.5 E5:.5 D5:1 E5:1 | D5:3 B4:1 | C5:1.5 E5:.5 A5:2 | G5:3 r:1 | "
                 "A5:1.5 G5:.5 F5:1 E5:1 | E5:2 C5:2 | D5:1.5 E5:.5 F5:1 A5:1 | G5:4")
OYASUMI_MEL_2 = ("A5:1 C6:1 E6:2 | D6:1.5 B5:.5 G5:2 | F5:1.5 E5:.5 D5:1 C5:1 | E5:3 D5:1 | "
                 "C5:1.5 D5:.5 E5:2 | A5:2 G5:1 F5:1 | E5:2 D5:1 C5:1 | D5:4")


def oyasumi(report):
    s = Score(44100, 4, 16, circular=True, seed=202)  # 2450 MP3 frames
    s.arpeggio("acc", "piano", 0, OYASUMI_CH, OYASUMI_VOICINGS, [0, 1, 2, 3, 2, 1, 2, 3], 0.5, vel=0.26,
               bass_accent=1.3)
    s.pad("pad", 0, OYASUMI_CH, OYASUMI_VOICINGS, pick=slice(1, None), attack=1.8, release=2.2, bright=0.7)
    s.melody("lead", "piano", 0, OYASUMI_MEL_1 + " | " + OYASUMI_MEL_2, vel=0.45, pan=0.05, legato=1.1)
    s.melody("box", "box", 8, OYASUMI_MEL_2, vel=0.5, transpose=12, pan=0.25, jitter_ms=3)
    # a few high music-box glints in the first half, on beat 3
    for bar, m in [(1, "B6"), (3, "D7"), (5, "G6"), (7, "C7")]:
        s.note("box", "box", bar, 2.0, m, 1.0, 0.3, 0.3, 3, 0.1)
    ir = synth.make_ir(np.random.default_rng(22), rt60=2.5, predelay=0.018)
    mix = s.mix({"acc": -5.0, "pad": -18.0, "lead": -2.0, "box": -9.0}, ir=ir, wet=0.3, report=report)
    return _master(mix, report=report)


# ---------------------------------------------------------------------------
# one_week: the no-wake ending. A minor, 4/4, 54 bpm, 12 bars (53.3 s).
# Low rolled chords, a falling bass, a broken lullaby echoed by the music box.
# ---------------------------------------------------------------------------

ONE_WEEK_LUFS = -20.0  # played at 0.2, the quietest of the music

ONE_WEEK_VOICINGS = {
    "Am": ["A1", "A2", "E3", "C4"],
    "Am/G": ["G1", "G2", "E3", "C4"],
    "Fmaj7": ["F1", "F2", "C3", "A3", "E4"],
    "E7sus4": ["E1", "E2", "B2", "A3", "D4"],
    "E": ["E1", "E2", "B2", "G#3", "D4"],
    "Dm/F": ["F1", "F2", "D3", "A3"],
    "C/G": ["G1", "G2", "E3", "C4"],
}
ONE_WEEK_CH = ("Am | Am/G | Fmaj7 | E7sus4:2 E:2 | Am | Am/G | Dm/F | E7sus4:2 E:2 | "
               "Fmaj7 | C/G | Dm/F | E7sus4:2 E:2")
ONE_WEEK_MEL = ("r:1 E5:1 C5:1.5 B4:.5 | A4:4 | r:1 A4:1 C5:1 E5:1 | D5:2 B4:2 | "
                "C5:1.5 B4:.5 A4:2 | r:2 E5:1 D5:1 | C5:2 A4:2 | G#4:3 r:1 | "
                "A4:1 C5:1 F5:1 E5:1 | E5:3 r:1 | D5:1.5 C5:.5 A4:2 | B4:3 r:1")


def one_week(report):
    s = Score(48984, 4, 12, circular=True, seed=303)  # 54.0 bpm; 2041 MP3 frames
    s.block("acc", "piano", 0, ONE_WEEK_CH, ONE_WEEK_VOICINGS, vel=0.3, roll_beats=0.07, beats=(0.0, 2.0))
    s.pad("pad", 0, ONE_WEEK_CH, ONE_WEEK_VOICINGS, pick=slice(1, None), attack=2.5, release=3.0, bright=0.55)
    s.melody("lead", "piano", 0, ONE_WEEK_MEL, vel=0.4, pan=0.05, legato=1.2, jitter_ms=10)
    # the music box remembers the lullaby, late and far away
    for bar, notes in [(4, ["C6", "B5", "A5"]), (10, ["D6", "C6", "A5"])]:
        for j, m in enumerate(notes):
            s.note("box", "box", bar, 2.0 + j * 0.75, m, 1.0, 0.4, 0.4, 4, 0.1)
    ir = synth.make_ir(np.random.default_rng(33), rt60=3.6, predelay=0.03, dark=1.4)
    mix = s.mix({"acc": -3.0, "pad": -13.0, "lead": -3.0, "box": -12.0}, ir=ir, wet=0.4, report=report)
    return _master(mix, lufs=ONE_WEEK_LUFS, report=report)


# ---------------------------------------------------------------------------
# estate: tips music. F major, 6/8 (eighth = 150 bpm), 24 bars (57.6 s).
# A remembered summer: flowing piano, music box descant, warm pad.
# ---------------------------------------------------------------------------

ESTATE_VOICINGS = {
    "F": ["F2", "C3", "A3", "F4"],
    "Am/E": ["E2", "C3", "A3", "E4"],
    "Dm": ["D2", "A2", "F3", "D4"],
    "Bb": ["Bb1", "F2", "D3", "Bb3"],
    "F/A": ["A2", "F3", "C4", "F4"],
    "Gm7": ["G2", "D3", "F3", "Bb3"],
    "C7sus4": ["C3", "G3", "Bb3", "F4"],
    "C7": ["C3", "G3", "Bb3", "E4"],
    "Am": ["A2", "E3", "A3", "C4"],
    "Bb/C": ["C3", "Bb3", "D4", "F4"],
    "Bbmaj7": ["Bb1", "F2", "A3", "D4"],
    "Am7": ["A2", "E3", "G3", "C4"],
    "C/Bb": ["Bb2", "E3", "G3", "C4"],
    "D7": ["D3", "A3", "C4", "F#4"],
}
ESTATE_CH = ("F | Am/E | Dm | Bb | F/A | Gm7 | C7sus4 | C7 | "
             "Dm | Am | Bb | F/A | Gm7 | Bb/C | F | F | "
             "Bbmaj7 | Am7 | Gm7 | F/A | Bbmaj7 | C/Bb | Am7:3 D7:3 | Gm7:3 C7:3")
ESTATE_MEL_1 = ("A5:3 G5:2 F5:1 | E5:3 C5:3 | D5:2 E5:1 F5:2 A5:1 | G5:3 F5:2 D5:1 | "
                "F5:3 A5:2 C6:1 | Bb5:3 A5:2 G5:1 | G5:6 | E5:3 r:3 | "
                "F5:3 E5:2 D5:1 | C5:3 E5:3 | D5:2 F5:1 Bb5:2 A5:1 | A5:3 F5:3 | "
                "G5:2 A5:1 Bb5:2 D6:1 | C6:4 Bb5:1 G5:1 | A5:6 | r:6")
ESTATE_MEL_2 = ("D6:3 C6:2 A5:1 | C6:3 E5:3 | Bb5:3 A5:2 G5:1 | A5:3 F5:3 | "
                "F5:2 G5:1 A5:2 D6:1 | C6:3 G5:2 E5:1 | A5:3 F#5:3 | G5:3 E5:3")


def estate(report):
    s = Score(17640, 6, 24, circular=True, seed=404)  # 2205 MP3 frames
    s.arpeggio("acc", "piano", 0, ESTATE_CH, ESTATE_VOICINGS, [0, 1, 2, 3, 2, 1], 1.0, vel=0.27)
    s.pad("pad", 0, ESTATE_CH, ESTATE_VOICINGS, pick=slice(1, None), attack=1.5, release=2.0, bright=0.9)
    s.melody("lead", "piano", 0, ESTATE_MEL_1, vel=0.47, pan=0.05, legato=1.1)
    s.melody("lead", "piano", 16, ESTATE_MEL_2, vel=0.33, pan=0.05, legato=1.1)
    s.melody("box", "box", 16, ESTATE_MEL_2, vel=0.75, transpose=12, pan=0.25, jitter_ms=3)
    # music-box glints on the first half and a little run filling bar 15
    for bar, m in [(0, "C7"), (2, "A6"), (4, "C7"), (6, "Bb6"), (8, "A6"), (10, "F6"), (12, "D7")]:
        s.note("box", "box", bar, 3.0, m, 3.0, 0.3, 0.3, 3, 0.1)
    s.melody("box", "box", 15, "C6:1 F6:1 A6:1 C7:1 A6:1 F6:1", vel=0.45, pan=0.3, jitter_ms=3)
    ir = synth.make_ir(np.random.default_rng(44), rt60=2.4, predelay=0.016)
    mix = s.mix({"acc": -5.0, "pad": -15.0, "lead": -2.5, "box": -7.0}, ir=ir, wet=0.3, report=report)
    return _master(mix, report=report)


# ---------------------------------------------------------------------------
# r: credits music, played once, 41 s for the 40 s credits roll. The title's
# theme on the piano, the music box joining, B section, a slowing cadence and
# a final D major chord that rings out.
# ---------------------------------------------------------------------------

R_CH = "Dm | Bbmaj7 | Gm7 | A7 | Dm | Bbmaj7 | Gm6 | Dm | F | C/E | Bbmaj7 | Gm7 | A7sus4 | A7 | D"
R_B = "C6:1.5 A5:.5 F5:1 | G5:1.5 E5:.5 C5:1 | D5:1 F5:1 A5:1 | Bb5:1.5 A5:.5 G5:1 | D6:1.5 E6:.5 D6:1 | C#6:2 E6:1"
R_SECONDS = 41.0


def _r_time_map(beats):
    """72 bpm, slowing over the last three bars (beats 36..45) to about 52 bpm."""
    base = 36750.0
    if beats <= 36:
        return beats * base
    x = min(beats, 45.0) - 36.0
    # tempo factor rises linearly from 1 to 1.4 across 9 beats; integrate
    stretched = x + 0.4 * x * x / (2 * 9.0)
    extra = max(0.0, beats - 45.0) * 1.4
    return (36 + stretched + extra) * base


def r_credits(report):
    s = Score(36750, 3, 15, circular=False, seed=505, time_map=_r_time_map)
    s.length = int(R_SECONDS * SR)
    s.arpeggio("acc", "piano", 0, R_CH, TSUKI_VOICINGS, [0, 1, 2, 3, 2, 1], 0.5, vel=0.3, ring=0.6)
    s.pad("pad", 0, R_CH, TSUKI_VOICINGS, pick=slice(1, None), attack=1.5, release=3.0, bright=0.8, overlap=0.8)
    s.melody("lead", "piano", 0, TSUKI_A + " | " + TSUKI_A_END, vel=0.5, pan=0.05, legato=1.1)
    s.melody("box", "box", 4, "F5:1.5 E5:.5 D5:1 | D6:1.5 C6:.5 Bb5:1 | Bb5:1.5 A5:.5 G5:1 | D5:3",
             vel=0.7, transpose=12, pan=0.2, jitter_ms=3)
    s.melody("lead", "piano", 8, R_B, vel=0.5, pan=0.05, legato=1.1)
    s.melody("box", "box", 8, R_B, vel=0.55, transpose=12, pan=0.2, jitter_ms=3)
    # final D major: low octave, the chord, the melody's D and a slow music-box arpeggio upwards
    s.block("acc", "piano", 14, "D", {"D": ["D2", "D3", "A3", "F#4", "A4"]}, vel=0.38, roll_beats=0.12, ring=6.0)
    s.note("lead", "piano", 14, 0.3, "D6", 6.0, 0.45, 0.05)
    for j, m in enumerate(["D6", "F#6", "A6", "D7"]):
        s.note("box", "box", 14, 1.0 + j * 0.9, m, 1.0, 0.55 - 0.07 * j, 0.25, 2, 0.0)
    ir = synth.make_ir(np.random.default_rng(55), rt60=3.0, predelay=0.02)
    mix = s.mix({"acc": -5.0, "pad": -16.0, "lead": -2.5, "box": -6.0}, ir=ir, wet=0.32, report=report)
    n = int(R_SECONDS * SR)
    mix = mix[:, :n]
    mix = synth.fade(mix, fade_in=0.005, fade_out=1.5)
    return _master(mix, circular=False, report=report)


# ---------------------------------------------------------------------------
# kaze: winter wind, 30 s loop, 16-bit stereo WAVE. Periodic noise shaped in the
# frequency domain, gusts from periodic envelopes, whistles from narrow bands
# that glide in pitch; every component has a whole number of periods in the loop.
# ---------------------------------------------------------------------------

KAZE_SECONDS = 30
KAZE_LUFS = -22.0


def _periodic_env(n, rng, cycles, depth, floor):
    """Smooth positive envelope made of sinusoids with whole cycles per loop."""
    t = np.arange(n) / n
    e = np.zeros(n)
    for c, d in zip(cycles, depth):
        e += d * np.sin(2 * math.pi * c * t + rng.uniform(0, 2 * math.pi))
    e = (e - e.min()) / (e.max() - e.min())
    return floor + (1 - floor) * e ** 1.6


def _whistle(n, rng, centre, glide, bandwidth):
    """Narrow-band noise heterodyned onto a gliding centre frequency,
    centre * (1 + glide[t]); glide is periodic and the total phase advance over
    the loop is made a whole number of turns, so the result is periodic too."""
    base = synth.shaped_noise(n, rng, lo=0.0, hi=bandwidth, periodic=True)
    base2 = synth.shaped_noise(n, rng, lo=0.0, hi=bandwidth, periodic=True)
    freq = centre * (1.0 + glide)
    turns = np.sum(freq) / SR
    freq *= round(turns) / turns
    phase = 2 * math.pi * np.concatenate([[0.0], np.cumsum(freq)[:-1]]) / SR
    w = base * np.cos(phase) - base2 * np.sin(phase)
    return w / np.sqrt(np.mean(w ** 2))


def kaze(report):
    n = KAZE_SECONDS * SR
    rng = np.random.default_rng(606)
    out = np.zeros((2, n))
    # gusts: a slow swell with faster surges on it, about six strong ones per loop
    gust = _periodic_env(n, rng, [1, 2, 3, 5, 6, 8, 11], [0.8, 0.7, 0.6, 0.5, 0.35, 0.3, 0.2], 0.12)
    for ch in range(2):
        shift = int(rng.uniform(0.15, 0.45) * SR) * (1 if ch else -1)  # gusts reach the ears a little apart
        g = np.roll(gust, shift)
        # the body of the wind: dark noise, louder in the gusts
        dark = synth.shaped_noise(n, rng, lo=40, hi=700, tilt_db_per_oct=-3.0, periodic=True)
        out[ch] += 0.5 * dark * (0.3 + 0.7 * g)
        # air rushing past: brighter noise that comes only with the gusts
        air = synth.shaped_noise(n, rng, lo=300, hi=4500, tilt_db_per_oct=-4.5, periodic=True)
        out[ch] += 0.4 * air * g ** 1.8
        hiss = synth.shaped_noise(n, rng, lo=2500, hi=9000, tilt_db_per_oct=-3.0, periodic=True)
        out[ch] += 0.07 * hiss * g ** 2.5
        # a low howl round the house whose pitch rises with the gust
        howl = _whistle(n, rng, 230.0, 0.45 * (g - 0.5), 70.0)
        out[ch] += 0.16 * howl * (0.2 + 0.8 * g ** 2)
    # whistles at the window frame: narrow, rising and falling with the strong gusts
    for centre, rise, bw, lvl, pan in [(540.0, 0.35, 22.0, 0.3, -0.4), (810.0, 0.3, 28.0, 0.2, 0.45),
                                       (1210.0, 0.2, 35.0, 0.09, 0.1)]:
        g = np.roll(gust, int(rng.uniform(0.0, 0.4) * SR))
        env = np.clip((g - 0.35) / 0.65, 0, 1) ** 1.3
        w = _whistle(n, rng, centre, rise * (g - 0.5) + 0.03 * np.sin(2 * math.pi * 9 * np.arange(n) / n), bw)
        gl, gr = synth.pan_gains(pan)
        out[0] += lvl * w * env * gl
        out[1] += lvl * w * env * gr
    report.append(f"gust envelope min {gust.min():.2f} max {gust.max():.2f}")
    return _master(out, lufs=KAZE_LUFS, lowcut=35.0, report=report)


# file -> (builder, how it is written); loops are periodic bodies closed here
MUSIC = {
    "tsuki.mp3": (tsuki, dict(kind="mp3loop", bitrate=128, title="Tsuki")),
    "oyasumi.mp3": (oyasumi, dict(kind="mp3loop", bitrate=128)),
    "one_week.mp3": (one_week, dict(kind="mp3loop", bitrate=128)),
    "estate.mp3": (estate, dict(kind="mp3loop", bitrate=128, title="Estate")),
    "r.mp3": (r_credits, dict(kind="mp3", bitrate=128, title="R")),
    "kaze.wav": (kaze, dict(kind="wavloop")),
}


def build(out_root, names=None, log=print):
    for fname, (fn, how) in MUSIC.items():
        if names and fname not in names:
            continue
        report = []
        x = fn(report)
        path = f"{out_root}/{ROOT}{fname}"
        kind = how["kind"]
        if kind == "wavloop":
            what = f"loop body {x.shape[1]} samples ({x.shape[1] / SR:.3f} s) + {synth.loop_tail_count(x.shape[1])}"
            synth.write_wav(path, x, SR, 16, 2, seed=7, loop_tail=synth.loop_tail_count(x.shape[1]))
        elif kind == "mp3loop":
            synth.write_mp3_loop(path, x, bitrate=how["bitrate"], title=how.get("title"))
            what = f"loop body {x.shape[1]} samples ({x.shape[1] / SR:.3f} s) + {synth.loop_tail_count(x.shape[1])}"
        else:
            synth.write_mp3(path, x, bitrate=how["bitrate"], title=how.get("title"))
            what = f"{x.shape[1]} samples ({x.shape[1] / SR:.3f} s)"
        log(f"{fname}: {what}")
        for line in report:
            log("    " + line)
