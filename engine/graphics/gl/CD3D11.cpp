#include "engine/graphics/gl/CD3D11.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/MainThread.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

CD3D11::~CD3D11() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
}

bool CD3D11::init() {
  auto* window = VarnelEngine::GetWindow();
  SDL_Window* handle = window ? window->getHandle() : nullptr;
  if (!handle) return false;
  SDL_GLContext ctx = SDL_GL_CreateContext(handle);
  if (!ctx) {
    Log::Format(LogLevel::Error, "OpenGL 3.3 コンテキストの作成に失敗しました。({})", SDL_GetError());
    return false;
  }
  context_ = ctx;
  Log::Format(LogLevel::Info, "OpenGL: {} / {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode{};
  double hz = 60.0;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  pacer_.setRefreshRate(hz);
  pacer_.setEnabled(!FastMode());
  Log::Format(LogLevel::Info, "垂直同期: {} / リフレッシュレート {} Hz", vsync ? "on" : "off", hz);
  const auto state = window->getState();
  width_ = state.clientSize.x;
  height_ = state.clientSize.y;
  glViewport(0, 0, width_, height_);
  return true;
}

void CD3D11::makeCurrent() {
  auto* window = VarnelEngine::GetWindow();
  if (window && context_) SDL_GL_MakeCurrent(window->getHandle(), static_cast<SDL_GLContext>(context_));
}

void CD3D11::releaseCurrent() {
  auto* window = VarnelEngine::GetWindow();
  if (window) SDL_GL_MakeCurrent(window->getHandle(), nullptr);
}

void CD3D11::beginFrame() {
  const Color c = getBackground();
  glViewport(0, 0, width_, height_);
  glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool CD3D11::renderFrame() { return true; }

bool CD3D11::present() {
  auto* window = VarnelEngine::GetWindow();
  if (!window || !window->getHandle()) return false;
  pacer_.beforeSwap();
  SDL_GL_SwapWindow(window->getHandle());
  pacer_.afterSwap();
  return true;
}

bool CD3D11::resizeBuffers(int width, int height) {
  width_ = width;
  height_ = height;
  glViewport(0, 0, width_, height_);
  return true;
}

void CD3D11::setBackground(const Color& color) {
  std::lock_guard lock(mutex_);
  background_ = color;
}

Color CD3D11::getBackground() const {
  std::lock_guard lock(mutex_);
  return background_;
}

namespace Graphics {
void SetBackground(const Color& color) {
  if (auto* g = VarnelEngine::GetGraphics()) g->setBackground(color);
}
}  // namespace Graphics

}  // namespace varnel

namespace varnel {
std::unique_ptr<IVarnelGraphics> CreateGraphicsService() { return std::make_unique<CD3D11>(); }
}  // namespace varnel
