#!/usr/bin/env bash
# PrintScreen saves the presented frame as "Screenshot/yyyyMMdd-HHmmss-SSS.png" under the
# program's folder, named by local time; played through the replay driver around its probe game.
# Usage: screenshot.sh PROBE
set -u
probe=$1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

printf '3 key PRINTSCREEN\n6 close\n' >"$work/script"
before=$(date +%Y%m%d-%H%M%S)
"$probe" --fast --workdir "$work/run" "$work/script" >"$work/out" 2>"$work/err" || fail "probe exit status $?"
after=$(date +%Y%m%d-%H%M%S)
shots=("$work"/run/Screenshot/*.png)
[ -e "${shots[0]}" ] || { fail "no picture under Screenshot/ ($(ls -R "$work/run" | tr '\n' ' '))"; exit 1; }
[ ${#shots[@]} -eq 1 ] || fail "one key press, ${#shots[@]} pictures"
name=$(basename "${shots[0]}")
[[ $name =~ ^[0-9]{8}-[0-9]{6}-[0-9]{3}\.png$ ]] || fail "name $name"
stamp=${name:0:15}
{ [[ ! $stamp < $before ]] && [[ ! $stamp > $after ]]; } || fail "time $stamp outside $before..$after"
# A PNG, 8-bit RGBA, of the size the IHDR gives.
facts=$(python3 - "${shots[0]}" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
w, h, depth, ctype = struct.unpack('>IIBB', data[16:26])
print(f"{w}x{h} depth={depth} type={ctype}")
PY
)
[[ $facts =~ ^[0-9]+x[0-9]+\ depth=8\ type=6$ ]] || fail "picture header: $facts"
[ "$failures" -eq 0 ] && echo "screenshot: $name ($facts)"
exit $((failures > 0))
