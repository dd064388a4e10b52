#!/usr/bin/env bash
# Peak resident memory of a whole true-ending playthrough: the replay driver plays
# tests/e2e/true.replay with --fast; GNU time reports the process's maximum resident set size,
# printed here in MB. Usage: memory_true.sh BUILD_DIR
set -u
[ $# -ge 1 ] || { echo "usage: memory_true.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || { echo "memory_true: no build folder $1" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$work/maxrss" "$build/lanternfall-replay" --fast --seed 1 --workdir "$work/run" \
  --out "$work/shots" "$here/../tests/e2e/true.replay" >/dev/null 2>&1
status=$?
end=$(date +%s.%N)
reached=$(grep -c "The closing text begins" "$work/run/lanternfall-replay_log.html" 2>/dev/null)
if [ ! -s "$work/maxrss" ] || ! [[ $(tail -1 "$work/maxrss") =~ ^[0-9]+$ ]]; then
  echo "memory_true: no figure: $build/lanternfall-replay did not run (exit status $status)" >&2
  exit 1
fi
awk -v kb="$(tail -1 "$work/maxrss")" -v s="$start" -v e="$end" -v st="$status" -v ok="${reached:-0}" 'BEGIN {
  printf "memory_true: peak resident memory %.1f MB over the true-ending playthrough (%.0f s, exit status %d, %s)\n",
    kb / 1024, e - s, st, (ok > 0 ? "the closing text reached" : "the closing text NOT reached")
  printf "memory_true: target under 200 MB\n" }'
