#!/usr/bin/env bash
# Starts the game (through the replay driver, headless) from a damaged installation and checks
# that it ends with the game's own message or carries on, never with a crash or a hang.
#   bad_install.sh CASE REPLAY DAMAGED_INDEX DAMAGED_DATA
# REPLAY is lanternfall-replay; DAMAGED_INDEX and DAMAGED_DATA are the same driver with the asset
# archive cut short inside its index and inside its entries.
set -u
case=$1
replay=$2
damaged_index=$3
damaged_data=$4
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# The title, Start, a few clicks into the room and Esc: enough to load pictures, fonts, music
# and sounds from the archive, read the settings and the save file.
printf '%s\n' '# through the logo to the title and into the room' '5 click 10 10' '250 click 360 400' \
  '260 click 360 430' '400 click 300 300' '600 key X' '700 key Z' '800 close' >"$work/script.txt"

# play PROGRAM WORKDIR [RUN_AS...]: the script in WORKDIR, with a time limit; sets $status.
play() {
  local program=$1 dir=$2
  shift 2
  "$@" timeout -s KILL 120 "$program" --fast --seed 3 --workdir "$dir" "$work/script.txt" \
    >"$work/out.txt" 2>"$work/err.txt"
  status=$?
}
# A normal end: status 0, so no signal (status 128 + N), no time-out (137), no -1 (255).
ended_normally() {
  check "exit status 0 (got $status; stderr: $(tail -c 400 "$work/err.txt"))" [ "$status" -eq 0 ]
}
log_of() { ls "$1"/*_log.html 2>/dev/null | head -1; }  # named after the program
log_closed() { tail -c 20 "$(log_of "$1")" | grep -q "</html>"; }
no_errors() { ! grep -q '<p class="error">' "$(log_of "$1")"; }
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)

case $case in
damaged_index)
  # The archive cannot be mounted: the game's message, then an orderly end.
  play "$damaged_index" "$work/run"
  ended_normally
  check "the message box text is shown" grep -q "Assets.vra could not be loaded." "$work/err.txt"
  check "the log is closed" log_closed "$work/run"
  check "the archive's failure is logged" grep -q "ファイルアーカイブ" "$(log_of "$work/run")"
  ;;
damaged_data)
  # The index is whole, the entries past 60 % of the file are cut: the pictures, sounds and texts
  # that are missing are logged and skipped, and the game goes on to the end of the script.
  play "$damaged_data" "$work/run"
  ended_normally
  check "no message box" bash -c "! grep -q 'could not be loaded' '$work/err.txt'"
  check "the log is closed" log_closed "$work/run"
  check "the game ran to the close box" grep -q "ExitEvent CloseButton" "$(log_of "$work/run")"
  ;;
config_directory | config_fifo | config_garbage)
  mkdir -p "$work/run/Engine"
  case $case in
  config_directory) mkdir "$work/run/Engine/config.ini" ;;
  config_fifo) mkfifo "$work/run/Engine/config.ini" ;;  # opening it to read would block forever
  config_garbage) head -c 20000 /dev/urandom >"$work/run/Engine/config.ini" ;;
  esac
  play "$replay" "$work/run"
  ended_normally
  check "the log is closed" log_closed "$work/run"
  check "the log has no error" no_errors "$work/run"
  check "the game ran to the close box" grep -q "ExitEvent CloseButton" "$(log_of "$work/run")"
  ;;
config_unreadable)
  # A settings file the player may not read (as root every file is readable, so as nobody).
  mkdir -p "$work/run/Engine"
  echo "[Window]" >"$work/run/Engine/config.ini"
  chmod 000 "$work/run/Engine/config.ini"
  chown -R 65534:65534 "$work/run"
  play "$replay" "$work/run" "${as_nobody[@]}"
  ended_normally
  check "the log is closed" log_closed "$work/run"
  check "the log has no error" no_errors "$work/run"
  check "the unreadable file is logged" grep -q "config.ini" "$(log_of "$work/run")"
  ;;
readonly_workdir)
  # A working folder nobody may write to: no log, no save file, no screenshot, and the game
  # plays on all the same.
  mkdir -p "$work/run"
  chmod 555 "$work/run"
  play "$replay" "$work/run" "${as_nobody[@]}"
  ended_normally
  check "nothing was written" [ -z "$(ls -A "$work/run")" ]
  ;;
save_is_a_file)
  # A file stands where the save folder should be: the flags read as none, storing them fails.
  mkdir -p "$work/run"
  echo "not a folder" >"$work/run/Save"
  play "$replay" "$work/run"
  ended_normally
  check "the log is closed" log_closed "$work/run"
  check "the file was left alone" grep -q "not a folder" "$work/run/Save"
  ;;
*)
  echo "unknown case $case"
  exit 2
  ;;
esac
if [ $failures -eq 0 ]; then echo "bad_install $case: 1 passed, 0 failed"; else echo "bad_install $case: 0 passed, 1 failed"; fi
[ $failures -eq 0 ]
