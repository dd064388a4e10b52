#!/usr/bin/env bash
# Tests the Windows build under Wine, headless (Xvfb with Mesa's software rasteriser, SDL's dummy
# audio driver). Expects scripts/build-windows.sh to have run (build-windows/ and the zip in
# dist/) and the Linux build in build/ (its replay driver draws the reference pictures).
#   1. the zip unpacked into an empty folder: the game shows the title, Esc ends it with status
#      0, and its log has the head, the start-up lines and the tail;
#   2. the Windows replay driver plays tests/windows/compare.replay and its pictures are compared
#      with the Linux replay driver's pictures of the same script;
#   3. in a folder it may not write to, the game plays on and writes nothing;
#   4. the unit tests that need no display pass as a Windows program.
# Prints its wall time and "N passed, N failed".
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
wbuild=${BUILD_DIR_WINDOWS:-build-windows}
start=$(date +%s)
passed=0
failed=0
check() { if eval "$1"; then passed=$((passed + 1)); else echo "FAILED: $2"; failed=$((failed + 1)); fi; }

work=$(mktemp -d)
export LANTERNFALL_WINDOWS_CACHE=${LANTERNFALL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lanternfall-windows}
export WINEPREFIX=${WINEPREFIX:-$LANTERNFALL_WINDOWS_CACHE/wine}
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
wine=$root/scripts/wine-run.sh

# A display of our own.
display=""
for n in $(seq 91 130); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
# The prefix is made once (about 10 s) and then reused; a Wine session left from the build (no
# display) is ended first, so that this one opens its windows on our display.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
"$wine" cmd /c exit 0 >/dev/null 2>&1

