# Screen recording through the real game under the replay driver, checked with ffprobe.
foreach(group resize paced refused)
  add_test(NAME record.${group}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/record_tests.sh ${group} $<TARGET_FILE:lanternfall-replay>)
  set_tests_properties(record.${group} PROPERTIES TIMEOUT 180
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
