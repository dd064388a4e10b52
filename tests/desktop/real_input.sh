#!/usr/bin/env bash
# The real game on a desktop of its own (Xvfb, the openbox window manager), played with real X
# input events from xdotool, each case from an empty working folder:
#   tap      a click whose press and release come at once (a touchpad's tap) on Start starts
#            day 0, and in the room taps choose the radio;
#   enter    Enter pressed and released at once, twice, on the title starts day 0;
#   held     a click held 50 ms on Start starts day 0;
#   bars     with the window widened, a click on the bar beside the frame does nothing; a tap on
#            Start then starts day 0.
# The title is known to be ready when the window's menu looks as in the replay driver's picture of
# it; what happened is read from the game's log. Pictures land in $DESKTOP_OUT.
#   real_input.sh GAME REPLAY [CASE...]
set -u
game=$(realpath "$1") replay=$(realpath "$2")
shift 2
cases=${*:-tap enter held bars}
here=$(cd "$(dirname "$0")" && pwd)
# Debian's Python, which has PIL (python3-pil), whatever else is first on the PATH.
picture="/usr/bin/python3 $here/picture.py"
work=$(mktemp -d)
out=${DESKTOP_OUT:-$work/shots}
mkdir -p "$out"
fail=0
check() { if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; fail=1; fi; }

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# A display of our own, and a window manager on it.
display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
# The first start picks the 720 x 576 window here (scale 3), and it can be widened on it.
Xvfb ":$display" -screen 0 1024x640x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
wm=""
gamepid=""
cleanup() {
  [ -n "$gamepid" ] && kill "$gamepid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=:$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is there once it names itself on the root window.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# The title as the replay driver shows it, to know when the real window's menu is ready.
# The pointer moved off the menu first, before any entry was selected: the title then shows its
# entries with the mark on Start, where it opens.
printf '390 move 5 5\n400 shot title\n401 close\n' >"$work/reference.replay"
SDL_VIDEODRIVER=offscreen DISPLAY= "$replay" --fast --seed 1 --workdir "$work/reference" --out "$work/reference" \
  "$work/reference.replay" >"$work/reference.out" 2>&1
cp "$work/reference/title.png" "$out/replay-title.png" 2>/dev/null
check '[ -f "$work/reference/title.png" ]' "the replay driver's picture of the title"

window=""
log=""
# poll SECONDS COMMAND: runs COMMAND every 0.2 s until it succeeds (status 0) or time is up.
poll() {
  local until=$(($(date +%s) + $1))
  shift
  while [ "$(date +%s)" -lt "$until" ]; do
    eval "$1" && return 0
    sleep 0.2
  done
  return 1
}
logsays() { [ -f "$log" ] && grep -q -- "$1" "$log"; }
# The game's frame as the X server has it, cut out of the window.
grab() { xwd -silent -id "$window" -out "$work/window.xwd" 2>/dev/null && $picture frame "$work/window.xwd" "$1"; }
titleready() { grab "$work/now.png" >/dev/null && $picture same "$work/now.png" "$work/reference/title.png" >/dev/null; }
titleshown() {
  xwd -silent -id "$window" -out "$work/window.xwd" 2>/dev/null &&
    $picture shown "$work/window.xwd" "$work/reference/title.png" >/dev/null
}
# Window size and the frame's scale and place in it: sets W H S X0 Y0.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
  W=$WIDTH H=$HEIGHT
  S=$((W / 240 < H / 192 ? W / 240 : H / 192))
  X0=$(((W - 240 * S) / 2)) Y0=$(((H - 192 * S) / 2))
}
# at FX FY: the pointer to the frame's point (FX, FY), in the frame's own 240 x 192 pixels.
at() { geometry; xdotool mousemove --window "$window" $((X0 + $1 * S)) $((Y0 + $2 * S)); }
tap() { xdotool click 1; }
heldclick() { xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; }

