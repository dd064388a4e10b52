"""A tiny score layer over synth.py: bars and beats, melodies written as text,
arpeggiated accompaniment and pads from chord voicings, one stereo layer per part,
and a mix that sets each layer's level relative to the others."""

import math
import zlib

import numpy as np

from . import synth
from .synth import SR


def active_rms(buf, block=4410, window_db=30.0):
    """RMS over the 0.1 s blocks where the part actually plays (within
    window_db of its loudest block), so sparse parts are not over-boosted."""
    mono = np.mean(buf ** 2, axis=0)
    k = len(mono) // block
    if k == 0:
        return math.sqrt(np.mean(mono)) + 1e-12
    p = mono[: k * block].reshape(k, block).mean(axis=1)
    act = p[p >= p.max() * 10 ** (-window_db / 10)]
    return math.sqrt(np.mean(act)) + 1e-12


class Score:
    def __init__(self, beat_samples, beats_per_bar, bars, circular, seed, time_map=None):
        self.spb = beat_samples
        self.bpb = beats_per_bar
        self.bars = bars
        self.length = beats_per_bar * bars * beat_samples
        self.circular = circular
        self.rng = np.random.default_rng(seed)
        self.seed = seed
        self.time_map = time_map  # beats -> samples, for tempo changes (non-loops)
        self.layers = {}
        self._cache = {}

    # -- time ------------------------------------------------------------
    def at(self, bar, beat=0.0):
        b = bar * self.bpb + beat
        return self.time_map(b) if self.time_map else b * self.spb

    def seconds(self, bar, beat, dur_beats):
        return (self.at(bar, beat + dur_beats) - self.at(bar, beat)) / SR

    def layer(self, name):
        if name not in self.layers:
            self.layers[name] = synth.Track(samples=self.length, circular=self.circular)
        return self.layers[name]

    # -- notes -------------------------------------------------------------
    def _render(self, inst, m, vel, dur, **kw):
        key = (inst, synth.midi(m), round(vel, 2), round(dur, 2), tuple(sorted(kw.items())))
        if key not in self._cache:
            rng = np.random.default_rng([self.seed, zlib.crc32(repr(key).encode())])
            m_, vel_, dur_ = key[1], key[2], key[3]
            if inst == "piano":
                sig = synth.piano(m_, vel_, dur_, rng, **kw)
            elif inst == "box":
                sig = synth.music_box(m_, vel_, rng, **kw)
            elif inst == "celesta":
                sig = synth.celesta(m_, vel_, rng, **kw)
            elif inst == "pad":
                sig = synth.pad_note(m_, dur_, rng, **kw) * vel_
            else:
                raise ValueError(inst)
            self._cache[key] = sig
        return self._cache[key]

    def note(self, layer, inst, bar, beat, m, dur_beats, vel, pan=0.0, jitter_ms=0.0, vel_jitter=0.0, **kw):
        start = self.at(bar, beat)
        if jitter_ms:
            start += self.rng.uniform(-jitter_ms, jitter_ms) * SR / 1000.0
        if vel_jitter:
            vel = float(np.clip(vel * (1.0 + self.rng.uniform(-vel_jitter, vel_jitter)), 0.05, 1.0))
        dur = self.seconds(bar, beat, dur_beats)
        sig = self._render(inst, m, vel, dur, **kw)
        self.layer(layer).add(start, sig, pan=pan)

    # -- melodies ------------------------------------------------------------
    def swell(self, bar, beat, phrase_bars=4, depth=0.12):
        """Phrase dynamics: louder towards the middle of each phrase of
        phrase_bars bars (counted from bar 0), softer at its ends."""
        x = ((bar % phrase_bars) * self.bpb + beat) / (phrase_bars * self.bpb)
        return 1.0 + depth * (math.sin(math.pi * x) - 0.5)

    def melody(self, layer, inst, start_bar, text, vel=0.5, transpose=0, pan=0.0, legato=1.0,
               jitter_ms=6.0, vel_jitter=0.06, accent=0.08, swell=0.12, **kw):
        """text: bars separated by '|', tokens NOTE:BEATS or r:BEATS; each bar must
        fill the metre exactly."""
        for i, bar_text in enumerate(text.split("|")):
            bar = start_bar + i
            pos = 0.0
            for tok in bar_text.split():
                name, d = tok.split(":")
                d = float(d)
                if name != "r":
                    v = vel * (1.0 + (accent if abs(pos) < 1e-9 else 0.0)) * self.swell(bar, pos, depth=swell)
                    self.note(layer, inst, bar, pos, synth.midi(name) + transpose, d * legato, v, pan,
                              jitter_ms, vel_jitter, **kw)
                pos += d
            if abs(pos - self.bpb) > 1e-6:
                raise ValueError(f"bar {bar} of melody has {pos} beats: {bar_text!r}")

    # -- harmony -------------------------------------------------------------
    @staticmethod
    def chord_bars(text):
        """'Dm | A7sus4:2 A7:1 | ...' -> [[(name, beats or None)], ...]"""
        out = []
        for bar_text in text.split("|"):
            segs = []
            for tok in bar_text.split():
                if ":" in tok:
                    name, d = tok.split(":")
                    segs.append((name, float(d)))
                else:
                    segs.append((tok, None))
            out.append(segs)
        return out

    def _segments(self, start_bar, chords):
        for i, segs in enumerate(self.chord_bars(chords)):
            bar = start_bar + i
            pos = 0.0
            for name, d in segs:
                d = d if d is not None else (self.bpb - pos) / sum(1 for s in segs if s[1] is None)
                yield bar, pos, name, d
                pos += d

    def arpeggio(self, layer, inst, start_bar, chords, voicings, pattern, step, vel=0.3, pan_spread=0.35,
                 bass_accent=1.25, ring=0.4, jitter_ms=7.0, vel_jitter=0.08, **kw):
        """Broken chords: every `step` beats the next voicing index of `pattern`;
        each note rings (pedal) to the end of its chord segment plus `ring` beats."""
        for bar, pos, name, d in self._segments(start_bar, chords):
            v = [synth.midi(x) for x in voicings[name]]
            strikes = []
            p = pos
            while p < pos + d - 1e-9:
                idx = pattern[int(round(p / step)) % len(pattern)]
                strikes.append((p, idx, v[min(idx, len(v) - 1)]))
                p += step
            for j, (p, idx, m) in enumerate(strikes):
                # the note rings to the end of the chord (pedal), or until the
                # same key is struck again, which takes over its string
                again = [q for q, _, m2 in strikes[j + 1:] if m2 == m]
                dur = (again[0] - p + 0.15) if again else pos + d - p + ring
                vv = vel * (bass_accent if idx == 0 else 1.0) * self.swell(bar, p, depth=0.08)
                pan = pan_spread * (m - 60) / 24.0
                self.note(layer, inst, bar, p, m, dur, min(vv, 1.0), max(-0.8, min(0.8, pan)),
                          jitter_ms, vel_jitter, **kw)

    def block(self, layer, inst, start_bar, chords, voicings, vel=0.3, roll_beats=0.0, ring=0.3, beats=(0.0,),
              pan_spread=0.35, **kw):
        """Chords struck (optionally rolled) at the given beats of each segment."""
        for bar, pos, name, d in self._segments(start_bar, chords):
            v = [synth.midi(x) for x in voicings[name]]
            for b in beats:
                if b >= d:
                    continue
                for j, m in enumerate(v):
                    at = pos + b + j * roll_beats
                    dur = pos + d - at + ring
                    pan = pan_spread * (m - 60) / 24.0
                    self.note(layer, inst, bar, at, m, dur, vel * (1.15 if j == 0 else 1.0), pan, 5.0, 0.06, **kw)

    def pad(self, layer, start_bar, chords, voicings, pick=None, vel=1.0, transpose=0, overlap=0.5, **kw):
        for bar, pos, name, d in self._segments(start_bar, chords):
            notes = voicings[name]
            notes = notes[pick] if pick is not None else notes
            for m in notes:
                self.note(layer, "pad", bar, pos, synth.midi(m) + transpose, d + overlap, vel, 0.0, 0.0, 0.0, **kw)

    # -- mix -------------------------------------------------------------------
    def mix(self, levels, ir=None, wet=0.3, wet_layers=None, report=None):
        """levels: layer -> dB; each layer is first set to RMS 0 dB (over the whole
        piece) and then to its level, so parts keep their balance whatever the
        instruments' raw gains. Reverb on the sum (or on wet_layers only)."""
        n = max(t.n for t in self.layers.values())
        dry = np.zeros((2, n))
        send = np.zeros((2, n))
        for name, track in self.layers.items():
            buf = track.buf
            if buf.shape[1] < n:
                buf = np.pad(buf, ((0, 0), (0, n - buf.shape[1])))
            rms = active_rms(buf)
            g = synth.undb(levels.get(name, 0.0)) / rms
            dry += buf * g
            if wet_layers is None or name in wet_layers:
                send += buf * g * (wet_layers[name] if wet_layers else 1.0)
            if report is not None:
                report.append(f"{name}: raw rms {synth.db(rms):.1f} dB -> {levels.get(name, 0.0):+.1f} dB")
        if ir is None:
            return dry
        wetsig = synth.reverb(send, ir, wet=1.0, circular=self.circular) - (send if self.circular else np.pad(send, ((0, 0), (0, ir.shape[1] - 1))))
        if not self.circular:
            dry = np.pad(dry, ((0, 0), (0, ir.shape[1] - 1)))
        return dry + wet * wetsig
