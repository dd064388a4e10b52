#!/usr/bin/env bash
# The display settings across restarts, in one working folder on a 1920 x 1080 display:
#   display_settings.sh REPLAY
# 1. The first start picks the largest window that fits (scale 5, 1200 x 960); F11 on the title
#    goes fullscreen and lays the title out again. Remembered: fullscreen, scale 5.
# 2. Starts fullscreen without being asked; F4 comes back as a window at scale 3 (720 x 576).
# 3. Starts at 720 x 576; the window dragged to 1000 x 800 lays the title out at scale 4 inside
#    it; Alt+Enter goes fullscreen. Remembered: fullscreen, scale 4.
# 4. A damaged settings file: logged, and the first start's choice again (windowed, scale 5).
set -u
here=$(cd "$(dirname "$0")" && pwd)
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${E2E_OUT:-$work/shots}/display_settings
settings=$work/run/Save/settings.ini
fail=0
pictures="$here/display_pictures.py"
# The player's values, left at their defaults by these runs.
player="[Player] MusicVolume=100 EffectsVolume=100 Mute=0 TextSpeed=normal "

# run N EXPECTED_SETTINGS CHECKS  (the script on standard input)
run() {
  local n=$1 expected=$2 checks=$3
  cat >"$work/settings-$n.replay"
  echo "== run $n"
  E2E_WORKDIR=$work/run E2E_OUT=$out E2E_ARGS="--display 1920x1080" E2E_PICTURES="$pictures $checks" \
    bash "$here/play.sh" "$replay" "$work/settings-$n.replay" none || fail=1
  local actual
  actual=$(tr '\n' ' ' <"$settings" 2>/dev/null)
  if [ "$actual" != "$expected" ]; then
    echo "FAILED: run $n left the settings \"$actual\", expected \"$expected\""
    fail=1
  fi
}

run 1 "[Display] FullScreen=1 WindowScale=5 $player" \
  "window=title:1200x960:1200x960 window=title-fullscreen:1920x1080:1200x960 same=title-fullscreen,title-fullscreen-frame" <<'REPLAY'
400 windowshot title
410 key F11
600 windowshot title-fullscreen
600 shot title-fullscreen-frame
610 close
REPLAY
run 2 "[Display] FullScreen=0 WindowScale=3 $player" \
  "window=title-fullscreen:1920x1080:1200x960 window=title-small:720x576:720x576" <<'REPLAY'
400 windowshot title-fullscreen
410 key F4
600 windowshot title-small
610 close
REPLAY
run 3 "[Display] FullScreen=1 WindowScale=4 $player" \
  "window=title:720x576:720x576 window=title-dragged:1000x800:960x768 same=title-dragged,title-dragged-frame window=title-alt-enter:1920x1080:1200x960" <<'REPLAY'
400 windowshot title
410 resize 1000 800
600 windowshot title-dragged
600 shot title-dragged-frame
610 keydown ALT
610 key ENTER
611 keyup ALT
800 windowshot title-alt-enter
810 close
REPLAY
printf 'FullScreen=yes\n\x00\x01' >"$settings"
run 4 "[Display] FullScreen=0 WindowScale=5 $player" "window=title:1200x960:1200x960" <<'REPLAY'
400 windowshot title
410 close
REPLAY
if ! grep -q 'Display settings: Save/settings.ini is damaged or unknown' "$work/run/lanternfall-replay_log.html"; then
  echo "FAILED: run 4 did not log the damaged settings file"
  fail=1
fi
exit $fail
