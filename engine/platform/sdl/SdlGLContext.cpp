// The OpenGL 3.3 core context of Platform.hpp on the desktop, through SDL.
#include <SDL.h>

#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

namespace {
// Looked up on each call, not stored; null while there is no window object or it has no handle
// yet.
SDL_Window* mainWindow() {
  auto* window = VarnelEngine::GetWindow();
  return window ? window->getHandle() : nullptr;
}
}  // namespace

namespace GLContext {
// On failure returns null and fills error; on success error is left untouched.
void* Create(std::string& error) {
  SDL_Window* window = mainWindow();
  if (!window) {
    error = "no window";
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) error = SDL_GetError();
  return context;
}

void Destroy(void* context) {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

// A null context releases the one current on this thread.
void MakeCurrent(void* context) {
  if (SDL_Window* window = mainWindow()) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

std::string_view ShaderHeader() { return "#version 330 core\n"; }

// Acts on the context current on the calling thread, so MakeCurrent comes first; false means the
// interval was refused.
bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void Swap() {
  if (SDL_Window* window = mainWindow()) SDL_GL_SwapWindow(window);
}

bool SwapPaces() { return false; }

double DisplayRefreshRate() {
  SDL_DisplayMode mode{};
  // SDL reports 0 for an unspecified rate, so 0.0 tells the caller it is unknown.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 0.0;
}

bool WindowMinimized() {
  SDL_Window* window = mainWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}
}  // namespace GLContext

}  // namespace varnel
