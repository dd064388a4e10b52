// Frame pacing without vertical synchronisation: 600 frames through System::Update with the
// swap interval forced to 0, timed after every update. Prints the frame rate and the
// distribution of frame intervals; 60 frames a second is the target.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"

namespace {

constexpr int kFrames = 600;
std::vector<double> g_times;

void paceMain() {
  // The game thread owns the GL context: with interval 0 swaps never wait for the display.
  const bool noVsync = SDL_GL_SetSwapInterval(0) == 0;
  if (!noVsync) std::fprintf(stderr, "frame_pacing: the swap interval could not be set to 0\n");
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  g_times.reserve(kFrames);
  for (int i = 0; i < kFrames && varnel::System::Update(); ++i)
    g_times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int status = varnel::RunApplication(argc, argv, &paceMain);
  if (g_times.size() < 3) {
    std::fprintf(stderr, "frame_pacing: only %zu frames ran\n", g_times.size());
    return 1;
  }
  // The first update only shows the window; intervals are taken from the second one on.
  std::vector<double> intervals;
  for (std::size_t i = 2; i < g_times.size(); ++i) intervals.push_back(g_times[i] - g_times[i - 1]);
  const double span = g_times.back() - g_times[1];
  std::printf("frame_pacing: %zu paced frames in %.1f ms: %.2f frames/s (target 60)\n", intervals.size(), span,
              1000.0 * intervals.size() / span);
  std::printf("frame_pacing: interval ms  p50 %.3f  p99 %.3f  max %.3f  min %.3f\n", percentile(intervals, 0.5),
              percentile(intervals, 0.99), *std::max_element(intervals.begin(), intervals.end()),
              *std::min_element(intervals.begin(), intervals.end()));
  return status;
}
