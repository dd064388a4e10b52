#include "engine/platform/sdl/CWindow.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/platform/MainThread.hpp"
#include "engine/platform/SharedInput.hpp"

namespace varnel {

CWindow::~CWindow() {
  if (window_) {
    RunOnMainThread([this] { SDL_DestroyWindow(window_); });
    window_ = nullptr;
  }
  Log::Write(LogLevel::Info, String(u"ウィンドウクラスの登録を解除しました。"));
  if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CWindow::computeFrameMetrics() {
  // SDL exposes the decoration sizes only once the window is mapped; until then the outer size
  // is taken to be the client size.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    state_.frameWidth = left;
    state_.frameHeight = bottom;
    state_.titleBarHeight = top;
  }
  state_.outerSize = {state_.clientSize.x + state_.frameWidth * 2,
                      state_.clientSize.y + state_.titleBarHeight + state_.frameHeight};
}

bool CWindow::init() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Format(LogLevel::Error, "SDL_Init(SDL_INIT_VIDEO) : {}", SDL_GetError());
      Log::Write(LogLevel::Error, String(u"ウィンドウの作成時にエラーが発生しました。"));
      return false;
    }
    sdlVideoStarted_ = true;
  }
  {
    std::lock_guard lock(mutex_);
    state_ = WindowState{};
    state_.className = String::FromUtf8(ExecutablePath());
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    state_.screenSize = {bounds.w, bounds.h};
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) state_.displayScale = 1.0;
  }
  Log::Write(LogLevel::Info, String(u"ウィンドウクラスを登録しました。"));

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  window_ = SDL_CreateWindow(state_.title.toUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window_) {
    Log::Format(LogLevel::Error, "SDL_CreateWindow : {}", SDL_GetError());
    Log::Write(LogLevel::Error, String(u"ウィンドウの作成時にエラーが発生しました。"));
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    computeFrameMetrics();
  }
  queryTaskbar();
  centre();
  return true;
}

void CWindow::show() {
  RunOnMainThread([this] {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  });
}

bool CWindow::update() {
  SharedInput& shared = GetSharedInput();
  bool resized = shared.resized.exchange(false);
  Point client;
  {
    std::lock_guard lock(mutex_);
    resized = resized || state_.resized;
    state_.resized = resized;
    state_.displayChanged = shared.displayChanged.exchange(false);
    state_.focused = shared.focused.load();
    const Point cursor{shared.cursorX.load(), shared.cursorY.load()};
    state_.cursorOverClient = Rect(0, 0, state_.clientSize.x, state_.clientSize.y).contains(cursor);
    state_.cursorOverWindow = shared.cursorInWindow.load() || state_.cursorOverClient;
    client = state_.clientSize;
  }
  if (resized) {
    auto* graphics = VarnelEngine::GetGraphics();
    if (graphics && !graphics->resizeBuffers(client.x, client.y)) {
      Log::Write(LogLevel::Error, std::string_view("VarnelEngine::GetGraphics()->resizeBuffers"));
      return false;
    }
    std::lock_guard lock(mutex_);
    state_.resized = false;
  }
  return true;
}

void CWindow::queryTaskbar() {
  RunOnMainThread([this] {
    SDL_Rect full{0, 0, 0, 0}, usable{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &full) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    std::lock_guard lock(mutex_);
    state_.screenSize = {full.w, full.h};
    // The desktop's panels are whatever the usable area leaves out; the largest strip stands in
    // for the taskbar.
    const int leftGap = usable.x - full.x, topGap = usable.y - full.y;
    const int rightGap = (full.x + full.w) - (usable.x + usable.w);
    const int bottomGap = (full.y + full.h) - (usable.y + usable.h);
    if (leftGap >= rightGap && leftGap >= topGap && leftGap >= bottomGap && leftGap > 0) {
      state_.taskbarRect = {full.x, full.y, leftGap, full.h};
      state_.taskbarEdge = 1;
    } else if (rightGap >= topGap && rightGap >= bottomGap && rightGap > 0) {
      state_.taskbarRect = {usable.x + usable.w, full.y, rightGap, full.h};
      state_.taskbarEdge = 3;
    } else if (topGap >= bottomGap && topGap > 0) {
      state_.taskbarRect = {full.x, full.y, full.w, topGap};
      state_.taskbarEdge = 2;
    } else {
      state_.taskbarRect = {full.x, usable.y + usable.h, full.w, bottomGap};
      state_.taskbarEdge = 0;
    }
  });
}