# Starts the game in an empty folder and waits for the title's menu.
start() {
  local name=$1
  mkdir -p "$work/$name"
  log=$work/$name/lanternfall_log.html
  (cd "$work/$name" && exec "$game") >"$work/$name.out" 2>&1 &
  gamepid=$!
  window=""
  # This process's own window: the previous case's may still be on the screen for a moment.
  poll 60 'window=$(xdotool search --all --pid "$gamepid" --class "^com\.tidewell\.Lanternfall$" 2>/dev/null | head -1); [ -n "$window" ]'
  if [ -z "$window" ]; then
    echo "FAILED: $name: the game's window appears"
    tail -5 "$work/$name.out"
    fail=1
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  # The pointer away from the menu while the logo and the title's fade-in play.
  at 10 10
  if ! poll 90 titleready; then
    grab "$out/$name-not-ready.png"
    echo "FAILED: $name: the title's menu appears"
    fail=1
    return 1
  fi
  grab "$out/$name-title.png"
  return 0
}

stop() {
  kill "$gamepid" 2>/dev/null
  wait "$gamepid" 2>/dev/null
  gamepid=""
  # Until its window has left the screen: a picture of the next game's window is read off the
  # screen, where this one would still show through.
  [ -n "$window" ] && poll 10 '! xwininfo -id "$window" >/dev/null 2>&1'
  cp "$log" "$out/$1_log.html" 2>/dev/null
}

day0='Day 0 (monday, december 25) begins'
# Start in the frame's pixels: the middle of its label.
startX=120 startY=132

for c in $cases; do
  case $c in
    tap)
      if start tap; then
        at $startX $startY
        tap
        check 'poll 30 "logsays \"$day0\""' "tap: a tap on Start starts day 0"
        # Day 0's texts advanced and the radio chosen with taps only, one every 0.3 s.
        taps=0
        at 206 146
        until logsays 'Day 0: the radio was chosen' || [ $taps -ge 400 ]; do
          tap
          taps=$((taps + 1))
          sleep 0.3
        done
        grab "$out/tap-room.png"
        check 'logsays "Day 0: the radio was chosen"' "tap: taps in the room choose the radio ($taps taps)"
      fi
      stop tap
      ;;
    enter)
      if start enter; then
        xdotool key Return
        xdotool key Return
        check 'poll 30 "logsays \"$day0\""' "enter: Enter struck twice on the title starts day 0"
      fi
      stop enter
      ;;
    held)
      if start held; then
        at $startX $startY
        heldclick
        check 'poll 30 "logsays \"$day0\""' "held: a click held 50 ms on Start starts day 0"
      fi
      stop held
      ;;
    bars)
      if start bars; then
        # Wider than the frame: bars left and right, the frame's scale unchanged.
        geometry
        xdotool windowsize --sync "$window" $((W + 240)) "$H"
        poll 10 'geometry; [ "$X0" -ge 100 ]'
        sleep 0.5
        grab "$out/bars-title.png"
        # The bar at Start's height, left of the frame.
        geometry
        xdotool mousemove --window "$window" $((X0 / 2)) $((Y0 + startY * S))
        heldclick
        tap
        # Nothing may happen: the title's fade-out and the first day's start take less than this.
        sleep 6
        check '! logsays "$day0"' "bars: clicks on the bar beside the frame do nothing"
        grab "$out/bars-after-clicks.png"
        # Wherever the frame stands: on a busy machine the frame has been seen off the middle of
        # the widened window for a while (bars-title.png, bars-after-clicks.png show it), which is
        # not what this case is about.
        check 'poll 5 titleshown' "bars: the title is still shown after the clicks on the bar"
        at $startX $startY
        tap
        check 'poll 30 "logsays \"$day0\""' "bars: a tap on Start in the widened window starts day 0"
      fi
      stop bars
      ;;
    *)
      echo "unknown case $c"
      fail=1
      ;;
  esac
done

[ $fail -eq 0 ] && echo "all cases passed" || echo "some cases failed"
exit $fail
