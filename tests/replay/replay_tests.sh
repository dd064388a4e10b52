#!/usr/bin/env bash
# Plays small scripts through the replay driver and checks what the game saw, frame by frame.
# Usage: replay_tests.sh GROUP PROBE REPLAY
#   PROBE  the driver around a probe game that writes its input queries to probe.txt
#   REPLAY lanternfall-replay (the real game)
set -u
group=$1
probe=$2
replay=$3
source "$(dirname "$0")/checks.sh"

# run NAME PROGRAM SCRIPT_TEXT [OPTIONS...]: plays the script in $work/NAME; sets $dir, $status.
run() {
  local name=$1 program=$2 text=$3
  shift 3
  dir=$work/$name
  printf '%b' "$text" >"$work/$name.script"
  "$program" --fast --workdir "$dir" "$@" "$work/$name.script" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

# The probe's record of one frame, and one field of it.
frame_line() { grep -m1 "^frame=$1 " "$dir/probe.txt"; }
field() { frame_line "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
is() { [ "$(field "$1" "$2")" = "$3" ]; }
count() { grep -c "$1" "$dir/probe.txt"; }
logged() { grep -q "$1" "$dir"/*_log.html; }

case $group in
input)
  run input "$probe" '# a click, a hold, a press outside dragged in, the wheel and the keys
5 click 120 110
10 move 125 115
10 down
20 up
30 move -10 -10
30 down
31 move 120 110
35 up
40 wheel 1
50 key F4
51 key Q
52 key Z
53 key X
60 close
'
  check "exit status 0 after the close box (got $status)" [ $status -eq 0 ]
  check "the close box is the logged reason" logged "ExitEvent CloseButton"
  check "frame 60 is the last one played" [ "$(grep '^frame=' "$dir/probe.txt" | tail -1 | cut -d' ' -f1)" = frame=60 ]
  # frame field expected
  while read -r f name want; do
    check "frame $f: $name is $want (got $(field "$f" "$name"))" is "$f" "$name" "$want"
  done <<'EOF'
4 lclicked 0
5 lclicked 1
5 button 1
5 mouse 120,110
6 lclicked 0
6 lpressed 0
10 lclicked 1
10 button 1
11 lclicked 0
11 lpressed 1
19 lpressed 1
20 lpressed 0
30 lpressed 0
31 lpressed 0
31 lclicked 0
31 button 0
34 lpressed 0
39 wheel 0
40 wheel 1
41 wheel 0
50 clicked F4
51 clicked Q
52 clicked Z
53 clicked X
53 held X
54 clicked -
EOF
  check "exactly two frames click (5 and 10)" [ "$(count 'lclicked=1')" -eq 2 ]
  check "the rectangle is clicked exactly twice" [ "$(count 'button=1')" -eq 2 ]
  check "the wheel moves in one frame only" [ "$(grep -vc 'wheel=0 ' "$dir/probe.txt")" -eq 2 ]  # + the end line
  check "four frames with a key clicked" [ "$(grep -vc 'clicked=- ' "$dir/probe.txt")" -eq 5 ]

  # A key held down across frames, and another clicked while it is held.
  run hold "$probe" '10 keydown Q\n12 key X\n15 keyup Q\n20 close\n'
  check "hold: exit status 0 (got $status)" [ $status -eq 0 ]
  while read -r f name want; do
    check "hold, frame $f: $name is $want (got $(field "$f" "$name"))" is "$f" "$name" "$want"
  done <<'EOF'
9 held -
10 clicked Q
11 clicked -
11 held Q
12 clicked X
12 held Q,X
13 held Q
14 held Q
15 held -
EOF

  # Presses released before the frame samples them: a tap and a key struck quickly show for one
  # frame, two in one frame show as two with a frame up between them.
  run taps "$probe" '10 move 5 5\n10 tap 120 110\n20 keytap Q\n30 keytap X\n30 keytap X\n40 close\n'
  check "taps: exit status 0 (got $status)" [ $status -eq 0 ]
  while read -r f name want; do
    check "taps, frame $f: $name is $want (got $(field "$f" "$name"))" is "$f" "$name" "$want"
  done <<'EOF'
10 lclicked 1
10 mouse 120,110
11 lpressed 0
20 clicked Q
21 held -
30 clicked X
31 held -
32 clicked X
33 held -
EOF
  check "taps: one frame with the left button clicked" [ "$(count 'lclicked=1')" -eq 1 ]
  ;;

controls)
  # The keys and controller buttons the game plays with: pressed for one frame, held, and the
  # sticks read as directions, pushed past half way and let go below a quarter.
  run controls "$probe" '5 key ENTER\n6 key SPACE\n7 key BACKSPACE\n8 key L\n9 key LEFT\n10 key UP
11 key RIGHT\n12 key DOWN\n13 key PAGEUP\n14 key PAGEDOWN\n20 button A\n21 button B\n22 button Y
23 button START\n24 button DPAD_RIGHT\n25 buttondown RIGHTSHOULDER\n28 buttonup RIGHTSHOULDER
30 axis LEFTX 16383\n31 axis LEFTX 16384\n33 axis LEFTX 8192\n34 axis LEFTX 8191\n35 axis LEFTX -32768
36 axis LEFTX 0\n40 axis RIGHTY 32767\n42 axis RIGHTY 0\n50 close\n'
  check "controls: exit status 0 (got $status)" [ $status -eq 0 ]
  while read -r f name want; do
    check "controls, frame $f: $name is $want (got $(field "$f" "$name"))" is "$f" "$name" "$want"
  done <<'EOF'
4 clicked -
5 clicked ENTER
6 clicked SPACE
6 held SPACE
7 clicked BACKSPACE
8 clicked L
9 clicked LEFT
10 clicked UP
11 clicked RIGHT
12 clicked DOWN
13 clicked PAGEUP
14 clicked PAGEDOWN
15 clicked -
20 clicked padA
21 clicked padB
22 clicked padY
23 clicked padSTART
24 clicked padDPAD_RIGHT
25 clicked padRIGHTSHOULDER
26 clicked -
27 held padRIGHTSHOULDER
28 held -
30 held -
30 leftx 16383
31 clicked padLeftStickRight
32 held padLeftStickRight
33 held padLeftStickRight
34 held -
35 clicked padLeftStickLeft
36 held -
40 clicked padRightStickDown
41 held padRightStickDown
42 held -
42 righty 0
EOF
  ;;

waitkey)
  # The wait ignores clicks and returns after the first key, with one normal update.
  REPLAY_PROBE_WAIT=10 run wait "$probe" '12 click 120 110\n15 key Z\n30 close\n'
  check "exit status 0 (got $status)" [ $status -eq 0 ]
  check "the wait returns true at update 16, frame 11 (got $(grep '^wait' "$dir/probe.txt"))" \
    grep -q '^wait=1 frame=11 update=16$' "$dir/probe.txt"
  # Closing the window while waiting ends the wait with false.
  REPLAY_PROBE_WAIT=10 run waitclose "$probe" '12 click 120 110\n13 close\n'
  check "exit status 0 (got $status)" [ $status -eq 0 ]
  check "the wait returns false (got $(grep '^wait' "$dir/probe.txt"))" grep -q '^wait=0 ' "$dir/probe.txt"
  ;;

ending)
  run esc "$probe" '5 key ESC\n'
  check "Esc: exit status 0 (got $status)" [ $status -eq 0 ]
  check "Esc: logged as the reason" logged "ExitEvent EscapeKey"
  check "Esc: frame 5 is the last one" [ "$(grep '^frame=' "$dir/probe.txt" | tail -1 | cut -d' ' -f1)" = frame=5 ]
  run limit "$probe" '# nothing but the limit\n' --max-frames 25
  check "--max-frames: exit status 0 (got $status)" [ $status -eq 0 ]
  check "--max-frames: the close box ends it" logged "ExitEvent CloseButton"
  check "--max-frames: 25 frames played" [ "$(grep -c '^frame=' "$dir/probe.txt")" -eq 25 ]
  ;;

refused)
  # script text | line named in the message
  while IFS='|' read -r text line; do
    run refused "$probe" "$text"
    check "\"$text\": refused with status 2 (got $status)" [ $status -eq 2 ]
    check "\"$text\": names line $line ($(cat "$work/refused.err"))" grep -q "line $line:" "$work/refused.err"
    check "\"$text\": the game never started" [ ! -e "$dir" ]
    rm -rf "$dir"
  done <<'EOF'
0 move 1 2|1
# comment\n\n5 jump|3
5 move 1|1
5 move 1 2\n6 move a b|2
5 key F13|1
5 button Z|1
5 button|1
5 axis LEFTZ 0|1
5 axis LEFTX 32768|1
5 axis LEFTX|1
5 key|1
5 keydown|1
5 keyup CTRL\n6 keyup HYPER|2
x close|1
5 close now|1
5 wheel|1
5 shot ../a|1
5 repeat 3 0 key Q|1
5 repeat 3 2|1
5 repeat 2 2 repeat 2 2 close|1
5 resize 800|1
5 resize 0 600|1
5 close\n6 windowshot ../a|2
EOF
  for options in "--max-frames -3" "--bogus" "--seed" ""; do
    "$probe" $options >/dev/null 2>"$work/options.err"
    status=$?
    check "options \"$options\": refused with status 2 (got $status)" [ $status -eq 2 ]
  done
  # A display the smallest window does not fit, or not W x H, with a good script after it.
  printf '5 close\n' >"$work/good.replay"
  for options in "--display 479x600" "--display 800x383" "--display 800" "--display 800x600x2" "--display"; do
    "$probe" $options "$work/good.replay" >/dev/null 2>"$work/options.err"
    status=$?
    check "options \"$options\": refused with status 2 (got $status)" [ $status -eq 2 ]
    check "options \"$options\": the message names --display" grep -q -- "--display" "$work/options.err"
  done
  ;;

spine)
  run spine "$replay" '# the spine with nothing drawn\n' --max-frames 300 --seed 7
  check "spine: exit status 0 (got $status)" [ $status -eq 0 ]
  check "spine: closed by the limit" logged "ExitEvent CloseButton"
  run spineesc "$replay" '20 key ESC\n'
  check "spine, Esc: exit status 0 (got $status)" [ $status -eq 0 ]
  check "spine, Esc: logged" logged "ExitEvent EscapeKey"
  ;;

shot)
  run shot "$replay" '3 shot title\n5 close\n' --out "$work/pictures"
  png=$work/pictures/title.png
  check "shot: exit status 0 (got $status)" [ $status -eq 0 ]
  check "shot: $png written ($(cat "$work/shot.err"))" [ -s "$png" ]
  if [ -s "$png" ]; then
    # Size and the top-left pixel; the first pixel of a PNG row reads the same under every filter.
    facts=$(/usr/bin/python3 - "$png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, size = 8, b'', None
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR': size = struct.unpack('>II', body[:8])
    if kind == b'IDAT': idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
print('%dx%d %d,%d,%d,%d' % (size + tuple(raw[1:5])))
PY
)
    check "shot: 720x576 of the background colour (got $facts)" [ "$facts" = "720x576 10,25,44,255" ]
  fi
  ;;
esac

echo "replay.$group: $checks checks, $failures failed"
[ $failures -eq 0 ]
