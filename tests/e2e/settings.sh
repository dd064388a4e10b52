#!/usr/bin/env bash
# The settings screen with the keyboard only, and what it changes, measured on the mixer's output
# (the replay driver's --audio-levels: 1/60 s of sound per update, one line of RMS per update):
#   settings.sh REPLAY
# 1. From an empty folder: O on the title, music 30 %, effects 0 %, text speed instant, Backspace.
#    The settings file keeps them.
# 2. Started again in that folder: the values are still there (log, screen); M silences the output
#    from the next update and a second M brings it back; the first day's diary is shown whole, so
#    the day's choice opens earlier than in run 3.
# 3. The same start from another empty folder at the default settings: the music is 1 / 0.3 times
#    as loud over the same updates of the title, and the effects are heard.
set -u
here=$(cd "$(dirname "$0")" && pwd)
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${E2E_OUT:-$work/shots}/settings
settings=$work/run/Save/settings.ini
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# play N WORKDIR (the script on standard input); the levels go to $work/levels-N.
play() {
  local n=$1 dir=$2
  cat >"$work/settings-$n.replay"
  echo "== run $n"
  E2E_WORKDIR=$dir E2E_OUT=$out E2E_ARGS="--audio-levels $work/levels-$n" \
    bash "$here/play.sh" "$replay" "$work/settings-$n.replay" none || fail=1
  cp "$dir/lanternfall-replay_log.html" "$work/log-$n.html"
}

play 1 "$work/run" <<'REPLAY'
400 shot title
400 key O
402 shot settings-open
406 repeat 7 2 key LEFT     # music volume (marked, the keys own the selection): 100 -> 30 %
420 key DOWN                # effects volume
422 repeat 10 2 key LEFT    # 100 -> 0 %
444 key DOWN                # mute
446 key DOWN                # text speed
448 repeat 2 2 key RIGHT    # normal -> fast -> instant
454 shot settings-set
456 key BACKSPACE
460 shot title-after
470 close
REPLAY
check 'grep -q "MusicVolume=30" "$settings" && grep -q "EffectsVolume=0" "$settings" && grep -q "TextSpeed=instant" "$settings" && grep -q "Mute=0" "$settings"' \
  "run 1 kept music 30, effects 0, instant text in the settings file ($(tr '\n' ' ' <"$settings" 2>/dev/null))"
check 'grep -q "The settings screen opens at frame" "$work/log-1.html" && grep -q "The settings screen closes at frame" "$work/log-1.html"' \
  "run 1 opened and closed the settings screen"

# Runs 2 and 3 share their frames from the title on; run 2 adds the settings screen (O, then O
# again to close) and two presses of M on the title, each a few updates long.
day_script() {
  cat <<'REPLAY'
460 key ENTER               # Start, marked as the menu opens
560 repeat 60 20 key ENTER  # through the first morning's texts, one press at a time
1900 shot room-late
2000 close
REPLAY
}
{
  cat <<'REPLAY'
400 key O
402 shot settings-again
404 key O
410 key M
412 shot title-muted
416 key M
REPLAY
  day_script
} | play 2 "$work/run"
day_script | play 3 "$work/fresh"

check 'grep -q "Player settings: music 30 %, effects 0 %, mute 0, text speed instant" "$work/log-2.html"' \
  "run 2 started with the values of run 1"
check '[ "$(grep -c "Sound muted at frame" "$work/log-2.html")" = 1 ] && [ "$(grep -c "Sound unmuted at frame" "$work/log-2.html")" = 1 ]' \
  "run 2 muted and unmuted once"

/usr/bin/python3 - "$work" <<'PY' || fail=1
import math, re, sys
work = sys.argv[1]

def levels(n):
    rows = {}
    for line in open(f"{work}/levels-{n}"):
        if line.startswith("#"):
            continue
        u, o, m, e = line.split()
        rows[int(u)] = (float(o), float(m), float(e))
    return rows

def frame(n, pattern):
    text = open(f"{work}/log-{n}.html", encoding="utf-8").read()
    found = re.search(pattern + r" at frame (\d+)", text)
    return int(found.group(1)) if found else None

ok = True
def expect(cond, what):
    global ok
    print(("ok: " if cond else "FAILED: ") + what)
    ok &= bool(cond)

two, three = levels(2), levels(3)
# The title's music, faded in and playing, before run 2 opens its settings screen.
span = range(150, 396)
def rms(rows, col):
    return math.sqrt(sum(rows[u][col] ** 2 for u in span) / len(span))
music2, music3 = rms(two, 0), rms(three, 0)
expect(music3 > 100, f"the title's music is heard at the default volume (RMS {music3:.1f})")
ratio = music2 / music3 if music3 else 0
expect(abs(ratio - 0.3) < 0.01, f"music at 30 % gives 0.3 of the output (RMS {music2:.1f} / {music3:.1f} = {ratio:.4f})")
expect(max(r[2] for r in two.values()) == 0, "run 2 puts out no effect at all (effects at 0 %)")
expect(max(r[2] for r in three.values()) > 0, "run 3 puts out its effects (the menu's sound, the diary's page)")

muted, unmuted = frame(2, "Sound muted"), frame(2, "Sound unmuted")
# M at update k is seen by update k and the mixer's next block (update k + 1) is silent.
expect(muted is not None and unmuted is not None, f"M pressed twice (frames {muted}, {unmuted})")
if muted and unmuted:
    # Frame numbers in the log count frames; levels count updates, the same here on the title
    # after the settings screen's own updates: find M's update from the levels themselves.
    first_silent = min(u for u, r in two.items() if u > 400 and r[0] == 0)
    back = min(u for u, r in two.items() if u > first_silent and r[0] > 0)
    expect(two[first_silent - 1][0] > 0, f"sound until update {first_silent - 1}")
    expect(all(two[u][0] == 0 for u in range(first_silent, back)) and two[first_silent][1] > 0,
           f"silent from update {first_silent} while the music goes on underneath (share {two[first_silent][1]:.1f})")
    expect(back - first_silent == 6, f"heard again from update {back}, 6 updates after the first M as the second was")

opens2, opens3 = frame(2, "Day 0: the choice opens"), frame(3, "Day 0: the choice opens")
expect(opens2 is not None and opens3 is not None and opens2 < opens3,
       f"with the text shown whole the day's choice opens earlier (frame {opens2} against {opens3})")
sys.exit(0 if ok else 1)
PY
exit $fail
