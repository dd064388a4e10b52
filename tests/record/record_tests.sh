#!/usr/bin/env bash
# Ctrl+PrintScreen through the real game under the replay driver; the files are read back with
# ffprobe. Without frame pacing (--fast) the recorder keeps every frame, so counts are exact;
# paced, as a player runs it, a busy machine may cost frames, and the log counts them.
# Usage: record_tests.sh GROUP REPLAY
#   resize   a recording of the title stopped by F4, a second one at the new size ended with the
#            program, and one stopped by the key again
#   paced    the title and F4 at the display's rate: what the file holds is what the log says
#   refused  a "Screenshot" that is a file, or no encoder module beside the program: the recording
#            is refused and the game goes on
set -u
group=$1
replay=$2
source "$(dirname "$0")/../replay/checks.sh"

# run NAME SCRIPT_TEXT [OPTIONS...]: plays the script in $work/NAME; sets $dir, $status.
run() {
  local name=$1 text=$2
  shift 2
  dir=$work/$name
  mkdir -p "$dir"
  [ -n "${PREPARE:-}" ] && eval "$PREPARE"
  printf '%b' "$text" >"$work/$name.script"
  "$replay" --seed 3 --workdir "$dir" "$@" "$work/$name.script" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

# The log's text without its markup.
log_text() { sed -e 's/<[^>]*>//g' -e 's/&quot;/"/g' "$dir"/*_log.html; }
logged() { log_text | grep -q -- "$1"; }
# width,height,frames,rate of a video file as ffprobe reads it (every frame decoded and counted).
probe() {
  ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=codec_name,width,height,nb_read_frames,r_frame_rate -of csv=p=0 "$1"
}
# The frames the log says were written to FILE's recording.
logged_frames() { log_text | sed -n "s|.*画面の録画を終了しました: \"Screenshot/$1\" (\([0-9]*\) フレーム.*|\1|p"; }

# Ctrl held over PrintScreen at FRAME: the recording toggles in the present of update FRAME + 1.
ctrl_print() { printf '%d keydown CTRL\n%d key PRINTSCREEN\n%d keyup CTRL\n' "$1" "$1" $(($1 + 1)); }

case $group in
resize)
  # The title's menu takes F4 once its fade-in is over (the logo and the fade take about 300
  # frames). Recording from update 301 to the resize in update 402: 102 frames.
  run resize "$(ctrl_print 300)
400 key F4
$(ctrl_print 460)
520 close
" --fast
  check "exit status 0 (got $status; $(tail -3 "$work/resize.err"))" [ $status -eq 0 ]
  mapfile -t files < <(ls "$dir/Screenshot" 2>/dev/null | sort)
  check "two recordings in Screenshot/ (got ${files[*]:-none})" [ ${#files[@]} -eq 2 ]
  for f in "${files[@]}"; do
    check "$f is named by local time yyyyMMdd-HHmmss-SSS.mp4" \
      grep -Eq '^[0-9]{8}-[0-9]{6}-[0-9]{3}\.mp4$' <<<"$f"
  done
  if [ ${#files[@]} -eq 2 ]; then
    first=$(probe "$dir/Screenshot/${files[0]}")
    second=$(probe "$dir/Screenshot/${files[1]}")
    codec=${first%%,*}
    check "the codec is H.264 or MPEG-4 Part 2 (got $codec)" grep -Eq '^(h264|mpeg4)$' <<<"$codec"
    check "the title, stopped by F4: 720x576, 60 fps, 102 frames (got $first)" \
      [ "${first#*,}" = "720,576,60/1,102" ]
    check "the log counts the same frames, none dropped ($(logged_frames "${files[0]}"))" \
      logged "\"Screenshot/${files[0]}\" (102 フレーム, 落としたフレーム 0, ウィンドウサイズの変更)"
    # Started at update 461, ended with the program: every frame presented up to the end.
    frames=$(logged_frames "${files[1]}")
    check "at the new size, ended by the program: 480x384 (got $second)" [ "$(cut -d, -f2,3 <<<"$second")" = "480,384" ]
    check "ffprobe reads the frames the log counts ($frames, got $second)" [ "${second##*,}" = "$frames" ]
    check "the program's end was the reason" logged "\"Screenshot/${files[1]}\" (.* プログラムの終了)"
    check "60 or more frames after the second start (got $frames)" [ "${frames:-0}" -ge 60 ]
  fi
  check "the starts are logged" [ "$(log_text | grep -c '画面の録画を開始しました')" -eq 2 ]

  # The key a second time stops it in the present of update 340, before that frame: 301 to 339.
  run again "$(ctrl_print 300)
$(ctrl_print 339)
400 close
" --fast
  check "again: exit status 0 (got $status)" [ $status -eq 0 ]
  file=$(ls "$dir/Screenshot" 2>/dev/null | head -1)
  check "again: one file ($file)" [ "$(ls "$dir/Screenshot" 2>/dev/null | wc -l)" -eq 1 ]
  [ -n "$file" ] && facts=$(probe "$dir/Screenshot/$file")
  check "again: 720x576, 39 frames (got ${facts:-})" [ "${facts#*,}" = "720,576,60/1,39" ]
  check "again: stopped by the key" logged "(39 フレーム, 落としたフレーム 0, Ctrl+PrintScreen)"
  ;;

paced)
  run paced "$(ctrl_print 300)
400 key F4
430 close
"
  check "exit status 0 (got $status)" [ $status -eq 0 ]
  file=$(ls "$dir/Screenshot" 2>/dev/null | head -1)
  [ -n "$file" ] && facts=$(probe "$dir/Screenshot/$file")
  written=$(logged_frames "$file")
  dropped=$(log_text | sed -n 's|.*落としたフレーム \([0-9]*\), ウィンドウサイズの変更.*|\1|p')
  echo "record.paced: $written frames written, ${dropped:-?} dropped"
  check "paced: 720x576 at 60 fps (got ${facts:-})" [ "$(cut -d, -f2-4 <<<"${facts:-}")" = "720,576,60/1" ]
  check "paced: ffprobe reads the $written frames the log counts (got ${facts:-})" [ "${facts##*,}" = "$written" ]
  check "paced: written and dropped frames make the 102 presented" [ $((written + ${dropped:-999})) -eq 102 ]
  ;;

refused)
  # A file where the folder should be: the recording cannot start, and the game plays on to the
  # close box.
  PREPARE=': >"$dir/Screenshot"' run refused "$(ctrl_print 100)
200 close
"
  check "exit status 0 (got $status)" [ $status -eq 0 ]
  check "the log says why the recording could not start" logged "画面の録画を開始できません。フォルダ \"Screenshot\" を作成できませんでした。"
  check "the game went on to the close box" logged "ExitEvent CloseButton"
  check "no recording was logged as started" [ "$(log_text | grep -c '画面の録画を開始しました')" -eq 0 ]

  # The game copied where its encoder module is not: the recording cannot start, with the module's
  # path in the message, and the game plays on.
  mkdir -p "$work/alone"
  cp "$replay" "$work/alone/"
  replay=$work/alone/$(basename "$replay") run alone "$(ctrl_print 100)
200 close
"
  check "exit status 0 without the module (got $status)" [ $status -eq 0 ]
  check "the log names the missing module" logged "画面の録画を開始できません。(動画エンコーダ $work/alone/libvarnel_video.so を読み込めません"
  check "the game went on to the close box without the module" logged "ExitEvent CloseButton"
  check "no recording was logged as started without the module" [ "$(log_text | grep -c '画面の録画を開始しました')" -eq 0 ]
  ;;
esac

echo "record.$group: $checks checks, $failures failed"
[ $failures -eq 0 ]
