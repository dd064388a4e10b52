#!/usr/bin/env bash
# Tests the browser build in Debian's Chromium (headless, WebGL 2 on SwiftShader), driven by
# puppeteer-core (tests/web, its version locked in package-lock.json; no browser is downloaded).
# Expects scripts/build-web.sh to have run (build-web/ and the zip in dist/) and the Linux build
# in build/ (its replay driver draws the reference pictures).
#   1. the zip unpacked and served by python3 -m http.server on 127.0.0.1: after a key press the
#      game shows the logo and then the title, with no error in the console;
#   2. the browser's replay driver plays tests/windows/compare.replay and its pictures are
#      compared with the Linux replay driver's;
#   3. a whole game to an ending with real key presses; the tips it unlocked are still there
#      after a reload and after a browser restart;
#   4. a save of random bytes stored in the browser: the title still appears;
#   5. with WebGL 2 switched off the page says so.
# Prints its wall time and "N passed, N failed".
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
wbuild=${BUILD_DIR_WEB:-build-web}
start=$(date +%s)
passed=0
failed=0
check() { if eval "$1"; then passed=$((passed + 1)); else echo "FAILED: $2"; failed=$((failed + 1)); fi; }

# puppeteer-core from npm, at the locked version, without its browser.
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
if [ ! -f tests/web/node_modules/puppeteer-core/package.json ] ||
  ! cmp -s tests/web/package-lock.json tests/web/node_modules/.package-lock.json 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) || { echo "FAILED: npm ci in tests/web"; exit 1; }
fi

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A free port on 127.0.0.1, and a plain static server in the unpacked zip.
zip=$(ls -t dist/Lanternfall-*-web.zip 2>/dev/null | head -1)
check '[ -n "$zip" ]' "the zip exists in dist/"
[ -n "$zip" ] || { echo "test-web: $passed passed, $failed failed"; exit 1; }
mkdir -p "$work/site"
unzip -q "$zip" -d "$work/site"
check '[ -f "$work/site/index.html" ] && [ -f "$work/site/lanternfall.wasm" ] && ls "$work/site"/licenses/* >/dev/null' \
  "the zip holds index.html, the wasm file and the licences"
cp "$wbuild/lanternfall-replay.js" "$wbuild/lanternfall-replay.wasm" tests/web/replay.html "$work/site/"
cp tests/windows/compare.replay "$work/site/"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.2
done
url=http://127.0.0.1:$port
shots=$root/$wbuild/web-shots
mkdir -p "$shots"
# The browser profiles go in the work folder, removed at the end.
run() { TMPDIR=$work node tests/web/run.js "$@"; }

# ---- 1. the page: logo, title, no console error --------------------------------------------------
check 'run title "$url/index.html" "$shots/game-title.png"' "the page starts the game with no error in the console"
check '/usr/bin/python3 tests/windows/compare_shots.py --shows-title "$shots/game-title.png"' "the title is on the page"

# ---- 2. the replay driver in the browser against the Linux one -------------------------------------
script=tests/windows/compare.replay
if [ -x "$build/lanternfall-replay" ]; then
  # Both start from the save the Windows comparison seeds (tips 3 and 5 unlocked; replay.html).
  mkdir -p "$work/linux-run/Save"
  for d in 0 0 0 1 0 1 0 0 0 0; do printf "\\x0$d\\x00\\x00\\x00"; done >"$work/linux-run/Save/savedata.bin"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/lanternfall-replay" --fast --seed 1 --display 900x700 --workdir "$work/linux-run" \
    --out "$work/linux-shots" "$script" >"$work/linux-replay.out" 2>&1
  check '[ $? -eq 0 ]' "the Linux replay ends with status 0"
  check 'run replay "$url/replay.html?script=compare.replay&display=900x700" "$work/web-shots"' \
    "the browser's replay driver plays the script to its end"
  cp "$work"/web-shots/*.png "$shots/" 2>/dev/null
  check '/usr/bin/python3 tests/windows/compare_shots.py --other-rasteriser "$script" "$work/linux-shots" "$work/web-shots"' \
    "the browser's pictures equal the Linux build's (within the two rasterisers' rounding)"
else
  echo "FAILED: $build/lanternfall-replay is missing (build the Linux build first)"
  failed=$((failed + 1))
fi

# ---- 3. a playthrough, a reload and a restart -----------------------------------------------------
check 'run playthrough "$url/index.html" "$shots/title-after-reload.png"' \
  "a whole game through the page; its tips kept across a reload and a browser restart"
check '/usr/bin/python3 tests/windows/compare_shots.py --shows-title "$shots/title-after-reload.png"' \
  "after the reload the title is on the page"

# ---- 4. a damaged save ---------------------------------------------------------------------------
check 'run damaged-save "$url/index.html" "$shots/damaged-save-title.png"' "a save of random bytes: the game starts with no error"
check '/usr/bin/python3 tests/windows/compare_shots.py --shows-title "$shots/damaged-save-title.png"' \
  "a save of random bytes: the title is on the page"

# ---- 5. no WebGL 2 -------------------------------------------------------------------------------
check 'run no-webgl2 "$url/index.html"' "without WebGL 2 the page shows its message"

echo "test-web: took $(($(date +%s) - start)) s"
echo "test-web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
