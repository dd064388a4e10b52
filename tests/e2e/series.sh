#!/usr/bin/env bash
# Plays scripts one after another in one working folder, as a player who comes back to the game
# after each ending:
#   series.sh REPLAY RUN...      RUN = SCRIPT:SAVE:TIPS
# After each run the save file must hold SAVE (ten 0/1 digits) and the log must name the tips in
# TIPS (comma-separated, "-" for none) as unlocked, exactly those and in that order.
set -u
here=$(cd "$(dirname "$0")" && pwd)
replay=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${E2E_OUT:-$work/shots}/series
fail=0
n=0
for run in "$@"; do
  IFS=: read -r script save tips <<<"$run"
  n=$((n + 1))
  echo "== run $n: $script, expecting tips $tips and the save $save"
  E2E_WORKDIR=$work/run E2E_OUT=$out/run-$n bash "$here/play.sh" "$replay" "$here/$script" "$save" || fail=1
  unlocked=$(grep -o 'Tip [0-9] was unlocked' "$work/run/lanternfall-replay_log.html" | cut -d' ' -f2 | paste -sd, -)
  if [ "${unlocked:--}" != "$tips" ]; then
    echo "FAILED: run $n ($script) unlocked tips ${unlocked:-none}, expected $tips"
    fail=1
  fi
  [ $fail -eq 0 ] || break
done
exit $fail
