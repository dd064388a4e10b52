// Frame pacing without vertical synchronisation: System::Update for 60 s with the swap interval
// forced to 0, so the engine's pacer alone holds the frame rate, while a busy loop keeps the
// other core loaded. Each present is timed by the engine's after-present hook. Prints the frame
// rate, the deviation of the intervals from 16.667 ms (p50, p99, max) and the missed frames (an
// interval of 1.5 periods or more misses at least one display refresh).
//   bench_frame_pacing [SECONDS] [--idle]     (--idle: no busy loop)
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPeriodMs = 1000.0 / 60.0;
double g_seconds = 60;
std::vector<double> g_presents;

void paceMain() {
  // The game thread owns the GL context: with interval 0 swaps never wait for the display.
  if (SDL_GL_SetSwapInterval(0) != 0) std::fprintf(stderr, "frame_pacing: the swap interval could not be set to 0\n");
  const auto start = Clock::now();
  g_presents.reserve(std::size_t(g_seconds * 70));
  varnel::SetFrameHooks({nullptr, [start](uint32_t) {
                           g_presents.push_back(
                               std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                         }});
  while (std::chrono::duration<double>(Clock::now() - start).count() < g_seconds + 0.5 && varnel::System::Update()) {
  }
  varnel::SetFrameHooks({});
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  bool idle = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle") == 0)
      idle = true;
    else
      g_seconds = std::max(1.0, std::atof(argv[i]));
  }
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The other core's load: a child process spinning until it is ended below.
  pid_t busy = 0;
  if (!idle) {
    busy = fork();
    if (busy == 0) {
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
  }
  char* gameArgv[] = {argv[0], nullptr};
  const int status = varnel::RunApplication(1, gameArgv, &paceMain);
  if (busy > 0) {
    kill(busy, SIGKILL);
    waitpid(busy, nullptr, 0);
  }
  if (g_presents.size() < 10) {
    std::fprintf(stderr, "frame_pacing: only %zu frames ran\n", g_presents.size());
    return 1;
  }
  // The first presents settle the window; intervals are taken from the third on.
  std::vector<double> deviation;
  int missed = 0;
  for (std::size_t i = 3; i < g_presents.size(); ++i) {
    const double interval = g_presents[i] - g_presents[i - 1];
    deviation.push_back(std::abs(interval - kPeriodMs));
    if (interval >= 1.5 * kPeriodMs) missed += int(std::lround(interval / kPeriodMs)) - 1;
  }
  const double span = g_presents.back() - g_presents[2];
  std::printf("frame_pacing: %zu frames in %.1f s: %.3f frames/s, %s\n", deviation.size(), span / 1000,
              1000.0 * double(deviation.size()) / span, idle ? "the other core idle" : "the other core loaded");
  std::printf("frame_pacing: deviation from 16.667 ms: p50 %.3f ms  p99 %.3f ms  max %.3f ms; missed frames %d\n",
              percentile(deviation, 0.5), percentile(deviation, 0.99),
              *std::max_element(deviation.begin(), deviation.end()), missed);
  std::printf("frame_pacing: target p99 under 2 ms, no missed frame\n");
  return status;
}
