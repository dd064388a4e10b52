#!/usr/bin/env bash
# Plays one script through the replay driver in a fresh working folder and checks the outcome:
#   play.sh REPLAY SCRIPT SAVE [PATTERN...]
# SAVE is the expected Save/savedata.bin as ten 0/1 digits, or "none" when no file may exist.
# Every PATTERN must appear in the log. The log must name no missing archive entry and no empty
# texture, font or sound. Pictures land in $E2E_OUT (default: the run's folder) for a look.
# With E2E_WORKDIR the game runs in that folder and leaves it for the caller (a series of runs).
set -u
replay=$1 script=$2 save=$3
shift 3
name=$(basename "$script" .replay)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${E2E_OUT:-$work/shots}
mkdir -p "$out/$name"
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

# A save file to start from, as ten 0/1 digits.
run=${E2E_WORKDIR:-$work/run}
if [ -n "${E2E_INITIAL_SAVE:-}" ]; then
  mkdir -p "$run/Save"
  for ((i = 0; i < 10; i++)); do printf "\\x0${E2E_INITIAL_SAVE:$i:1}\\x00\\x00\\x00"; done >"$run/Save/savedata.bin"
fi

# E2E_ARGS: further options of the driver (the display, fullscreen).
# shellcheck disable=SC2086
"$replay" --fast --seed 1 ${E2E_ARGS:-} --workdir "$run" --out "$out/$name" "$script" >"$work/stdout" 2>"$work/stderr"
status=$?
log=$run/lanternfall-replay_log.html
check '[ $status -eq 0 ]' "$name: exit status 0 (got $status)"
check '[ -f "$log" ]' "$name: the log exists"
for pattern in "$@"; do
  check 'grep -q -- "$pattern" "$log"' "$name: the log says \"$pattern\""
done
check '! grep -q "が見つかりません" "$log"' "$name: no missing archive entry"
check '! grep -q "空の Image から Texture" "$log"' "$name: no empty texture"
check '! grep -q "class=\"error\"" "$log"' "$name: no error in the log"
check '! grep -q "Font の作成に失敗\|フォントのシステム登録に失敗" "$log"' "$name: no font failure"
check '! grep -q "空の Sound\|Sound の作成に失敗" "$log"' "$name: no empty sound"
savefile=$run/Save/savedata.bin
if [ "$save" = none ]; then
  check '[ ! -e "$savefile" ]' "$name: no save file written"
else
  expected=$(for ((i = 0; i < 10; i++)); do printf '%02x000000' "${save:$i:1}"; done)
  actual=$(od -An -tx1 -v "$savefile" 2>/dev/null | tr -d ' \n')
  check '[ "$actual" = "$expected" ]' "$name: save bytes $expected (got ${actual:-none})"
fi
# Pairs of shots that must differ (the picture changed between them), as "a,b c,d".
for pair in ${E2E_DIFFERENT:-}; do
  a=$out/$name/${pair%,*}.png b=$out/$name/${pair#*,}.png
  check '[ -f "$a" ] && [ -f "$b" ] && ! cmp -s "$a" "$b"' "$name: $pair differ"
done
# Pairs of shots that must be the same picture, as "a,b c,d".
for pair in ${E2E_SAME:-}; do
  a=$out/$name/${pair%,*}.png b=$out/$name/${pair#*,}.png
  check '[ -f "$a" ] && [ -f "$b" ] && cmp -s "$a" "$b"' "$name: $pair are the same picture"
done
# Pairs of shots whose text strip (the top fifth of the window, where the room's prompt stands)
# must be the same, as "a,b c,d": the room below may still differ by its glitters.
same_text() {
  /usr/bin/python3 -c "
import sys
from PIL import Image
a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])
strip = (0, 0, a.width, a.height // 5)
sys.exit(a.size != b.size or a.crop(strip).tobytes() != b.crop(strip).tobytes())" "$1" "$2"
}
for pair in ${E2E_SAME_TEXT:-}; do
  a=$out/$name/${pair%,*}.png b=$out/$name/${pair#*,}.png
  check 'same_text "$a" "$b"' "$name: $pair show the same text"
done
# Shots that must show nothing but the background colour (10, 25, 44).
for shot in ${E2E_PLAIN:-}; do
  check '/usr/bin/python3 -c "import sys; from PIL import Image; sys.exit(set(Image.open(sys.argv[1]).convert(\"RGB\").getdata()) != {(10, 25, 44)})" "$out/$name/$shot.png"' \
    "$name: $shot shows only the background"
done
# E2E_PICTURES: a Python script and its checks, run on the run's pictures ("SCRIPT CHECK...";
# the folder of the pictures is its last argument).
# E2E_MORE_PICTURES: a second such script and its checks.
for pictures in "${E2E_PICTURES:-}" "${E2E_MORE_PICTURES:-}"; do
  [ -n "$pictures" ] || continue
  # shellcheck disable=SC2086
  check '/usr/bin/python3 $pictures "$out/$name"' "$name: the pictures pass their checks ($(basename "${pictures%% *}"))"
done
# No picture of the run shows the engine's null texture (opaque pure yellow), the stand-in for a
# picture that failed to load.
check '/usr/bin/python3 -c "
import glob, sys
import numpy as np
from PIL import Image
bad = [p for p in glob.glob(sys.argv[1] + \"/*.png\")
       if (np.asarray(Image.open(p).convert(\"RGB\")) == (255, 255, 0)).all(axis=2).any()]
print(*bad, sep=\"\\n\")
sys.exit(bool(bad))" "$out/$name"' "$name: no picture shows the yellow null texture"
if [ $fail -ne 0 ]; then
  echo "--- last log lines"; grep -o 'class="[a-z]*">[^<]*' "$log" | tail -20
fi
exit $fail
