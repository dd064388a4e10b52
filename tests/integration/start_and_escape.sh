#!/usr/bin/env bash
# Starts the engine headless in an empty folder, ends it with Esc, and checks the exit status
# and the log; then starts a build without the message table and checks that it fails cleanly.
set -u
smoke=$1
nomessages=$2
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$smoke" >stdout.txt 2>stderr.txt
status=$?
check '[ $status -eq 0 ]' "smoke run exit status 0 (got $status)"
log=engine_smoke_log.html
check '[ -f $log ]' "log file $log exists"
check 'head -c 3 $log | od -An -tx1 | grep -q "ef bb bf"' "log starts with a byte-order mark"
check 'grep -q "<title>engine_smoke Log</title>" $log' "log head names the executable"
check 'grep -q "アプリケーションを開始します。" $log' "start-up line"
check 'grep -q "エンジンの初期化が完了しました。" $log' "engine start-up complete"
check 'grep -q "メインスレッドを開始しました。" $log' "game thread started (message 2)"
check 'grep -q "System::Update() : ExitEvent EscapeKey" $log' "Esc is logged as the exit reason"
check 'grep -q "メインスレッドを終了しました。" $log' "game thread ended (message 3)"
check 'grep -q "ウィンドウ表示を終了しました。" $log' "window closed line"
check 'tail -c 20 $log | grep -q "</html>"' "log ends with the tail"
check '[ $(grep -c "<p class=\"error\">" $log) -eq 0 ]' "no error entries"
if command -v xmllint >/dev/null; then
  check 'xmllint --html --noout $log 2>/dev/null' "log is valid HTML"
fi

rm -f ./*.html
"$nomessages" >stdout.txt 2>stderr.txt
status=$?
check '[ $status -eq 255 ]' "missing message table ends with 255 (got $status)"
log=lanternfall_nomessages_log.html
check '[ -f $log ]' "log exists without the message table"
check 'grep -q "<p class=\"error\">Log messages not found</p>" $log' "error paragraph"
check '[ $(grep -c "<p class=" $log) -eq 1 ]' "only the error paragraph after the head"

if [ $fail -eq 0 ]; then echo "start_and_escape: 1 passed, 0 failed"; else echo "start_and_escape: 0 passed, 1 failed"; fi
exit $fail
