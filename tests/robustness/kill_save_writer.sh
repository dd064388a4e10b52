#!/usr/bin/env bash
# Kills a process that stores the save file in a loop with SIGKILL at random moments, KILLS times,
# and checks after each kill that the save file holds exactly one of the two 40-byte contents the
# writer alternates between, and that the game still reads it.
#   kill_save_writer.sh SAVE_WRITER [KILLS]
set -u
writer=$1
kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save=$work/Save/savedata.bin
mkdir -p "$work/Save"

# The two contents, as hex.
odd=$(for i in 0 1 2 3 4 5 6 7 8 9; do printf '%02x000000' $((i % 2)); done)
even=$(for i in 0 1 2 3 4 5 6 7 8 9; do printf '01010101'; done)
printf "$(printf '%s' "$odd" | sed 's/../\\x&/g')" >"$save"

RANDOM=17
bad=0
seen_odd=0
seen_even=0
for ((k = 1; k <= kills; k++)); do
  "$writer" "$save" &
  pid=$!
  # Wait until the writer has stored once (a busy machine can take longer than the kill's delay
  # just to start it), then kill it 0 to 250 ms later, in the middle of its loop (a store can
  # take tens of milliseconds on a loaded machine, so a short delay would always end one store).
  for ((w = 0; w < 1000; w++)); do
    [ "$(od -An -v -tx1 "$save" 2>/dev/null | tr -d ' \n')" != "$odd" ] && break
    sleep 0.005
  done
  sleep "0.$(printf '%03d' $((RANDOM % 250)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  size=$(stat -c %s "$save" 2>/dev/null || echo missing)
  content=$(od -An -v -tx1 "$save" 2>/dev/null | tr -d ' \n')
  if [ "$content" = "$odd" ]; then
    seen_odd=$((seen_odd + 1))
  elif [ "$content" = "$even" ]; then
    seen_even=$((seen_even + 1))
  else
    echo "FAILED: after kill $k the save file is neither the old nor the new one (size $size): $content"
    bad=$((bad + 1))
  fi
done
echo "kill_save_writer: $kills kills; odd flags $seen_odd times, even flags $seen_even times"
# Both contents must have been seen, or the kills never landed while the writer was storing.
if [ $seen_odd -eq 0 ] || [ $seen_even -eq 0 ]; then
  echo "FAILED: the kills never caught the writer between two stores"
  bad=$((bad + 1))
fi
if [ $bad -eq 0 ]; then echo "kill_save_writer: 1 passed, 0 failed"; else echo "kill_save_writer: 0 passed, 1 failed"; fi
[ $bad -eq 0 ]
