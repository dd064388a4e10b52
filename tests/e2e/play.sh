#!/usr/bin/env bash
# Plays one script through the replay driver in a fresh working folder and checks the outcome:
#   play.sh REPLAY SCRIPT SAVE [PATTERN...]
# SAVE is the expected Save/savedata.bin as ten 0/1 digits, or "none" when no file may exist.
# Every PATTERN must appear in the log. The log must name no missing archive entry and no empty
# texture, font or sound. Pictures land in $E2E_OUT (default: the run's folder) for a look.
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
if [ -n "${E2E_INITIAL_SAVE:-}" ]; then
  mkdir -p "$work/run/Save"
  for ((i = 0; i < 10; i++)); do printf "\\x0${E2E_INITIAL_SAVE:$i:1}\\x00\\x00\\x00"; done >"$work/run/Save/savedata.bin"
fi

"$replay" --fast --seed 1 --workdir "$work/run" --out "$out/$name" "$script" >"$work/stdout" 2>"$work/stderr"
status=$?
log=$work/run/lanternfall-replay_log.html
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
savefile=$work/run/Save/savedata.bin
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
# Shots that must show nothing but the background colour (10, 25, 44).
for shot in ${E2E_PLAIN:-}; do
  check '/usr/bin/python3 -c "import sys; from PIL import Image; sys.exit(set(Image.open(sys.argv[1]).convert(\"RGB\").getdata()) != {(10, 25, 44)})" "$out/$name/$shot.png"' \
    "$name: $shot shows only the background"
done
if [ $fail -ne 0 ]; then
  echo "--- last log lines"; grep -o 'class="[a-z]*">[^<]*' "$log" | tail -20
fi
exit $fail
