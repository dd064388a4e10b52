// The SDL side of Platform.hpp: desktop naming, shutdown, message boxes and the GL context.
#include <SDL.h>

#include <string_view>

#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

namespace {
SDL_Window* mainWindow() {
  auto* window = VarnelEngine::GetWindow();
  return window ? window->getHandle() : nullptr;
}
}  // namespace

namespace Platform {
void NameForDesktop(const char* appId, const char* appName) {
  if (appId) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
  }
  if (appName) SDL_SetHint(SDL_HINT_APP_NAME, appName);
}

bool TakeWindowEvent() {
  SDL_Event e;
  return SDL_PollEvent(&e) && e.type != SDL_QUIT;
}

void ShutDown() { SDL_Quit(); }
}  // namespace Platform

namespace PlatformMessageBox {
bool Available() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

bool Show(const std::string& caption, const std::string& text, const std::vector<MessageBoxButton>& buttons,
          int32_t& answer) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (const MessageBoxButton& b : buttons) {
    Uint32 flags = 0;
    if (b.returnKeyDefault) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.escapeKeyDefault) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, b.id, b.label});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,    nullptr,     caption.c_str(), text.c_str(),
                               static_cast<int>(data.size()), data.data(), nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
  answer = chosen;
  return true;
}
}  // namespace PlatformMessageBox

namespace GLContext {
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

void MakeCurrent(void* context) {
  if (SDL_Window* window = mainWindow()) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

bool SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void Swap() {
  if (SDL_Window* window = mainWindow()) SDL_GL_SwapWindow(window);
}

double DisplayRefreshRate() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 0.0;
}

bool WindowMinimized() {
  SDL_Window* window = mainWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}
}  // namespace GLContext

}  // namespace varnel
