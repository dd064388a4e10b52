# The real game played through the replay driver from an empty working folder: to each ending,
# back to the title with Q and Z, the window closed in a day and in an ending, and the title and
# the tips browser with a save file. Pictures of each run go to e2e-shots/ in the build folder.
set(E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
# lanternfall_e2e(NAME SCRIPT SAVE [ENV var=value;...] PATTERN...)
function(lanternfall_e2e name script save)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  if(NOT EXISTS ${E2E_DIR}/${script})
    message(FATAL_ERROR "End-to-end run ${name}: no script ${E2E_DIR}/${script}")
  endif()
  add_test(NAME e2e.${name}
           COMMAND bash ${E2E_DIR}/play.sh $<TARGET_FILE:lanternfall-replay> ${E2E_DIR}/${script} ${save}
                   ${ARG_UNPARSED_ARGUMENTS})
  set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 1200 LABELS e2e
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;E2E_OUT=${CMAKE_BINARY_DIR}/e2e-shots;${ARG_ENV}")
endfunction()

# After each ending the title comes back with the pointer, clicked through the ending, resting on
# no entry: the keys' mark is on Start as on the first title (title_mark.py).
lanternfall_e2e(true_ending true.replay 1100000000
  "Day 4: the shelf was chosen" "Day 5: the radio was chosen" "Day 6: the diary was chosen"
  "The true ending begins" "voice, part 1 of 3, begins" "voice, part 2 of 3, begins" "voice, part 3 of 3, begins"
  "The fade-out begins" "The credits roll" "The closing text begins" "Tip 0 was unlocked" "Tip 1 was unlocked"
  ENV "E2E_PICTURES=${E2E_DIR}/title_mark.py marked=title-after:288:367:144:36 unmarked=title-after:288:411:144:36"
      "E2E_MORE_PICTURES=${E2E_DIR}/selection_marker.py near=day6-choosing:406:430 still=day6-before-choice,day6-choosing:345:428:372:470")
lanternfall_e2e(nowake_ending nowake.replay 0110000000
  "Day 0: the radio was chosen" "The diary of day 1 goes on with brokenRadio1to4.txt"
  "Day 4: the garbage bin was chosen" "night begins" "The no-wake ending begins"
  "Tip 1 was unlocked" "Tip 2 was unlocked"
  ENV "E2E_PICTURES=${E2E_DIR}/title_mark.py marked=title-after:288:367:144:36 unmarked=title-after:288:411:144:36")
lanternfall_e2e(bad_ending bad.replay 0110000000
  "Day 4: the shelf was chosen" "Day 5: the mirror was chosen" "The animated bad ending begins"
  "Tip 1 was unlocked" "Tip 2 was unlocked"
  ENV "E2E_PICTURES=${E2E_DIR}/title_mark.py marked=title-after:288:367:144:36 unmarked=title-after:288:411:144:36")
lanternfall_e2e(return_to_title return_to_title.replay none "Day 0 (monday, december 25) begins")
lanternfall_e2e(close_during_day close_during_day.replay none "Day 1 (tuesday, december 26) begins")
lanternfall_e2e(close_during_ending close_during_ending.replay 0110000000
  "The no-wake ending begins" "Tip 1 was unlocked" "Tip 2 was unlocked")
lanternfall_e2e(title_and_tips tips.replay 0001010000
  ENV "E2E_INITIAL_SAVE=0001010000;E2E_DIFFERENT=tip-5,tip-5-scrolled title-with-tips,title-small tips-list,tip-5 tip-5-scrolled,tip-5-end;E2E_SAME=tip-5-end,tip-5-end-wheel tip-5,tip-5-top")
lanternfall_e2e(logo_click logo_click.replay none ENV "E2E_PLAIN=after-click;E2E_DIFFERENT=logo,after-click")
lanternfall_e2e(small_window small_window.replay none "Day 0: the radio was chosen"
  ENV "E2E_DIFFERENT=room-small-1,room-small-3")
lanternfall_e2e(extras extras.replay 0110000000
  "Day 0: the shelf was chosen" "Day 1: the closet was chosen" "Day 2: the CD case was chosen"
  "Day 3: the radio was chosen" "The diary of day 1 goes on with movedShelf.txt"
  "The diary of day 4 goes on with brokenRadio1to4.txt" "The no-wake ending begins")

# One working folder played five times: each ending unlocks the first two tips its choices allow
# that are still locked, until all ten are unlocked.
foreach(script true.replay bad.replay extras.replay)
  if(NOT EXISTS ${E2E_DIR}/${script})
    message(FATAL_ERROR "End-to-end run all_tips: no script ${E2E_DIR}/${script}")
  endif()
endforeach()
add_test(NAME e2e.all_tips
         COMMAND bash ${E2E_DIR}/series.sh $<TARGET_FILE:lanternfall-replay>
                 true.replay:1100000000:0,1 bad.replay:1111000000:2,3 extras.replay:1111011000:5,6
                 true.replay:1111111100:4,7 bad.replay:1111111111:8,9)
set_tests_properties(e2e.all_tips PROPERTIES TIMEOUT 2400 LABELS e2e
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;E2E_OUT=${CMAKE_BINARY_DIR}/e2e-shots")

lanternfall_e2e(diary_log diary_log.replay none
  "Day 0: the shelf was chosen" "The diary of day 1 goes on with movedShelf.txt"
  "The diary log shows page 1 of 2" "The diary log shows page 2 of 2"
  ENV "E2E_SAME_TEXT=hover-overlap,hover-radio calendar-gone,hover-chosen-shelf;E2E_DIFFERENT=hover-radio,hover-shelf calendar,calendar-gone hover-chosen-shelf,hover-closet log-page-1,log-page-2;E2E_PICTURES=${E2E_DIR}/selection_marker.py near=hover-radio:620:440 near=hover-shelf:520:400 near=hover-closet:286:468 apart=hover-radio,hover-shelf plain=calendar:60:70:660:98 plain=calendar-appearing:60:70:660:98")
lanternfall_e2e(diary_log_small diary_log_small.replay none
  "Day 0: the shelf was chosen" "The diary of day 1 goes on with movedShelf.txt"
  "The diary log shows page 1 of 2" "The diary log shows page 2 of 2"
  ENV "E2E_SAME_TEXT=hover-overlap,hover-radio calendar-gone,hover-chosen-shelf;E2E_DIFFERENT=hover-radio,hover-shelf calendar,calendar-gone hover-chosen-shelf,hover-closet log-page-1,log-page-2;E2E_PICTURES=${E2E_DIR}/selection_marker.py near=hover-radio:413:293 near=hover-shelf:347:267 apart=hover-radio,hover-shelf plain=calendar:40:47:440:65 plain=calendar-appearing:40:47:440:65")

# Every tip read at both window sizes, from its start and dragged to its end: the long ones move,
# the short ones (1, 3, 6) have no scroll bar and stay as they are.
lanternfall_e2e(tips_all tips_all.replay 1111111111
  ENV "E2E_INITIAL_SAVE=1111111111;E2E_DIFFERENT=tip-0,tip-0-end tip-2,tip-2-end tip-4,tip-4-end tip-5,tip-5-end tip-7,tip-7-end tip-8,tip-8-end tip-9,tip-9-end small-tip-0,small-tip-0-end small-tip-2,small-tip-2-end small-tip-4,small-tip-4-end small-tip-5,small-tip-5-end small-tip-7,small-tip-7-end small-tip-8,small-tip-8-end small-tip-9,small-tip-9-end;E2E_SAME=tip-1,tip-1-end tip-3,tip-3-end tip-6,tip-6-end small-tip-1,small-tip-1-end small-tip-3,small-tip-3-end small-tip-6,small-tip-6-end")

# The three routes again at 480 x 384 (F4 on the title), for the pictures at the small size and
# to show that the clicks, the walks and the endings do not depend on the window's size.
lanternfall_e2e(true_ending_small true_small.replay 1100000000
  "Day 6: the diary was chosen" "The true ending begins" "The credits roll" "The closing text begins"
  "Tip 0 was unlocked" "Tip 1 was unlocked"
  ENV "E2E_MORE_PICTURES=${E2E_DIR}/selection_marker.py near=day6-choosing:271:287 still=day6-before-choice,day6-choosing:230:284:250:310")
lanternfall_e2e(bad_ending_small bad_small.replay 0110000000
  "Day 5: the mirror was chosen" "The animated bad ending begins" "Tip 1 was unlocked" "Tip 2 was unlocked"
  ENV "E2E_PICTURES=${E2E_DIR}/title_mark.py marked=title-after:192:244:96:24 unmarked=title-after:192:273:96:24")
lanternfall_e2e(extras_small extras_small.replay 0110000000
  "Day 2: the CD case was chosen" "The diary of day 4 goes on with brokenRadio1to4.txt" "The no-wake ending begins")
lanternfall_e2e(last_day last_day.replay none "Day 6 (sunday, december 31) begins"
  ENV "E2E_SAME_TEXT=before,hover-radio before,hover-shelf before,hover-closet;E2E_DIFFERENT=before,hover-diary")

# Screens of any size: fullscreen on a 1920 x 1080 display (the game at scale 5 centred on bars,
# five screen pixels to an art pixel, clicks through the mapped coordinates), back to a window,
# dragged smaller and still played; and the display settings kept across restarts.
lanternfall_e2e(fullscreen fullscreen.replay none "Day 0 (monday, december 25) begins" "Day 0: the radio was chosen"
  ENV "E2E_ARGS=--display 1920x1080 --fullscreen;E2E_PICTURES=${E2E_DIR}/display_pictures.py window=title-window:1920x1080:1200x960 same=title-window,title-frame window=room-fullscreen:1920x1080:1200x960 same=room-fullscreen,room-frame art=room-frame:5 window=room-windowed:1200x960:1200x960 window=room-resized:1000x700:1200x960:240x192 art=room-resized:3 window=radio-fullscreen-again:1920x1080:1200x960")
if(EXISTS ${E2E_DIR}/display_settings.sh)
  add_test(NAME e2e.display_settings COMMAND bash ${E2E_DIR}/display_settings.sh $<TARGET_FILE:lanternfall-replay>)
  set_tests_properties(e2e.display_settings PROPERTIES TIMEOUT 1200 LABELS e2e
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;E2E_OUT=${CMAKE_BINARY_DIR}/e2e-shots")
endif()

# Without the mouse: the true ending with the keyboard only and the animated bad ending with the
# controller's buttons only (tests/e2e/author_controls.py), each saving the same bytes and
# unlocking the same tips as the mouse's route to that ending; and the choices of the title, the
# tips list and the room selected with the keys, the pointer resting or moving in between.
lanternfall_e2e(true_ending_keys true_keys.replay 1100000000
  "Day 0: the garbage bin was chosen" "Day 1: the doll was chosen" "Day 2: the backpack was chosen"
  "Day 3: the closet was chosen" "Day 4: the shelf was chosen" "Day 5: the radio was chosen"
  "Day 6: the diary was chosen" "The true ending begins" "voice, part 3 of 3, begins" "The credits roll"
  "The closing text begins" "Tip 0 was unlocked" "Tip 1 was unlocked")
lanternfall_e2e(bad_ending_pad bad_pad.replay 0110000000
  "Day 0: the garbage bin was chosen" "Day 1: the doll was chosen" "Day 2: the backpack was chosen"
  "Day 3: the closet was chosen" "Day 4: the shelf was chosen" "Day 5: the mirror was chosen"
  "The animated bad ending begins" "Tip 1 was unlocked" "Tip 2 was unlocked"
  ENV "E2E_PICTURES=${E2E_DIR}/selection_marker.py one=day0-choice one=day5-choice apart=day0-choice,day1-choice apart=day4-choice,day5-choice none=day0-garbage-bin-1")
lanternfall_e2e(keys_selection keys_selection.replay 0001010000
  "Day 0: the choice opens" "The diary log shows page 2 of 2" "Day 0: the closet was chosen"
  ENV "E2E_INITIAL_SAVE=0001010000;E2E_SAME_TEXT=hover-radio,keys-radio keys-backpack,keys-backpack-rest;E2E_DIFFERENT=hover-radio,keys-backpack hover-bin,keys-doll keys-radio,keys-calendar tips-row-3,tips-row-5 tip-5,tip-5-scrolled tip-5-scrolled,tip-5-page keys-log,after-log;E2E_SAME=tip-5,tip-5-top;E2E_PICTURES=${E2E_DIR}/selection_marker.py same=hover-radio,keys-radio near=hover-radio:620:440 plain=keys-calendar:60:70:660:98 near=hover-bin:200:393 apart=keys-radio,keys-backpack one=keys-doll one=keys-closet none=question")

# The settings screen with the keyboard only: kept across a restart, the music's share of the
# mixer's output at 30 %, no effects at 0 %, M silencing the next block, instant text.
add_test(NAME e2e.settings COMMAND bash ${E2E_DIR}/settings.sh $<TARGET_FILE:lanternfall-replay>)
set_tests_properties(e2e.settings PROPERTIES TIMEOUT 1200 LABELS e2e
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;E2E_OUT=${CMAKE_BINARY_DIR}/e2e-shots")

# Presses and releases within one frame (a touchpad's taps, keys struck quickly): Enter on the
# title, whose menu opens with Start marked, then day 0 tapped through to the radio.
lanternfall_e2e(taps taps.replay none "Day 0 (monday, december 25) begins" "Day 0: the radio was chosen"
  ENV "E2E_DIFFERENT=title,title-selected")
