// The 2D throughput scene shared by our renderer's bench and its peers (the SDL_Renderer
// program here and main.lua for LOVE, which repeats it in Lua): a 64 x 64 atlas of sixteen
// 16 x 16 soft discs, a second atlas with red and blue swapped to switch to, N quads at seeded
// positions in a 720 x 576 window, the counts and switching intervals measured, and the timing
// rule: after a short warm-up, frames until 1.5 s and 20 frames have passed; the figure is their
// number over the time they took (compare_2d.sh takes the median of several such runs).
//
// All three sample with nearest filtering (SDL's default) and finish every frame with glFinish
// after the present. Without that, Mesa's llvmpipe may never rasterise a frame: a swap that
// does not wait for the display leaves the frame's draws queued, and the next frame's clear of
// the whole target throws them away, so a renderer that draws straight to the window seems to
// run thousands of frames a second while showing almost none of them.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quadfield {

constexpr int kWidth = 720, kHeight = 576;
constexpr int kAtlas = 64, kCell = 16;
constexpr int kCounts[] = {1000, 10000, 17000, 65000};
// 0: one atlas for every quad; k > 0: the atlas switches every k quads.
constexpr int kSwitches[] = {0, 1, 4, 64};
constexpr int kWarmup = 5, kMinFrames = 20;
constexpr double kMinSeconds = 1.5;

struct Case {
  int n, k;
};

// Every count with every switching interval, or the one case given as "N K" on the command line
// (compare_2d.sh interleaves the three renderers case by case).
inline std::vector<Case> Cases(int argc, char** argv) {
  if (argc >= 3) return {{std::atoi(argv[1]), std::atoi(argv[2])}};
  std::vector<Case> cases;
  for (const int k : kSwitches)
    for (const int n : kCounts) cases.push_back({n, k});
  return cases;
}

struct Quad {
  int x, y, cell;
};

// Park and Miller's minimal standard generator: exact in doubles, so Lua repeats it.
inline std::vector<Quad> Quads(int n) {
  uint64_t state = 20240601;
  auto next = [&] { return state = state * 48271 % 2147483647; };
  std::vector<Quad> quads(static_cast<std::size_t>(n));
  for (Quad& q : quads) {
    q.x = int(next() % (kWidth - kCell));
    q.y = int(next() % (kHeight - kCell));
    q.cell = int(next() % 16);
  }
  return quads;
}

// RGBA bytes of the atlas; `swapped` exchanges red and blue.
inline std::vector<uint8_t> AtlasPixels(bool swapped) {
  std::vector<uint8_t> p(std::size_t(kAtlas * kAtlas * 4));
  for (int y = 0; y < kAtlas; ++y) {
    for (int x = 0; x < kAtlas; ++x) {
      const int cell = (y / kCell) * 4 + x / kCell;
      const double dx = x % kCell - 7.5, dy = y % kCell - 7.5;
      const double a = std::clamp(255.0 * (1.0 - std::sqrt(dx * dx + dy * dy) / 8.0), 0.0, 255.0);
      uint8_t* px = &p[std::size_t((y * kAtlas + x) * 4)];
      const uint8_t r = uint8_t(40 + cell * 13), b = uint8_t(120 + (x % kCell) * 8);
      px[0] = swapped ? b : r;
      px[1] = uint8_t(255 - cell * 10);
      px[2] = swapped ? r : b;
      px[3] = uint8_t(a);
    }
  }
  return p;
}

struct Figures {
  double fps = 0;
  // CPU time of the whole process (every thread: the rasteriser's too) per frame: steadier
  // than frames per second on a machine that others share.
  double cpuMsPerFrame = 0;
};

inline double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

// Runs frames through `frame` (which draws and presents one) and returns frames per second over
// the measured stretch: frames over elapsed time, since a driver that queues frames makes single
// frame times meaningless. False from `frame` stops early and yields zeros.
template <typename Frame>
Figures Measure(Frame&& frame) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < kWarmup; ++i)
    if (!frame()) return {};
  int frames = 0;
  const auto start = Clock::now();
  const double cpuStart = ProcessCpuMs();
  double elapsed = 0;
  while (frames < kMinFrames || elapsed < kMinSeconds) {
    if (!frame()) return {};
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return {frames / elapsed, (ProcessCpuMs() - cpuStart) / frames};
}

// One line per measurement, read by compare_2d.sh: RESULT renderer N k fps cpu-ms-per-frame.
inline void Report(const char* renderer, int n, int k, const Figures& f) {
  std::printf("RESULT %s %d %d %.2f %.3f\n", renderer, n, k, f.fps, f.cpuMsPerFrame);
  std::fflush(stdout);
}

}  // namespace quadfield
