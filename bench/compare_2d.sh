#!/usr/bin/env bash
# Our 2D renderer, SDL2's SDL_Renderer and LOVE 11 side by side on the same scene
# (bench/peers/QuadField.hpp), headless on the same display (SDL's offscreen driver and Mesa's
# llvmpipe unless DISPLAY is set). The three run case by case in turn, ROUNDS times, so a change
# in the machine's load falls on all three alike; the figure is the median of the rounds.
# Every frame is finished before the next (see peers/QuadField.hpp for why).
# LOVE is this benchmark's own dependency (`apt-get install love`); without it that column is
# skipped. Usage: compare_2d.sh BUILD_DIR [ROUNDS]
set -u
[ $# -ge 1 ] || { echo "usage: compare_2d.sh BUILD_DIR [ROUNDS]" >&2; exit 2; }
# The build folder may be relative to where the script is started: each program runs from a
# scratch folder of its own.
build=$(cd "$1" 2>/dev/null && pwd) || { echo "compare_2d: no build folder $1" >&2; exit 2; }
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
love_bin=$(command -v love || true)
[ -n "$love_bin" ] || echo "compare_2d: 'love' is not installed (apt-get install love): the LOVE column is skipped"
echo "compare_2d: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# figure WHO COMMAND...: runs one case and keeps its RESULT line; a program that gives none ends the
# benchmark, rather than leaving a hole in the table.
figure() {
  local who=$1 line
  shift
  line=$(cd "$work" && "$@" 2>"$work/stderr.txt" | grep '^RESULT')
  if [ -z "$line" ]; then
    echo "compare_2d: $who gave no figure for $n quads, switching every $k ($*):" >&2
    tail -5 "$work/stderr.txt" >&2
    exit 1
  fi
  echo "$line" >>"$work/results"
}
cases="1000:0 10000:0 17000:0 65000:0 1000:1 10000:1 17000:1 65000:1 1000:4 10000:4 17000:4 65000:4 1000:64 10000:64 17000:64 65000:64"
for ((r = 1; r <= rounds; r++)); do
  for c in $cases; do
    n=${c%:*} k=${c#*:}
    figure ours "$build/bench_renderer2d" "$n" "$k"
    figure SDL "$build/bench_peer_sdl" "$n" "$k"
    [ -z "$love_bin" ] || figure LOVE "$love_bin" "$here/peers/love" "$n" "$k"
  done
done
echo "compare_2d: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$work/results" "$rounds" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    _, who, n, k, fps, cpu = line.split()
    runs.setdefault((int(n), int(k)), {}).setdefault(who, []).append((float(fps), float(cpu)))
print(f"2D throughput, median of {sys.argv[2]} rounds: frames/s, and in brackets CPU ms per frame of the whole process")
print(f"{'quads':>6} {'switch':>8} {'ours':>16} {'SDL':>16} {'LOVE':>16} {'ours/SDL':>9} {'ours/LOVE':>10}")
worst = None
for (n, k) in sorted(runs, key=lambda c: (c[1], c[0])):
    fig = {who: (statistics.median(f for f, _ in v), statistics.median(c for _, c in v)) for who, v in runs[(n, k)].items()}
    cell = lambda who: f"{fig[who][0]:.1f} ({fig[who][1]:.1f})" if who in fig else "-"
    ratios = [fig["ours"][0] / fig[p][0] if "ours" in fig and p in fig and fig[p][0] else float("nan") for p in ("sdl", "love")]
    for x in ratios:
        if x == x:
            worst = x if worst is None else min(worst, x)
    print(f"{n:>6} {('every ' + str(k)) if k else 'none':>8} {cell('ours'):>16} {cell('sdl'):>16} {cell('love'):>16} "
          f"{ratios[0]:>9.2f} {ratios[1]:>10.2f}")
print(f"lowest ratio of ours to a peer: {'-' if worst is None else f'{worst:.2f}'} (target: at least 1.00 everywhere)")
PY
