// The throughput scene on SDL2's own 2D renderer: the OpenGL driver with batching on, no vsync,
// nearest filtering (SDL's default), each quad an SDL_RenderCopy from the atlas with alpha
// blending. `bench_peer_sdl [N K]` runs one case. Prints RESULT lines.
#include <SDL.h>

#include <cstdlib>

#include "bench/peers/QuadField.hpp"

using namespace quadfield;

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "sdl_renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::fprintf(stderr, "sdl_renderer: driver %s\n", info.name);
  SDL_Texture* atlases[2];
  for (int i = 0; i < 2; ++i) {
    const auto pixels = AtlasPixels(i == 1);
    atlases[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
    SDL_UpdateTexture(atlases[i], nullptr, pixels.data(), kAtlas * 4);
    SDL_SetTextureBlendMode(atlases[i], SDL_BLENDMODE_BLEND);
  }
  // Every frame is finished before the next begins (see QuadField.hpp).
  const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  for (const auto [n, k] : Cases(argc, argv)) {
    {
      const auto quads = Quads(n);
      const Figures figures = Measure([&] {
        SDL_Event e;
        while (SDL_PollEvent(&e))
          if (e.type == SDL_QUIT) return false;
        SDL_SetRenderDrawColor(renderer, 10, 25, 44, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
          const Quad& q = quads[std::size_t(i)];
          const SDL_Rect src{(q.cell % 4) * kCell, (q.cell / 4) * kCell, kCell, kCell};
          const SDL_Rect dst{q.x, q.y, kCell, kCell};
          SDL_RenderCopy(renderer, atlases[k ? (i / k) % 2 : 0], &src, &dst);
        }
        SDL_RenderPresent(renderer);
        if (finish) finish();
        return true;
      });
      Report("sdl", n, k, figures);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
