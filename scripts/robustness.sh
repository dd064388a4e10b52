#!/usr/bin/env bash
# The robustness stages that scripts/test.sh runs after the ordinary build and tests:
#  1. one clang build with AddressSanitizer + UndefinedBehaviorSanitizer (and libFuzzer's
#     coverage): the unit tests run in it, then every fuzz target for FUZZ_SECONDS (30) each;
#  2. a ThreadSanitizer build: the unit tests that use threads (sound thread, audio callback,
#     notifier, logger), built alone as threaded_tests (tests/sanitizers/tests.cmake), and the
#     engine started and ended with all its threads (engine_smoke);
#  3. a short soak of the game (scripts/soak.sh): SOAK_FRAMES updates (default 16500) cycling
#     through the tips browser and the no-wake ending (SOAK_CYCLE), one cycle and a half.
# scripts/test.sh runs them unless LANTERNFALL_QUICK=1. Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
supp=$PWD/tests/sanitizers
# Wall time, and the processor time of the stage's finished commands (what a machine of its own
# would need, spread over its cores).
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($16 + $17) / hz) }' /proc/$$/stat; }
stage_start=$SECONDS
stage_cpu=0
stage() { echo "== robustness: $1"; stage_start=$SECONDS; stage_cpu=$(cpu_seconds); }
took() { echo "$((SECONDS - stage_start)) s, processor $(($(cpu_seconds) - stage_cpu)) s"; }
stage_done() { echo "== robustness: done in $(took)"; }
built() { echo "== robustness: built in $(took)"; }

stage "AddressSanitizer + UBSan build (clang) and unit tests"
asan=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERNFALL_FUZZ=ON >/dev/null
cmake --build "$asan" --target unit_tests fuzz_targets -j"$jobs" >"$asan/build.log" 2>&1 || {
  tail -50 "$asan/build.log"
  exit 1
}
built
(cd "$asan" &&
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 LSAN_OPTIONS=suppressions=$supp/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./unit_tests --gtest_brief=1)
stage_done

stage "fuzz targets, ${FUZZ_SECONDS:-30} s each"
FUZZ_BUILD_DIR=$asan bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
stage_done

stage "ThreadSanitizer build and the threaded tests"
tsan=${TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERNFALL_SANITIZE=thread >/dev/null
cmake --build "$tsan" --target threaded_tests engine_smoke -j"$jobs" >"$tsan/build.log" 2>&1 || {
  tail -50 "$tsan/build.log"
  exit 1
}
built
tsan=$(cd "$tsan" && pwd)
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$supp/tsan.supp"
# Mesa's software rasteriser runs its own worker threads, built without ThreadSanitizer, whose
# locking the sanitizer cannot see (it reports races inside swrast_dri.so); with no workers it
# draws on the calling thread, and the engine's own threads are checked alone.
export LP_NUM_THREADS=0
# Every test of the files the build compiles into threaded_tests (tests/sanitizers/tests.cmake),
# so that a renamed test cannot drop out of the check; a run of no test at all fails.
(cd "$tsan" && ./threaded_tests --gtest_brief=1) | tee "$tsan/threaded_tests.txt"
ran=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$tsan/threaded_tests.txt")
[ "${ran:-0}" -gt 0 ] || {
  echo "the ThreadSanitizer stage ran no test"
  exit 1
}
echo "threaded unit tests under ThreadSanitizer: $ran passed, 0 failed"
smoke_dir=$(mktemp -d)
(cd "$smoke_dir" && "$tsan/engine_smoke" >/dev/null 2>stderr.txt) || {
  cat "$smoke_dir/stderr.txt"
  exit 1
}
rm -rf "$smoke_dir"
echo "engine_smoke under ThreadSanitizer: 1 passed, 0 failed"
stage_done

stage "short soak"
SOAK_CYCLE=${SOAK_CYCLE:-tips nowake} bash scripts/soak.sh "${SOAK_FRAMES:-16500}" "${BUILD_DIR:-build}/lanternfall-replay"
stage_done

# Each stage above stops the script when it fails, so reaching here means all four passed.
echo "== robustness: all stages in $SECONDS s, processor $(cpu_seconds) s"
echo "robustness: 4 passed, 0 failed"
