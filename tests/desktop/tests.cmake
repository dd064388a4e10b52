# The real game on an X desktop with a window manager, played with real input events (Xvfb,
# openbox, xdotool): taps and quick key strokes that come and go between two frames.
# Not yet in the default suite: under load its readiness check (the title's picture read off the
# screen) can pass during the title's fade-in, and the input then goes to the fade, not the menu.
# Run it with -DLANTERNFALL_DESKTOP_TESTS=ON.
option(LANTERNFALL_DESKTOP_TESTS "Register the tests on a real X desktop with real input events" OFF)
if(NOT LANTERNFALL_DESKTOP_TESTS)
  return()
endif()
add_test(NAME desktop.real_input
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_input.sh $<TARGET_FILE:lanternfall>
                 $<TARGET_FILE:lanternfall-replay>)
set_tests_properties(desktop.real_input PROPERTIES TIMEOUT 900 LABELS desktop
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;DESKTOP_OUT=${CMAKE_BINARY_DIR}/desktop-shots")
