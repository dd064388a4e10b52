# The replay driver from the outside: scripts played into a probe game that writes what the
# input queries answer in every frame, and into the real game.
lanternfall_add_executable(replay_probe SOURCES ${CMAKE_CURRENT_LIST_DIR}/probe_main.cpp
                           RESOURCES ${LANTERNFALL_RESOURCES})
target_link_libraries(replay_probe PRIVATE lanternfall_replay)

foreach(group input controls waitkey ending refused spine shot)
  add_test(NAME replay.${group}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_tests.sh ${group}
                   $<TARGET_FILE:replay_probe> $<TARGET_FILE:lanternfall-replay>)
  set_tests_properties(replay.${group} PROPERTIES TIMEOUT 120
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
