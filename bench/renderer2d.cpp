// The 2D batch renderer under load: 1,000, 10,000 and 50,000 textured quads per frame with frame
// pacing off, on whatever GL the machine has (llvmpipe when headless). Prints frames per second,
// the game thread's CPU milliseconds per frame (recording, execution and the driver's work on
// that thread: llvmpipe shades vertices there), the part of it spent recording the draws, and
// the GPU draws per frame, for quads of one texture and of four textures alternating every 250.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Window.hpp"

using namespace varnel;

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void Run() {
  SetFastMode(true);
  Window::Resize(720, 576, true);
  Graphics::SetBackground(Color(10, 25, 44));
  std::vector<Texture> textures;
  for (int i = 0; i < 4; ++i) {
    Image image(32, 32, Color(uint8_t(60 * i), 200, uint8_t(255 - 60 * i), 200));
    Rect(8, 8, 16, 16).overwrite(image, Color(255, 255, 255, 255));
    textures.emplace_back(image);
  }
  auto* renderer = dynamic_cast<CD3D11Renderer2D*>(VarnelEngine::GetRenderer2D());
  if (!System::Update()) return;
  std::printf("%-10s %10s %8s %12s %16s %16s\n", "textures", "quads", "fps", "cpu ms/frame", "of it recording",
              "GPU draws/frame");
  for (const int textureCount : {1, 4}) {
    for (const int quads : {0, 1000, 10000, 50000}) {
      const int warmup = 5, frames = quads >= 50000 ? 40 : 120;
      double cpu = 0, recording = 0;
      uint32_t draws = 0;
      std::chrono::steady_clock::duration wall{};
      for (int f = 0; f < warmup + frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        for (int q = 0; q < quads; ++q) {
          const Texture& t = textures[std::size_t((q / 250) % textureCount)];
          t.scale(0.5).draw(double((q * 37 + f) % 704), double((q * 101) % 560));
        }
        const double recorded = ThreadCpuSeconds();
        if (!System::Update()) return;
        if (f >= warmup) {
          recording += recorded - cpuStart;
          cpu += ThreadCpuSeconds() - cpuStart;
          wall += std::chrono::steady_clock::now() - start;
          draws += renderer ? renderer->lastDrawCount() : 0;
        }
      }
      const double seconds = std::chrono::duration<double>(wall).count();
      std::printf("%-10d %10d %8.1f %12.2f %16.2f %16.1f\n", textureCount, quads, frames / seconds,
                  cpu * 1000 / frames, recording * 1000 / frames, double(draws) / frames);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return RunApplication(argc, argv, &Run); }
