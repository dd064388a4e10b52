#!/usr/bin/env bash
# Soak: the real game through the replay driver for FRAMES updates in --fast (default 216000, an
# hour at 60 Hz), cycling through the title and the tips browser with every tip unlocked (opening,
# paging and closing each tip, both window sizes) and the three endings, each played from the
# title as the end-to-end scripts of tests/e2e play it. Resident memory is sampled from outside;
# the run passes when memory at the end is less than 5 % above memory after the first cycle,
# every full cycle reached each ending of its cycle, the log holds no error and no asset-churn
# warning, and the game ends normally.
#   scripts/soak.sh [FRAMES] [REPLAY]      (REPLAY: default build/lanternfall-replay)
# SOAK_CYCLE names the parts of a cycle, in order (default "tips true nowake bad"); SOAK_WORK keeps
# the run's folder (log, samples, script) where given.
set -uo pipefail
cd "$(dirname "$0")/.."
frames=${1:-216000}
replay=${2:-build/lanternfall-replay}
parts=(${SOAK_CYCLE:-tips true nowake bad})
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=${SOAK_WORK:-$(mktemp -d)}
mkdir -p "$work/run/Save"
# Every tip unlocked, so the title offers the tips browser.
for i in 0 1 2 3 4 5 6 7 8 9; do printf '\001\000\000\000'; done >"$work/run/Save/savedata.bin"