# ---- 1. the zip: title, Esc, status 0, the log -------------------------------------------------
zip=$(ls -t dist/Lanternfall-*-windows-x64.zip 2>/dev/null | head -1)
check '[ -n "$zip" ]' "the zip exists in dist/"
if [ -n "$zip" ]; then
  # A folder name outside ASCII: the paths go through the wide Windows calls.
  unpacked="$work/ランタン フォール"
  mkdir -p "$unpacked"
  unzip -q "$zip" -d "$unpacked"
  game=$(dirname "$(find "$unpacked" -name lanternfall.exe | head -1)")
  check '[ -f "$game/lanternfall.exe" ] && [ -f "$game/README.txt" ] && ls "$game"/licenses/* >/dev/null' \
    "the zip holds lanternfall.exe, README.txt and the licences"
  (cd "$game" && exec "$wine" ./lanternfall.exe >"$work/game.out" 2>&1) &
  runner=$!
  window=""
  for _ in $(seq 120); do
    window=$(xdotool search --name '^Lanternfall$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  check '[ -n "$window" ]' "the game's window appears"
  # The logo, then the title; the title waits for a choice.
  sleep 8
  xwd -root -silent | xwdtopnm 2>/dev/null >"$work/title.pnm"
  /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' \
    "$work/title.pnm" "$work/title.png"
  mkdir -p "$root/$wbuild/wine-shots"
  cp "$work/title.png" "$root/$wbuild/wine-shots/game-title.png" 2>/dev/null
  check '/usr/bin/python3 tests/windows/compare_shots.py --shows-title "$work/title.png"' "the title is on the screen"
  if [ -n "$window" ]; then
    # A real key press (XTEST) into the focused window: Wine ignores synthetic key events.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1
    xdotool key Escape
  fi
  status=timeout
  for _ in $(seq 60); do
    if ! kill -0 "$runner" 2>/dev/null; then
      wait "$runner"
      status=$?
      break
    fi
    sleep 0.5
  done
  [ "$status" = timeout ] && kill "$runner" 2>/dev/null
  check '[ "$status" = 0 ]' "Esc ends the game with status 0 (got $status)"
  log=$game/lanternfall_log.html
  check '[ -f "$log" ]' "the log is written beside the game"
  check 'head -c 3 "$log" | od -An -tx1 | grep -q "ef bb bf"' "the log starts with a byte-order mark"
  check 'grep -q "<title>lanternfall Log</title>" "$log"' "the log's head names the executable"
  check 'grep -q "アプリケーションを開始します。" "$log"' "the log's start-up line"
  check 'grep -q "エンジンの初期化が完了しました。" "$log"' "the log says the engine started"
  check 'grep -q "System::Update() : ExitEvent EscapeKey" "$log"' "the log gives Esc as the reason to end"
  check 'grep -q "ウィンドウ表示を終了しました。" "$log"' "the log's closing line"
  check 'tail -c 20 "$log" | grep -q "</html>"' "the log ends with its tail"
  check '! grep -q "class=\"error\"" "$log"' "no error in the log"
  cp "$log" "$root/$wbuild/wine-shots/game_log.html" 2>/dev/null
fi

# ---- 2. the replay driver on both systems --------------------------------------------------------
script=tests/windows/compare.replay
# Both play on a pretend 900x700 display, where scale 3 is the largest that fits with or without
# a window frame: under Wine the title bar counts (a scale-3 window with its frame is taller than
# 600), on SDL's offscreen driver it does not, and at 800x600 the two would choose 3 and 2.
seed_save() {
  mkdir -p "$1/Save"
  for d in 0 0 0 1 0 1 0 0 0 0; do printf "\\x0$d\\x00\\x00\\x00"; done >"$1/Save/savedata.bin"
}
seed_save "$work/linux-run"
seed_save "$work/windows-run"
SDL_VIDEODRIVER=offscreen "$build/lanternfall-replay" --fast --seed 1 --display 900x700 --workdir "$work/linux-run" \
  --out "$work/linux-shots" "$script" >"$work/linux-replay.out" 2>&1
linux_status=$?
(cd "$work" && "$wine" "$root/$wbuild/lanternfall-replay.exe" --fast --seed 1 --display 900x700 --workdir windows-run \
  --out windows-shots "$root/$script" >"$work/windows-replay.out" 2>&1)
windows_status=$?
check '[ $linux_status -eq 0 ]' "the Linux replay ends with status 0 (got $linux_status)"
check '[ $windows_status -eq 0 ]' "the Windows replay ends with status 0 (got $windows_status)"
rm -rf "$root/$wbuild/wine-shots/linux" "$root/$wbuild/wine-shots/windows"
cp -r "$work/linux-shots" "$root/$wbuild/wine-shots/linux" 2>/dev/null
cp -r "$work/windows-shots" "$root/$wbuild/wine-shots/windows" 2>/dev/null
check '/usr/bin/python3 tests/windows/compare_shots.py "$script" "$work/linux-shots" "$work/windows-shots"' \
  "the Windows replay's pictures match the Linux replay's"
check '! grep -q "class=\"error\"" "$work/windows-run/lanternfall-replay_log.html"' "no error in the Windows replay's log"

# Ctrl+PrintScreen: no recording in this build, said in the log, and the game goes on.
(cd "$work" && "$wine" "$root/$wbuild/lanternfall-replay.exe" --fast --seed 1 --workdir record-run \
  --out record-shots "$root/tests/windows/record.replay" >"$work/record.out" 2>&1)
record_status=$?
check '[ $record_status -eq 0 ]' "after Ctrl+PrintScreen the game ends normally (status $record_status)"
check 'grep -q "このビルドでは画面の録画を利用できません" "$work/record-run/lanternfall-replay_log.html"' \
  "the log says that recording is not available in this build"
check '[ -f "$work/record-shots/after-ctrl-printscreen.png" ]' "the game went on after Ctrl+PrintScreen"

# ---- 3. a read-only folder -----------------------------------------------------------------------
# A working folder the player may not write to (as root everything is writable, so as nobody, with
# a Wine prefix of nobody's own): no log, no save file, no crash, and the game plays on.
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" -eq 0 ]; then
  ro=$work/readonly
  mkdir -p "$ro/bin" "$ro/run" "$ro/shots" "$ro/prefix" "$ro/home"
  cp "$wbuild/lanternfall-replay.exe" "$wbuild"/*.dll "$ro/bin/"
  # Start (after the title's fade-in), the first day's date card.
  printf '%s\n' '100 shot title' '400 click 360 397' '620 shot day0-date' '700 close' >"$ro/script.txt"
  chown -R 65534:65534 "$ro/shots" "$ro/prefix" "$ro/home"
  chmod 755 "$work" "$ro"
  chmod 555 "$ro/run"
  (cd "$ro" && "${as_nobody[@]}" env HOME="$ro/home" WINEPREFIX="$ro/prefix" "$wine" bin/lanternfall-replay.exe \
    --fast --seed 3 --display 900x700 --workdir run --out shots script.txt >"$work/readonly.out" 2>&1)
  readonly_status=$?
  check '[ $readonly_status -eq 0 ]' "in a read-only folder the game ends normally (status $readonly_status)"
  check '[ -z "$(ls -A "$ro/run")" ]' "nothing is written into the read-only folder"
  check '/usr/bin/python3 tests/windows/compare_shots.py --shows-card "$ro/shots/day0-date.png"' \
    "in a read-only folder the game plays on to the first day's date card"
  WINEPREFIX=$ro/prefix "${as_nobody[@]}" /usr/lib/wine/wineserver -k 2>/dev/null || true
else
  echo "test-windows: not root, the read-only folder is not tried (it needs another user)"
fi

# ---- 4. the unit tests ------------------------------------------------------------------------------
(cd "$wbuild" && ctest -L windows --output-on-failure --timeout 900 >"$work/ctest.out" 2>&1)
ctest_status=$?
grep -E "tests passed|tests failed|Failed|\*\*\*" "$work/ctest.out" | tail -15
check '[ $ctest_status -eq 0 ]' "the unit tests pass under Wine"
[ $ctest_status -eq 0 ] || tail -60 "$work/ctest.out"

echo "== test-windows: took $(($(date +%s) - start)) s"
echo "windows: $passed passed, $failed failed"
[ $failed -eq 0 ]
