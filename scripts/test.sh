#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test headless
# (SDL's offscreen video driver with Mesa's software rasteriser, the dummy audio driver), then
# the Windows release: cross-built with MinGW-w64 and tested under Wine, then the browser release:
# built with Emscripten and tested in headless Chromium.
# Each stage prints its wall time.
#   LANTERNFALL_QUICK=1    stops after the Linux build's own tests
#   LANTERNFALL_WINDOWS=0  leaves out the Windows build and its tests
#   LANTERNFALL_WEB=0      leaves out the browser build and its tests
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage_start=$SECONDS
stage() { echo "== test: $1"; stage_start=$SECONDS; }
stage_done() { echo "== test: took $((SECONDS - stage_start)) s"; }

# The house style first: seconds, before anything is installed or built.
bash scripts/check-format.sh
stage "dependencies"
bash scripts/install-deps.sh
stage_done
build=${BUILD_DIR:-build}
stage "Linux build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERNFALL_WERROR=ON
cmake --build "$build" -j"$(nproc)"
stage_done
stage "Linux tests"
(
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  cd "$build" && ctest --output-on-failure --timeout 900 -j"$(nproc)"
)
stage_done

if [ "${LANTERNFALL_QUICK:-0}" = 1 ]; then exit 0; fi

# The sanitizer builds, fuzzing and a short soak (scripts/robustness.sh, which times its stages).
BUILD_DIR=$build bash scripts/robustness.sh

if [ "${LANTERNFALL_WINDOWS:-1}" != 0 ]; then
  stage "Windows build (scripts/build-windows.sh)"
  bash scripts/build-windows.sh
  stage_done
  stage "Windows tests under Wine (scripts/test-windows.sh)"
  BUILD_DIR=$build bash scripts/test-windows.sh
  stage_done
fi

if [ "${LANTERNFALL_WEB:-1}" != 0 ]; then
  stage "browser build (scripts/build-web.sh)"
  bash scripts/build-web.sh
  stage_done
  stage "browser tests in Chromium (scripts/test-web.sh)"
  BUILD_DIR=$build bash scripts/test-web.sh
  stage_done
fi
echo "== test: everything passed in $((SECONDS - started)) s"
