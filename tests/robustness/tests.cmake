# Robustness: a writer of the save file killed at random moments, and the game started from a
# damaged installation (a truncated asset archive, an unreadable settings file, a working folder
# that cannot be written).
lanternfall_add_executable(save_writer SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_writer.cpp
                           RESOURCES 64000 ${LANTERNFALL_MESSAGES})
add_test(NAME robustness.kill_save_writer
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kill_save_writer.sh $<TARGET_FILE:save_writer> 200)
set_tests_properties(robustness.kill_save_writer PROPERTIES TIMEOUT 300)

if(TARGET lanternfall-replay AND DEFINED LANTERNFALL_ASSET_ARCHIVE)
  # The replay driver around the game, with resource 1010 cut short: once inside the archive's
  # index (it cannot be mounted), once inside the entries' bytes (it mounts; entries read short).
  foreach(variant index data)
    set(damaged ${CMAKE_BINARY_DIR}/resources/Assets-damaged-${variant}.vra)
    add_custom_command(OUTPUT ${damaged}
                       COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/damage_archive.sh ${LANTERNFALL_ASSET_ARCHIVE}
                               ${damaged} ${variant}
                       DEPENDS game_assets ${LANTERNFALL_ASSET_ARCHIVE} ${CMAKE_CURRENT_LIST_DIR}/damage_archive.sh
                       COMMENT "Damaged archive (${variant})")
    add_custom_target(damaged_archive_${variant} DEPENDS ${damaged})
    set(resources ${LANTERNFALL_RESOURCES})
    list(FIND resources 1010 at)
    math(EXPR at "${at} + 1")
    list(REMOVE_AT resources ${at})
    list(INSERT resources ${at} ${damaged})
    lanternfall_add_executable(lanternfall_damaged_${variant} SOURCES ${CMAKE_SOURCE_DIR}/tools/replay/main.cpp
                               RESOURCES ${resources})
    target_link_libraries(lanternfall_damaged_${variant} PRIVATE lanternfall_replay)
    add_dependencies(lanternfall_damaged_${variant} damaged_archive_${variant})
  endforeach()

  foreach(case damaged_index damaged_data config_directory config_fifo config_garbage config_unreadable
               readonly_workdir save_is_a_file)
    add_test(NAME robustness.install.${case}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bad_install.sh ${case} $<TARGET_FILE:lanternfall-replay>
                     $<TARGET_FILE:lanternfall_damaged_index> $<TARGET_FILE:lanternfall_damaged_data>)
    set_tests_properties(robustness.install.${case} PROPERTIES TIMEOUT 180
                         ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
