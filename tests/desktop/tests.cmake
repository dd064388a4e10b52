# The real game on an X desktop with a window manager, played with real input events (Xvfb,
# openbox, xdotool): taps and quick key strokes that come and go between two frames.
add_test(NAME desktop.real_input
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_input.sh $<TARGET_FILE:lanternfall>
                 $<TARGET_FILE:lanternfall-replay>)
set_tests_properties(desktop.real_input PROPERTIES TIMEOUT 900 LABELS desktop
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;DESKTOP_OUT=${CMAKE_BINARY_DIR}/desktop-shots")
