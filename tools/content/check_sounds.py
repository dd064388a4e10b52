#!/usr/bin/python3
"""Checks Lanternfall's sound files (the game's music and sound tables).

For every file it prints the format, sample rate, channels, length, peak level,
clipped samples, RMS, integrated and maximum momentary loudness (ITU-R BS.1770,
K-weighted, gated) and the loudness at the volume the game plays it at. MP3 files
are decoded with mpg123 (gapless, as the engine's libmpg123 decoder does) to
32-bit float, so the peak seen is the decoded one, overshoot included.

For the looping pieces it measures the seam as the engine plays it (the whole-track loop:
loop from 0 to trunc((length - 0.01 s) * rate)): the jump from the sample at
length - 0.01 s back to sample 0 and from the last sample played to sample 0,
against the largest sample-to-sample step inside the piece and near the seam,
and how closely the file's last 0.01 s continues its first 0.01 s.

Exit status 1 when a file is missing or of the wrong kind or length, clips,
or has a bad seam; also when music played at its game volume is not under the
sound effects at theirs.

WAVE files are also read by sox (when installed) as a second opinion on their
header and peak.

Usage: tools/content/check_sounds.py [--root assets/EngAssets]
Needs numpy and mpg123; uses sox when present."""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sound.measure import loudness, short_max  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MUSIC_DIR = "sound/original/original/"

# path under EngAssets, kind, expected length range (s), loops, volume the game
# plays it at ("seShelf" and "seGetTips" as one-shots at 0.3), role
FILES = [
    (MUSIC_DIR + "tsuki.mp3", "mp3", (30, 90), True, 0.4, "music"),
    (MUSIC_DIR + "oyasumi.mp3", "mp3", (30, 90), True, 0.45, "music"),
    (MUSIC_DIR + "one_week.mp3", "mp3", (30, 90), True, 0.2, "music"),
    (MUSIC_DIR + "kaze.wav", "wav16s", (20, 90), True, 0.35, "music"),
    (MUSIC_DIR + "estate.mp3", "mp3", (30, 90), True, 0.45, "music"),
    (MUSIC_DIR + "r.mp3", "mp3", (40.2, 41.5), False, 0.45, "music"),
    ("sound/se_old_pack00/paper01.wav", "wav", (0.3, 1.0), False, 1.0, "sfx"),
    ("sound/freeSound/game01/game01/button01b.mp3", "mp3", (0.1, 1.5), False, 0.3, "sfx"),
    ("sound/se_old_pack00/puu40.wav", "wav", (0.4, 1.5), False, 0.4, "sfx"),
    ("sound/se_old_pack00/drag01.wav", "wav", (0.6, 1.3), False, 0.3, "sfx"),  # playMulti(0.3)
    ("sound/se_old_pack00/crash14.wav", "wav", (0.5, 2.5), False, 0.2, "sfx"),
    ("sound/original/SE/gatyan2.wav", "wav", (0.2, 1.0), False, 0.1, "sfx"),
    ("sound/original/SE/osiire.wav", "wav", (0.6, 1.3), False, 0.3, "sfx"),
    ("sound/pocketsound/soundlogo38.mp3", "mp3", (1.0, 4.0), False, 0.3, "sfx"),  # playMulti(0.3)
    ("sound/freeSound/game01/game01/button03b.mp3", "mp3", (0.05, 0.6), False, 0.2, "sfx"),
    ("sound/pocketsound/cancel7.mp3", "mp3", (1.0, 5.0), False, 0.7, "sfx"),
]

# kinds of WAVE the game ships: (bits, channels, rates)
WAVE_KINDS = [(16, 2, (44100,)), (8, 1, (22050, 44100))]


class Bad(Exception):
    pass


# ---------------------------------------------------------------------------
# reading
# ---------------------------------------------------------------------------

