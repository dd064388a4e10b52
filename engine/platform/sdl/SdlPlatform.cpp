// The SDL side of Platform.hpp: desktop naming, shutdown and message boxes (the GL context is in
// SdlGLContext.cpp on the desktop, web/GLContext.cpp in the browser).
#include <SDL.h>

#include <string_view>

#include "engine/platform/Platform.hpp"

namespace varnel {

namespace Platform {
// The last argument, 0, keeps a value that is already set in the environment. A null appId or
// appName skips only its own part.
void NameForDesktop(const char* appId, const char* appName) {
  if (appId) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
  }
  if (appName) SDL_SetHint(SDL_HINT_APP_NAME, appName);
}

// Takes at most one event off SDL's queue. False stands for an empty queue and for a quit event
// alike, and the quit event is removed as well.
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
  // These two drivers put nothing on a screen, so nobody could answer a box.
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
  // SDL reports -1 when the box is closed without a button, so callers can get that as the answer.
  // On failure their variable stays untouched.
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
  answer = chosen;
  return true;
}
}  // namespace PlatformMessageBox

}  // namespace varnel
