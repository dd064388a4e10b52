# Fuzz targets, one per parser of outside data (tests/fuzz/fuzz_*.cpp), each with its corpus in
# tests/fuzz/corpus/<name>/. With LANTERNFALL_FUZZ (cmake/Fuzz.cmake, clang) they link libFuzzer
# and are run by scripts/fuzz.sh; in every other build they link a small driver that feeds them
# their corpus once, as a test, so each input that once broke a parser keeps being checked.
file(GLOB LANTERNFALL_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz_*.cpp)
set(LANTERNFALL_FUZZ_TARGETS "")
foreach(src ${LANTERNFALL_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  if(LANTERNFALL_FUZZ)
    lanternfall_add_executable(${name} SOURCES ${src} RESOURCES 64000 ${LANTERNFALL_MESSAGES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    lanternfall_add_executable(${name} SOURCES ${src} ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp
                               RESOURCES 64000 ${LANTERNFALL_MESSAGES})
    string(REPLACE "fuzz_" "" corpus ${name})
    add_test(NAME fuzz.corpus.${corpus} COMMAND ${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${corpus})
  endif()
  list(APPEND LANTERNFALL_FUZZ_TARGETS ${name})
endforeach()
add_custom_target(fuzz_targets DEPENDS ${LANTERNFALL_FUZZ_TARGETS})
