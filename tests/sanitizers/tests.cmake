# The unit tests that run threads (sound thread and audio callback, notifier, logger, asset
# registries, sleeps, music decoded on worker threads) in a binary of their own, for the
# ThreadSanitizer stage of scripts/robustness.sh: that build compiles these six test files instead
# of every one.
# Built only when asked for by name.
set(LANTERNFALL_THREADED_TEST_FILES asset_test audio_sound_test audio_thread_test core_test game_music_test
    platform_test)
list(TRANSFORM LANTERNFALL_THREADED_TEST_FILES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../unit/)
list(TRANSFORM LANTERNFALL_THREADED_TEST_FILES APPEND .cpp)
lanternfall_add_executable(threaded_tests SOURCES ${LANTERNFALL_THREADED_TEST_FILES} RESOURCES ${LANTERNFALL_RESOURCES})
set_target_properties(threaded_tests PROPERTIES EXCLUDE_FROM_ALL ON)
target_link_libraries(threaded_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(threaded_tests PRIVATE LANTERNFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
