# LANTERNFALL_FUZZ: a build of the fuzz targets (tests/fuzz) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. Every library is instrumented for coverage; only the targets
# link the fuzzer's main. Use a build folder of its own and build the target `fuzz_targets`:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLANTERNFALL_FUZZ=ON && cmake --build build-fuzz --target fuzz_targets
# scripts/fuzz.sh does both and runs every target.
option(LANTERNFALL_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(LANTERNFALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LANTERNFALL_FUZZ needs clang: CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