# Each part starts with the title's menu showing and ends, LENGTH updates later, with it showing
# again. Offsets in updates.
# The tips browser: each of the ten tips opened in turn (paged on once, back to the list), back to
# the title, the window size switched there twice.
tips_length=3400
tips_commands() {  # tips_commands START
  local s=$1 tip t
  echo "$s click 360 429"
  for tip in 0 1 2 3 4 5 6 7 8 9; do
    t=$((s + 150 + tip * 260))
    echo "$t click 100 $((43 + tip * 387 / 10))"
    echo "$((t + 60)) click 360 480"
    echo "$((t + 200)) click 694 555"
  done
  echo "$((s + 2800)) click 694 555"
  echo "$((s + 3000)) key F4"
  echo "$((s + 3200)) key F4"
}
# An ending: tests/e2e/NAME.replay from its Start click on (its shots and its close left out),
# moved to START. The game counts frames, not time, and every playthrough starts from the same
# title, so the script's frames hold here as they do from a fresh start.
ending_start() { awk '$2 == "click" && $0 ~ /# Start/ { print $1; exit }' "tests/e2e/$1.replay"; }
ending_length() {  # from the Start click to the close, and a margin for the title to settle
  awk -v from="$(ending_start "$1")" '$2 == "close" { print $1 - from + 200; exit }' "tests/e2e/$1.replay"
}
ending_commands() {  # ending_commands NAME START
  awk -v from="$(ending_start "$1")" -v at="$2" '
    /^[0-9]/ && $1 >= from && $2 != "shot" && $2 != "close" {
      sub(/[ \t]*#.*/, ""); $1 = $1 - from + at; print }' "tests/e2e/$1.replay"
}
part_length() { if [ "$1" = tips ]; then echo $tips_length; else ending_length "$1"; fi; }
part_commands() { if [ "$1" = tips ]; then tips_commands "$2"; else ending_commands "$1" "$2"; fi; }

cycle=0
for p in "${parts[@]}"; do
  len=$(part_length "$p")
  [ -n "$len" ] || { echo "soak: no part named $p"; exit 2; }
  cycle=$((cycle + len))
done
first=250  # the logo skipped with a click, the title's menu showing
{
  echo "# soak: $frames updates, a cycle of $cycle (${parts[*]}) from update $first"
  echo "5 click 10 10"
  n=0
  # Every cycle that begins before the last update, the last one cut short by the frame limit.
  for ((s = first; s < frames; s += cycle)); do
    t=$s
    for p in "${parts[@]}"; do
      part_commands "$p" $t
      t=$((t + $(part_length "$p")))
    done
    [ $n -eq 0 ] && echo "$((s + cycle - 1)) shot cycle1"
    n=$((n + 1))
  done
} | awk -v max="$frames" '/^#/ || $1 < max' >"$work/soak.txt"
full_cycles=$(( (frames - first) / cycle ))

start=$SECONDS
"$replay" --fast --seed 11 --max-frames "$frames" --workdir "$work/run" --out "$work" "$work/soak.txt" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
t1=""  # seconds into the run when the first cycle ended
rss_peak=0
: >"$work/rss.txt"
while kill -0 $pid 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status 2>/dev/null)
  if [ -n "$rss" ]; then
    echo "$((SECONDS - start)) $rss" >>"$work/rss.txt"
    [ "$rss" -gt "$rss_peak" ] && rss_peak=$rss
    [ -z "$t1" ] && [ -f "$work/cycle1.png" ] && t1=$((SECONDS - start))
  fi
  sleep 2
done
wait $pid
status=$?
elapsed=$((SECONDS - start))
log=$(ls "$work"/run/*_log.html 2>/dev/null | head -1)  # named after the program
log=${log:-$work/run/no_log.html}

failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }
[ $status -eq 0 ] || fail "exit status $status"
# Memory after the first cycle: the highest sample over the next cycle's worth of time; at the
# end: the highest sample over the last cycle's worth before the game began to close.
if [ -n "$t1" ]; then
  read -r rss_after_first rss_last < <(awk -v t1="$t1" -v end="$elapsed" '
    { t[NR] = $1; r[NR] = $2 }
    END {
      for (i = 1; i <= NR; i++) {
        if (t[i] >= t1 && t[i] <= 2 * t1 && r[i] > a) a = r[i]
        if (t[i] >= end - t1 - 4 && t[i] <= end - 4 && r[i] > b) b = r[i]
      }
      print a + 0, b + 0
    }' "$work/rss.txt")
else
  fail "the first cycle never ended (no cycle1.png)"
fi
grep -q '<p class="error">' "$log" && fail "the log has errors: $(grep -m3 '<p class="error">' "$log")"
grep -q "アセットの生成と破棄" "$log" && fail "asset-churn warning"
grep -q "ExitEvent CloseButton" "$log" || fail "the run did not reach its frame limit"
# Each full cycle reached the ending of each of its playthroughs (the game logs "The NAME ending
# begins at frame F"), and the true ending rolled its credits.
endings=""
declare -A ending_name=([true]=true [nowake]=no-wake [bad]="animated bad")
for p in "${parts[@]}"; do
  [ "$p" = tips ] && continue
  seen=$(grep -c "The ${ending_name[$p]} ending begins" "$log")
  endings="$endings ${ending_name[$p]} $seen,"
  [ "$seen" -ge "$full_cycles" ] || fail "the ${ending_name[$p]} ending began $seen times in $full_cycles cycles"
  if [ "$p" = true ]; then
    credits=$(grep -c "The credits roll" "$log")
    [ "$credits" -ge "$full_cycles" ] || fail "the credits rolled $credits times in $full_cycles cycles"
  fi
done
if [ -n "${rss_after_first:-}" ] && [ "$rss_after_first" -gt 0 ]; then
  growth=$(awk -v a="$rss_after_first" -v b="$rss_last" 'BEGIN { printf "%.2f", (b - a) * 100 / a }')
  awk -v g="$growth" 'BEGIN { exit !(g < 5) }' || fail "resident memory grew by $growth % after the first cycle"
fi
echo "soak: $frames updates, $full_cycles full cycles of $cycle (${parts[*]}) in $elapsed s;${endings%,}"
echo "soak: VmRSS after the first cycle ${rss_after_first:-?} kB, at the end ${rss_last:-?} kB" \
  "(${growth:-?} %), peak $rss_peak kB; samples in $work/rss.txt"
if [ $failures -eq 0 ]; then echo "soak: 1 passed, 0 failed"; else echo "soak: 0 passed, 1 failed"; fi
[ $failures -eq 0 ]