WindowState CWindow::getState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void CWindow::setTitle(const String& title) {
  {
    std::lock_guard lock(mutex_);
    if (state_.title == title) return;
    state_.title = title;
  }
  RunOnMainThread([this, text = title.toUtf8()] {
    if (window_) SDL_SetWindowTitle(window_, text.c_str());
  });
}

bool CWindow::setIcon(const Image&) { return false; }

void CWindow::setPosition(Point position) {
  {
    std::lock_guard lock(mutex_);
    if (state_.fullScreen && (position.x != 0 || position.y != 0)) return;
    if (state_.position == position) return;
    state_.position = position;
  }
  RunOnMainThread([this, position] {
    if (!window_) return;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(window_, position.x + left, position.y + top);
  });
}

Point CWindow::screenToClient(Point screen) const {
  int x = 0, y = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, &y);
  return {screen.x - x, screen.y - y};
}

void CWindow::centre() {
  Point pos;
  {
    std::lock_guard lock(mutex_);
    if (state_.fullScreen) return;
    const auto& s = state_;
    const bool side = s.taskbarEdge == 1 || s.taskbarEdge == 3;
    const int tw = s.taskbarRect.w, th = s.taskbarRect.h;
    int x = (s.screenSize.x - (side ? tw : 0) - s.outerSize.x) / 2 + (s.taskbarEdge == 1 ? tw : 0);
    int y = (s.screenSize.y - (side ? 0 : th) - s.outerSize.y) / 2 + (s.taskbarEdge == 2 ? th : 0);
    pos = {x < 0 ? 0 : x, y < 0 ? 0 : y};
  }
  setPosition(pos);
}

void CWindow::minimize() {
  RunOnMainThread([this] { if (window_) SDL_MinimizeWindow(window_); });
}

void CWindow::restore() {
  RunOnMainThread([this] { if (window_) SDL_RestoreWindow(window_); });
}

void CWindow::maximize() {
  if (getState().windowType != WindowType::Sizeable) {
    Log::WriteOnce(LogLevel::Fail,
                   String(u"ウィンドウを最大化するには、ウィドウタイプが WindowType::Sizeable でなければいけません。"), 0);
    return;
  }
  RunOnMainThread([this] { if (window_) SDL_MaximizeWindow(window_); });
}

void CWindow::setWindowType(int type) {
  {
    std::lock_guard lock(mutex_);
    state_.windowType = type;
  }
  RunOnMainThread([this, type] {
    if (!window_) return;
    SDL_SetWindowBordered(window_, type == WindowType::Frameless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, type == WindowType::Sizeable ? SDL_TRUE : SDL_FALSE);
  });
}

void CWindow::resize(Point size, bool centering) {
  {
    std::lock_guard lock(mutex_);
    if (size.x < 1 || size.y < 1 || size == state_.clientSize) return;
    state_.clientSize = size;
    computeFrameMetrics();
    // The render target follows at the next update, as after a resize by the user.
    state_.resized = true;
  }
  RunOnMainThread([this, size] {
    if (window_) SDL_SetWindowSize(window_, size.x, size.y);
  });
  if (centering) centre();
}

void CWindow::onResized() {
  std::lock_guard lock(mutex_);
  state_.resized = true;
}

void CWindow::onDisplayChange() { GetSharedInput().displayChanged = true; }

void CWindow::destroy() {
  RunOnMainThread([this] {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  });
}

bool CWindow::setFullScreen(Point) { return false; }

void CWindow::setFullScreenFlag(bool on) {
  std::lock_guard lock(mutex_);
  state_.fullScreen = on;
}

void CWindow::setBaseSize(Point size) {
  std::lock_guard lock(mutex_);
  baseSize_ = size;
}

Point CWindow::getBaseSize() const {
  std::lock_guard lock(mutex_);
  return baseSize_;
}

namespace Window {
int Width() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getState().clientSize.x : 0;
}
int Height() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getState().clientSize.y : 0;
}
Point Center() { return {Width() / 2, Height() / 2}; }
void Resize(int width, int height, bool centering) {
  if (auto* w = VarnelEngine::GetWindow()) w->resize({width, height}, centering);
}
void SetTitle(const String& title) {
  if (auto* w = VarnelEngine::GetWindow()) w->setTitle(title);
}
String GetTitle() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getState().title : String();
}
}  // namespace Window

}  // namespace varnel

namespace varnel {
std::unique_ptr<IVarnelWindow> CreateWindowService() { return std::make_unique<CWindow>(); }
}  // namespace varnel
