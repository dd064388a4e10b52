#!/usr/bin/env bash
# Starts the installed launcher as the desktop menu would, headless, and ends the game the way a
# desktop session does (SIGTERM, which the game takes as its close box). Checks that the game ran
# in the player's data folder, ended cleanly and left the installed tree and the folder it was
# started from untouched.
# Usage: launcher.sh PREFIX BINDIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$1 bindir=$2 work=$3
launcher=$prefix/$bindir/lanternfall

rm -rf "$work"
mkdir -p "$work/home" "$work/started-here"
export HOME=$work/home SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tree() { find "$prefix" -printf '%p %s %m %T@\n' | sort; }
before=$(tree)

# run DATA_DIR: starts the launcher from an unrelated folder, waits for the game thread, ends it.
run() {
  local data=$1 log=$1/lanternfall_log.html
  (cd "$work/started-here" && exec "$launcher") >"$work/output.txt" 2>&1 &
  local pid=$!
  for _ in $(seq 1 1200); do
    grep -q "メインスレッドを開始しました。" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "メインスレッドを開始しました。" "$log" 2>/dev/null ||
    { cat "$work/output.txt" >&2; kill "$pid" 2>/dev/null || true; fail "the game never started in $data"; }
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
  grep -q "System::Update() : ExitEvent CloseButton" "$log" || fail "the game did not end through its close event"
  grep -q "</html>" "$log" || fail "the log was not finished"
  [ -z "$(ls -A "$work/started-here")" ] || fail "files left where the launcher was started: $(ls -A "$work/started-here")"
}

# XDG_DATA_HOME names the data folder, which the launcher creates.
XDG_DATA_HOME=$work/data run "$work/data/lanternfall"
[ ! -e "$HOME/.local" ] || fail "the default data folder was used although XDG_DATA_HOME was set"

# Unset or relative, it stands for ~/.local/share.
XDG_DATA_HOME=relative/path run "$HOME/.local/share/lanternfall"
[ ! -e "$work/started-here/relative" ] || fail "a relative XDG_DATA_HOME was used"
unset XDG_DATA_HOME
rm -rf "$HOME/.local"
run "$HOME/.local/share/lanternfall"

[ "$(tree)" = "$before" ] || fail "the installed tree changed while the game ran"
echo "launcher: the game ran in the data folder and ended cleanly"
