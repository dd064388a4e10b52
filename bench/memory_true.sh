#!/usr/bin/env bash
# Peak resident memory of a whole true-ending playthrough: the replay driver plays
# tests/e2e/true.replay with --fast; GNU time reports the process's maximum resident set size,
# printed here in MB. Usage: memory_true.sh BUILD_DIR
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$work/maxrss" "$build/lanternfall-replay" --fast --seed 1 --workdir "$work/run" \
  --out "$work/shots" "$here/../tests/e2e/true.replay" >/dev/null 2>&1
status=$?
end=$(date +%s.%N)
reached=$(grep -c "The closing text begins" "$work/run/lanternfall-replay_log.html" 2>/dev/null)
awk -v kb="$(tail -1 "$work/maxrss")" -v s="$start" -v e="$end" -v st="$status" -v ok="${reached:-0}" 'BEGIN {
  printf "memory_true: peak resident memory %.1f MB over the true-ending playthrough (%.0f s, exit status %d, %s)\n",
    kb / 1024, e - s, st, (ok > 0 ? "the closing text reached" : "the closing text NOT reached")
  printf "memory_true: target under 200 MB\n" }'
