#!/usr/bin/env bash
# The game's spine with nothing drawn, 10,000 frames with --fast: prints the wall time and the
# frame rate. Usage: replay_fast.sh LANTERNFALL_REPLAY [FRAMES]
set -eu
[ $# -ge 1 ] || { echo "usage: replay_fast.sh LANTERNFALL_REPLAY [FRAMES]" >&2; exit 2; }
replay=$(realpath -e "$1" 2>/dev/null) || { echo "replay_fast: no program $1" >&2; exit 2; }
frames=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# nothing but the frame limit" >"$work/empty.script"
start=$(date +%s.%N)
status=0
"$replay" --fast --max-frames "$frames" --workdir "$work/run" "$work/empty.script" >/dev/null 2>&1 || status=$?
grep -q "</html>" "$work/run/lanternfall-replay_log.html" 2>/dev/null ||
  { echo "replay_fast: no figure: the run did not finish (exit status $status)" >&2; exit 1; }
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$frames" -v st="$status" \
  'BEGIN { printf "replay_fast: %d frames of the spine in %.2f s: %.0f frames/s (exit status %d)\n", n, e - s, n / (e - s), st }'
