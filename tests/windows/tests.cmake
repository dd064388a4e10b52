# The unit tests of the Windows build, run under Wine through CMAKE_CROSSCOMPILING_EMULATOR
# (scripts/wine-run.sh) in one process: starting Wine per test would take longer than the tests.
# Left out are the tests that need a display or drive Linux facilities themselves; they are named
# in tests/windows/unit_tests_excluded.txt with the reason for each.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unit_tests_excluded.txt _excluded REGEX "^[^#]")
set(_filter "")
foreach(_line ${_excluded})
  string(REGEX REPLACE "[ \t].*" "" _pattern "${_line}")
  if(_pattern)
    string(APPEND _filter ":${_pattern}")
  endif()
endforeach()
if(_filter)
  string(SUBSTRING "${_filter}" 1 -1 _filter)
  set(_filter "*-${_filter}")
else()
  set(_filter "*")
endif()
# MinGW-w64's GCC at -O3 (the Release build) warns of vectors "maybe used uninitialized" in the
# tables of cases that it inlines; the Linux build (-O2) does not, and the tables are initialised.
target_compile_options(unit_tests PRIVATE -Wno-maybe-uninitialized)
add_test(NAME windows.unit_tests COMMAND unit_tests --gtest_filter=${_filter} --gtest_brief=1
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows.unit_tests PROPERTIES LABELS windows TIMEOUT 900
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;WINEDEBUG=-all")