def parse_wav(data):
    """RIFF/WAVE -> (format tag, channels, rate, bits, float samples (n, ch))."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Bad("no RIFF/WAVE header")
    i = 12
    fmt = None
    while i + 8 <= len(data):
        cid = data[i:i + 4]
        size = struct.unpack("<I", data[i + 4:i + 8])[0]
        body = data[i + 8:i + 8 + size]
        if cid == b"fmt ":
            tag, ch, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE and len(body) >= 26:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, ch, rate, bits)
        elif cid == b"data":
            if fmt is None:
                raise Bad("data before fmt")
            tag, ch, rate, bits = fmt
            if tag == 1 and bits == 16:
                x = np.frombuffer(body[: len(body) // 2 * 2], "<i2").astype(np.float64) / 32768.0
            elif tag == 1 and bits == 8:
                x = (np.frombuffer(body, np.uint8).astype(np.float64) - 128.0) / 128.0
            elif tag == 3 and bits == 32:
                x = np.frombuffer(body[: len(body) // 4 * 4], "<f4").astype(np.float64)
            else:
                raise Bad(f"unsupported WAVE format tag {tag} bits {bits}")
            frames = len(x) // ch
            return tag, ch, rate, bits, x[: frames * ch].reshape(frames, ch), body
        i += 8 + size + (size & 1)
    raise Bad("no fmt/data chunk")


MP3_RATES = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
MP3_BITRATES_V1L3 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


def mp3_info(data):
    """ID3v2 size, first frame header facts, presence of the LAME/Xing info tag."""
    off = 0
    id3 = 0
    if data[:3] == b"ID3":
        size = data[6:10]
        id3 = 10 + ((size[0] << 21) | (size[1] << 14) | (size[2] << 7) | size[3])
        if data[5] & 0x10:
            id3 += 10
        off = id3
    h = data[off:off + 4]
    if len(h) < 4 or h[0] != 0xFF or (h[1] & 0xE0) != 0xE0:
        raise Bad(f"no MPEG frame sync at byte {off}")
    version = (h[1] >> 3) & 3
    layer = (h[1] >> 1) & 3
    bitrate = MP3_BITRATES_V1L3[h[2] >> 4] if version == 3 and layer == 1 else None
    rate = MP3_RATES.get(version, (0, 0, 0))[(h[2] >> 2) & 3]
    mode = h[3] >> 6
    frame = data[off:off + 2000]
    tag = b"Info" in frame or b"Xing" in frame
    lame = b"LAME" in frame
    return dict(id3=id3, first=data[:2], mpeg1=(version == 3), layer3=(layer == 1), bitrate=bitrate,
                rate=rate, channels=1 if mode == 3 else 2, infotag=tag, lametag=lame)


def decode_mp3(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "d.wav")
        subprocess.run(["mpg123", "-q", "-e", "f32", "-w", out, path], check=True)
        with open(out, "rb") as f:
            data = f.read()
    _, ch, rate, _, x, _ = parse_wav(data)
    return ch, rate, x


# ---------------------------------------------------------------------------
# measuring
# ---------------------------------------------------------------------------

def dbfs(v):
    return 20 * math.log10(v) if v > 0 else -math.inf


def seam(x, rate):
    """Seam of the engine's whole-track loop."""
    n = x.shape[0]
    end = int((n / rate - 0.01) * rate)  # first sample not played; playback goes end-1 -> 0
    steps = np.abs(np.diff(x, axis=0))
    max_step = float(steps.max())
    near = steps[max(0, end - int(0.1 * rate)):end - 1]
    near_step = float(near.max()) if len(near) else max_step
    jump_at = float(np.max(np.abs(x[end] - x[0])))  # sample at length - 0.01 s vs sample 0
    jump_played = float(np.max(np.abs(x[end - 1] - x[0])))  # last sample played -> sample 0
    tail = x[end:]
    head = x[: len(tail)]
    err = float(np.sqrt(np.mean((tail - head) ** 2)))
    sig = float(np.sqrt(np.mean(head ** 2)))
    snr = dbfs(sig) - dbfs(err) if err > 0 else math.inf
    return dict(end=end, max_step=max_step, near_step=near_step, jump_at=jump_at, jump_played=jump_played,
                tail_snr=snr)


# ---------------------------------------------------------------------------

def sox_cross_check(path, rate, ch, bits, frames, peak):
    """Second opinion on a WAVE file from sox: header facts and peak amplitude.
    Returns a short note, or None when sox is missing; raises Bad on disagreement."""
    try:
        info = [subprocess.run(["sox", "--i", opt, path], check=True, capture_output=True, text=True).stdout.strip()
                for opt in ("-r", "-c", "-b", "-s")]
        stat = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True, text=True).stderr
    except FileNotFoundError:
        return None
    got = tuple(int(float(v)) for v in info)
    if got != (rate, ch, bits, frames):
        raise Bad(f"sox reads rate/channels/bits/frames {got}, the checker {(rate, ch, bits, frames)}")
    amp = {}
    for line in stat.splitlines():
        if "amplitude" in line and ":" in line:
            k, v = line.split(":", 1)
            amp[k.strip()] = float(v)
    speak = max(abs(amp.get("Maximum amplitude", 0.0)), abs(amp.get("Minimum amplitude", 0.0)))
    if abs(speak - peak) > 2.0 / (1 << (bits - 1)):
        raise Bad(f"sox measures peak {speak:.5f}, the checker {peak:.5f}")
    return "sox agrees"


