// The GL context of Platform.hpp in the browser: WebGL 2 (OpenGL ES 3.0) on the page's canvas
// through SDL. The browser shows the canvas when the game yields to it, once per frame, at its
// animation frames; that is the swap and the pacing both.
#include <SDL.h>

#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/GameLoop.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

namespace {
SDL_Window* mainWindow() {
  auto* window = VarnelEngine::GetWindow();
  return window ? window->getHandle() : nullptr;
}
}  // namespace

namespace GLContext {
void* Create(std::string& error) {
  SDL_Window* window = mainWindow();
  if (!window) {
    error = "no window";
    return nullptr;
  }
  // WebGL 2 is OpenGL ES 3.0; the window asked for the desktop's core profile.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) error = SDL_GetError();
  return context;
}

void Destroy(void* context) {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void MakeCurrent(void* context) {
  if (SDL_Window* window = mainWindow()) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

std::string_view ShaderHeader() { return "#version 300 es\nprecision highp float;\nprecision highp int;\n"; }

// The animation frames pace every frame; no other interval exists.
bool SetSwapInterval(int interval) { return interval == 1; }

void Swap() { GameLoop::FrameDone(); }

bool SwapPaces() { return true; }

double DisplayRefreshRate() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60.0;
}

// A hidden tab gets no animation frames; the wait for one ends by a timer instead.
bool WindowMinimized() { return false; }
}  // namespace GLContext

}  // namespace varnel
