#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test headless
# (SDL's offscreen video driver with Mesa's software rasteriser, the dummy audio driver).
set -euo pipefail
cd "$(dirname "$0")/.."
# The house style first: seconds, before anything is installed or built.
bash scripts/check-format.sh
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERNFALL_WERROR=ON
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
(cd "$build" && ctest --output-on-failure --timeout 900 -j"$(nproc)")

# Then the sanitizer builds, fuzzing and a short soak (scripts/robustness.sh); LANTERNFALL_QUICK=1
# stops after the tests above.
if [ "${LANTERNFALL_QUICK:-0}" != 1 ]; then
  BUILD_DIR=$build bash scripts/robustness.sh
fi