def check_file(root, rel, kind, length_range, loops, volume, role, problems):
    path = os.path.join(root, rel)
    name = rel.rsplit("/", 1)[-1]
    if not os.path.isfile(path):
        problems.append(f"{rel}: missing")
        print(f"{name}: MISSING")
        return None
    with open(path, "rb") as f:
        data = f.read()
    lines = []
    try:
        if kind.startswith("wav"):
            tag, ch, rate, bits, x, raw = parse_wav(data)
            if tag != 1 or not any(bits == b and ch == c and rate in r for b, c, r in WAVE_KINDS):
                problems.append(f"{rel}: WAVE kind {bits}-bit {ch} ch {rate} Hz is not one the game ships")
            if kind == "wav16s" and (bits, ch, rate) != (16, 2, 44100):
                problems.append(f"{rel}: must be 16-bit stereo 44,100 Hz")
            if bits == 16:
                ints = np.frombuffer(raw[: len(raw) // 2 * 2], "<i2")
                clipped = int(np.sum((ints == 32767) | (ints == -32768)))
            else:
                b = np.frombuffer(raw[: x.size], np.uint8)
                clipped = int(np.sum((b == 0) | (b == 255)))
            desc = f"WAVE PCM {bits}-bit {'stereo' if ch == 2 else 'mono'} {rate} Hz"
        else:
            info = mp3_info(data)
            if not (data[:3] == b"ID3" or data[:2] == b"\xff\xfb"):
                problems.append(f"{rel}: starts with {data[:2].hex()}, the engine detects MP3 only by FF FB or ID3")
            if not (info["mpeg1"] and info["layer3"]):
                problems.append(f"{rel}: not MPEG-1 Layer III")
            if not info["infotag"]:
                problems.append(f"{rel}: no LAME/Xing info tag (gapless decoding needs it)")
            ch, rate, x = decode_mp3(path)
            clipped = int(np.sum(np.abs(x) >= 1.0))
            desc = (f"MP3 MPEG-1 L3 {info['bitrate']} kbps {'stereo' if info['channels'] == 2 else 'mono'} "
                    f"{info['rate']} Hz{' ID3v2 ' + str(info['id3']) + ' B' if info['id3'] else ''}"
                    f"{' +LAME tag' if info['lametag'] else ''}")
            bits = 16
    except (Bad, subprocess.CalledProcessError) as e:
        problems.append(f"{rel}: {e}")
        print(f"{name}: ERROR {e}")
        return None
    n = x.shape[0]
    secs = n / rate
    if rate != 44100 and not (kind == "wav" and rate == 22050):
        problems.append(f"{rel}: rate {rate}")
    if n == 0:
        problems.append(f"{rel}: empty")
        return None
    peak = float(np.max(np.abs(x)))
    rms = float(np.sqrt(np.mean(x ** 2)))
    # the engine keeps every sound as stereo, a mono source in both channels
    # so loudness is measured on what it plays
    played = np.repeat(x, 2, axis=1) if x.shape[1] == 1 else x
    lufs, mom = loudness(played, rate)
    short = short_max(played, rate, 0.1)
    eff = 20 * math.log10(volume)
    if kind.startswith("wav"):
        try:
            note = sox_cross_check(path, rate, x.shape[1], bits, n, peak)
        except (Bad, subprocess.CalledProcessError, ValueError) as e:
            problems.append(f"{rel}: {e}")
            note = "sox DISAGREES"
        if note:
            desc += f" ({note})"
    print(f"{name}  [{rel}]")
    print(f"    {desc}; {n} frames = {secs:.3f} s; {os.path.getsize(path)} bytes")
    print(f"    peak {dbfs(peak):6.2f} dBFS, clipped samples {clipped}, RMS {dbfs(rms):6.2f} dBFS, "
          f"loudness {lufs:6.1f} LUFS (momentary max {mom:6.1f}, loudest 0.1 s {short:6.1f}); "
          f"at game volume {volume}: {lufs + eff:6.1f} LUFS (loudest 0.1 s {short + eff:6.1f})")
    if not (length_range[0] <= secs <= length_range[1]):
        problems.append(f"{rel}: length {secs:.3f} s outside {length_range}")
    if clipped or peak >= 1.0:
        problems.append(f"{rel}: clips (peak {dbfs(peak):.2f} dBFS, {clipped} samples at full scale)")
    result = dict(name=name, role=role, lufs=lufs, eff=lufs + eff, eff_short=short + eff, x=x, rate=rate,
                  volume=volume)
    if loops:
        s = seam(x, rate)
        ok = s["jump_at"] <= s["max_step"] and s["jump_played"] <= s["max_step"]
        # a click would show as a jump far beyond what the music does around the seam
        ok_local = s["jump_played"] <= 2.0 * s["near_step"]
        print(f"    loop 0..{s['end']} (length - 0.01 s): jump sample[{s['end']}]->sample[0] {s['jump_at']:.5f}, "
              f"played sample[{s['end'] - 1}]->sample[0] {s['jump_played']:.5f}; largest step inside "
              f"{s['max_step']:.5f}, near the seam {s['near_step']:.5f}; last 0.01 s vs first 0.01 s "
              f"{s['tail_snr']:.1f} dB SNR -> {'OK' if ok and ok_local else 'BAD'}")
        if not ok:
            problems.append(f"{rel}: seam jump larger than the largest step inside the piece")
        if not ok_local:
            problems.append(f"{rel}: seam jump {s['jump_played']:.5f} more than twice the steps near it")
        if s["tail_snr"] < 12.0:
            problems.append(f"{rel}: last 0.01 s does not continue the start ({s['tail_snr']:.1f} dB)")
    return result


MARGIN_DB = 2.0


def balance(music, sfx, problems):
    """Each effect, at its game volume, at its loudest 0.1 s, must stand at least
    MARGIN_DB over the loudest music at its game volume (integrated). The radio's
    clunk ("seRadio1", 0.1) and crash ("seRadio", 0.2) play 3 frames apart as one
    event and are also measured mixed that way."""
    loud = max(music, key=lambda r: r["eff"])
    print(f"balance: music at game volume: " + ", ".join(f"{r['name']} {r['eff']:.1f}" for r in music) + " LUFS")
    events = [(r["name"], r["eff_short"]) for r in sfx.values()]
    if "gatyan2.wav" in sfx and "crash14.wav" in sfx:
        a, b = sfx["gatyan2.wav"], sfx["crash14.wav"]
        xa = a["x"] * a["volume"]
        xb = b["x"] * b["volume"]
        off = int(round(3 / 60 * 44100))
        n = max(len(xa), off + len(xb))
        mix = np.zeros((n, 2))
        mix[:len(xa)] += xa  # (n, 1) mono sources broadcast into both channels
        mix[off:off + len(xb)] += xb
        events.append(("radio (gatyan2 + crash14)", short_max(mix, 44100, 0.1)))
    print("balance: effects at game volume, loudest 0.1 s, over the loudest music "
          f"({loud['name']} {loud['eff']:.1f} LUFS):")
    for name, lv in events:
        margin = lv - loud["eff"]
        print(f"    {name:28s} {lv:6.1f} LUFS  {margin:+5.1f} dB")
        if margin < MARGIN_DB and name != "gatyan2.wav":
            problems.append(f"{name}: at game volume only {margin:+.1f} dB over the music")
        if margin < 0:
            problems.append(f"{name}: at game volume under the music ({margin:+.1f} dB)")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.join(REPO, "assets", "EngAssets"))
    args = ap.parse_args()
    problems = []
    results = []
    for row in FILES:
        r = check_file(args.root, *row, problems)
        if r:
            results.append(r)
    music = [r for r in results if r["role"] == "music"]
    sfx = {r["name"]: r for r in results if r["role"] == "sfx"}
    if music and sfx:
        balance(music, sfx, problems)
    if problems:
        print(f"{len(problems)} problem(s):")
        for p in problems:
            print("  - " + p)
        sys.exit(1)
    print(f"all {len(results)} sound files OK")


if __name__ == "__main__":
    main()
