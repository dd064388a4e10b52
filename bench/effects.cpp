// The title's effect load: six steam lines and three rising-particle effects alive at once on a
// 720 x 576 window. Prints the CPU time of one `Effect::update` (which draws them all) and the
// GPU draws and vertices the frame recorded, over 600 frames of the real engine (headless, no pacing).
#include "game/support/Effects.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/effect/EffectService.hpp"
#include "engine/platform/Window.hpp"

using namespace varnel;

namespace {

void benchMain() {
  Window::Resize(720, 576, true);
  SetRandomSeed(1u);
  Effect effects;
  System::Update();
  effects.update();
  std::vector<double> micros;
  std::vector<uint32_t> draws;
  for (int frame = 0; frame < 600 && System::Update(); ++frame) {
    // Keep the title's mix alive: effects live 6.5 s, so renew them as they go.
    while (effects.num_effects() < 9) {
      if (effects.num_effects() % 3 == 2)
        effects.add<lanternfall::effRiseParticles>(Point(0, 599));
      else
        effects.add<lanternfall::effSteamLine>(Point(0, 599));
    }
    const auto t0 = std::chrono::steady_clock::now();
    effects.update();
    const auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (auto* p = VarnelEngine::GetProfiler()) draws.push_back(p->getDrawStats().drawCalls);
  }
  std::sort(micros.begin(), micros.end());
  std::sort(draws.begin(), draws.end());
  const auto pct = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * micros.size()))]; };
  std::printf("effects: %zu frames, 6 steam lines + 3 rising particles (%zu dots)\n", micros.size(),
              std::size_t(6 * 60 + 3 * 3));
  std::printf("effects: update CPU per frame  median %.1f us  p99 %.1f us  max %.1f us\n", pct(0.5), pct(0.99),
              micros.back());
  if (!draws.empty()) std::printf("effects: GPU draws per frame  median %u\n", draws[draws.size() / 2]);
  // Each dot is one soft circle: a ring and a fan of 2q + 1 vertices, q = 0.225 * outer radius + 18.
  const int steamQ = int((12 + 12 + 20) * 0.225 + 18), riseQ = int((1 + 7 + 2) * 0.225 + 18);
  std::printf("effects: vertices recorded per update  about %d\n", 6 * 60 * (2 * steamQ + 1) + 9 * (2 * riseQ + 1));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SetFastMode(true);
  return RunApplication(argc, argv, &benchMain);
}
