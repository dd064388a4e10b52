#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (+ AddressSanitizer and UBSan) and runs each one
# for SECONDS seconds on its corpus, one after the other on one core.
#   scripts/fuzz.sh SECONDS [TARGET...]      e.g. scripts/fuzz.sh 600 archive image
# New inputs that add coverage go to a scratch folder (FUZZ_WORK, default build-fuzz/work), not to
# the committed corpus; a crash leaves its input there as crash-*/timeout-*/oom-* and fails the run.
# Minimise a finding with `build-fuzz/fuzz_NAME -minimize_crash=1 INPUT` and add it to
# tests/fuzz/corpus/NAME/ with a name that says what it broke.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
build=${FUZZ_BUILD_DIR:-build-fuzz}
work=${FUZZ_WORK:-$build/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ $# -gt 0 ]; then targets=("$@"); else
  targets=()
  for f in tests/fuzz/fuzz_*.cpp; do n=${f##*/fuzz_}; targets+=("${n%.cpp}"); done
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERNFALL_FUZZ=ON >/dev/null
fi
# FUZZ_NO_BUILD=1 runs the targets as they are (while another build uses the folder).
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  cmake --build "$build" --target fuzz_targets -j"${FUZZ_JOBS:-$(nproc)}" >/dev/null
fi
build=$(cd "$build" && pwd)
corpus=$PWD/tests/fuzz/corpus

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
passed=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new" "$work/$t/findings"
  echo "fuzz: $t for ${seconds}s"
  # -rss_limit_mb / -malloc_limit_mb: a file that makes a parser ask for a gigabyte counts as a
  # finding (the largest picture a decoder accepts, 4096 x 4096, takes 64 MB). -timeout is wall
  # time, generous for a busy machine.
  if (cd "$work/$t/findings" && "$build/fuzz_$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-25}" \
        -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536 -print_final_stats=1 \
        "$work/$t/new" "$corpus/$t" >"../log.txt" 2>&1); then
    passed=$((passed + 1))
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$work/$t/log.txt" | tail -2 || true
  else
    failed+=("$t")
    echo "fuzz: $t FOUND A CRASH; see $work/$t/log.txt and $work/$t/findings"
    grep -m5 -E "ERROR|runtime error|SUMMARY" "$work/$t/log.txt" || true
  fi
done
echo "fuzz: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
