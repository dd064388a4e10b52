// Our 2D batch renderer on the throughput scene of bench/peers/QuadField.hpp, beside the same
// scene on SDL's renderer and LOVE (bench/compare_2d.sh runs all three): N alpha-blended 16 x 16
// quads from one atlas at seeded positions, then with the atlas switching every k quads, frame
// pacing off. `bench_renderer2d [N K]` runs one case. Prints RESULT lines, and for each case the game thread's CPU
// milliseconds per frame and the GPU draws per frame.
#include "engine/graphics/Renderer2D.hpp"

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/peers/QuadField.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Window.hpp"

using namespace varnel;
using namespace quadfield;

namespace {

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

std::vector<Case> g_cases;

void Run() {
  // The game thread owns the GL context: with interval 0 swaps never wait for the display.
  SDL_GL_SetSwapInterval(0);
  Window::Resize(kWidth, kHeight, true);
  Graphics::SetBackground(Color(10, 25, 44));
  std::vector<Texture> atlases;
  for (const bool swapped : {false, true}) {
    const auto pixels = AtlasPixels(swapped);
    Image image(kAtlas, kAtlas);
    for (int y = 0; y < kAtlas; ++y)
      for (int x = 0; x < kAtlas; ++x) {
        const uint8_t* p = &pixels[std::size_t((y * kAtlas + x) * 4)];
        image[y][x] = Color(p[0], p[1], p[2], p[3]);
      }
    atlases.emplace_back(image);
  }
  // The regions are made once, as a game keeps the cells of its atlas.
  std::vector<TextureRegion> cells[2];
  for (int a = 0; a < 2; ++a)
    for (int c = 0; c < 16; ++c)
      cells[a].push_back(atlases[std::size_t(a)]((c % 4) * kCell, (c / 4) * kCell, kCell, kCell));
  // The peers' filtering, and their finish after every present (QuadField.hpp).
  Graphics2D::SetSamplerState(SamplerState::Point);
  const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  auto* renderer = dynamic_cast<CD3D11Renderer2D*>(VarnelEngine::GetRenderer2D());
  if (!System::Update()) return;
  for (const auto [n, k] : g_cases) {
    {
      const auto quads = Quads(n);
      double cpu = 0;
      uint64_t draws = 0;
      int frames = 0;
      const Figures figures = Measure([&] {
        const double start = ThreadCpuMs();
        for (int i = 0; i < n; ++i) {
          const Quad& q = quads[std::size_t(i)];
          cells[k ? (i / k) % 2 : 0][std::size_t(q.cell)].draw(q.x, q.y);
        }
        if (!System::Update()) return false;
        if (finish) finish();
        cpu += ThreadCpuMs() - start;
        draws += renderer ? renderer->lastDrawCount() : 0;
        ++frames;
        return true;
      });
      if (figures.fps == 0) return;
      Report("ours", n, k, figures);
      std::printf("ours: %d quads, switch every %d: %.2f ms game-thread CPU per frame, %.0f GPU draws per frame\n", n,
                  k, cpu / frames, double(draws) / frames);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetFastMode(true);
  g_cases = Cases(argc, argv);
  return RunApplication(1, argv, &Run);
}
