#!/usr/bin/env bash
# The game's spine with nothing drawn, 10,000 frames with --fast: prints the wall time and the
# frame rate. Usage: replay_fast.sh LANTERNFALL_REPLAY [FRAMES]
set -eu
replay=$1
frames=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# nothing but the frame limit" >"$work/empty.script"
start=$(date +%s.%N)
"$replay" --fast --max-frames "$frames" --workdir "$work/run" "$work/empty.script" >/dev/null 2>&1
status=$?
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$frames" -v st="$status" \
  'BEGIN { printf "replay_fast: %d frames of the spine in %.2f s: %.0f frames/s (exit status %d)\n", n, e - s, n / (e - s), st }'
