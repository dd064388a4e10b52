#include "engine/platform/sdl/CWindow.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/io/BinaryReader.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/platform/MainThread.hpp"
#include "engine/platform/SharedInput.hpp"
#include "engine/platform/sdl/EventPump.hpp"

namespace varnel {
namespace {

// The program's icon, as the class icon is the executable's icon resource on Windows.
constexpr uint32_t kIconResource = 100;
constexpr char16_t kIconPath[] = u"/100";

}  // namespace

CWindow::~CWindow() {
  if (window_) {
    RunOnMainThread([this] {
      SDL_SetWindowGrab(window_, SDL_FALSE);
      SDL_DestroyWindow(window_);
    });
    window_ = nullptr;
  }
  // Shutting SDL's video down is this platform's unregistering of the window class.
  if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Log::Write(LogLevel::Info, String(u"ウィンドウクラスの登録を解除しました。"));
}

void CWindow::refreshFrameMetrics() {
  PublishWindowGeometry(window_);
  const SharedInput& shared = GetSharedInput();
  std::lock_guard lock(mutex_);
  state_.frameWidth = shared.frameLeft.load();
  state_.frameHeight = shared.frameBottom.load();
  state_.titleBarHeight = shared.frameTop.load();
  state_.outerSize = {state_.clientSize.x + state_.frameWidth * 2,
                      state_.clientSize.y + state_.titleBarHeight + state_.frameHeight};
}

bool CWindow::init() {
  {
    std::lock_guard lock(mutex_);
    state_ = WindowState{};
    state_.className = String::FromUtf8(ExecutablePath());
  }
  if (!instance_.claim(ExecutablePath()))
    Log::Write(LogLevel::Warning, String(u"アプリケーションを複数同時起動しています。"));

  // Starting SDL's video is what registering the window class is on Windows.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Format(LogLevel::Error, "SDL_Init(SDL_INIT_VIDEO) : {}", SDL_GetError());
      Log::Write(LogLevel::Error, String(u"ウィンドウクラスの登録に失敗しました。"));
      return false;
    }
    sdlVideoStarted_ = true;
  }
  Log::Format(LogLevel::Info, "SDL video driver: {}", SDL_GetCurrentVideoDriver());
  Log::Write(LogLevel::Info, String(u"ウィンドウクラスを登録しました。"));

  {
    std::lock_guard lock(mutex_);
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    state_.screenSize = {bounds.w, bounds.h};
    state_.position = CentredPosition(state_);
    // No desktop here reports a scale of its own; pixels are pixels.
    state_.displayScale = 1.0;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // Type 3: a title bar with the system menu and the minimise box, no sizing frame. Hidden until
  // the first System::Update.
  const WindowState initial = getState();
  window_ = SDL_CreateWindow(initial.title.toUtf8().c_str(), initial.position.x, initial.position.y,
                             initial.clientSize.x, initial.clientSize.y, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window_) {
    Log::Format(LogLevel::Error, "SDL_CreateWindow : {}", SDL_GetError());
    Log::Write(LogLevel::Error, String(u"ウィンドウの作成時にエラーが発生しました。"));
    return false;
  }
  refreshFrameMetrics();
  // Builds without the icon resource (test variants) get the desktop's default icon.
  if (FindEmbeddedResource(kIconResource)) setIcon(Image(BinaryReader(String(kIconPath))));
  queryTaskbar();
  centre();
  return true;
}

void CWindow::show() {
  RunOnMainThread([this] {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    refreshFrameMetrics();
  });
}

bool CWindow::update() {
  SharedInput& shared = GetSharedInput();
  const bool resizedByEvent = shared.resized.exchange(false);
  const bool displayChanged = shared.displayChanged.exchange(false);
  bool resized = false;
  Point client;
  {
    std::lock_guard lock(mutex_);
    WindowState& s = state_;
    s.resized = s.resized || resizedByEvent;
    s.displayChanged = displayChanged;
    s.minimized = shared.minimized.load();
    s.maximized = shared.maximized.load();
    s.focused = shared.focused.load();

    s.frameWidth = shared.frameLeft.load();
    s.titleBarHeight = shared.frameTop.load();
    s.frameHeight = shared.frameBottom.load();
    s.outerSize = {s.clientSize.x + s.frameWidth * 2, s.clientSize.y + s.titleBarHeight + s.frameHeight};
    const Point origin{shared.clientOriginX.load(), shared.clientOriginY.load()};
    s.position = {origin.x - s.frameWidth, origin.y - s.titleBarHeight};

    const Point cursor{shared.cursorX.load(), shared.cursorY.load()};
    s.cursorOverClient = Rect(0, 0, s.clientSize.x, s.clientSize.y).contains(cursor);
    s.cursorOverWindow = Rect(s.position.x, s.position.y, s.outerSize.x, s.outerSize.y).contains(cursor + origin);
    resized = s.resized;
    client = s.clientSize;
  }
  if (displayChanged) queryTaskbar();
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
    // The desktop's panels are whatever the usable area leaves out; the widest strip stands in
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

bool CWindow::setIcon(const Image& image) {
  if (image.isEmpty()) {
    Log::Write(LogLevel::Error, String(u"アイコンの作成に失敗しました。"));
    return false;
  }
  // A 32 x 32 icon, sampled from the picture by nearest pixel so pixel art stays sharp.
  constexpr int kSide = 32;
  Image icon(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) icon.at(x, y) = image.at(x * image.width() / kSide, y * image.height() / kSide);
  bool made = false;
  RunOnMainThread([this, &icon, &made] {
    if (!window_) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    made = true;
  });
  if (!made) Log::Write(LogLevel::Error, String(u"アイコンの作成に失敗しました。"));
  return made;
}

void CWindow::setPosition(Point position) {
  Point frame;
  {
    std::lock_guard lock(mutex_);
    if (state_.fullScreen && (position.x != 0 || position.y != 0)) return;
    if (state_.position == position) return;
    state_.position = position;
    frame = {state_.frameWidth, state_.titleBarHeight};
  }
  // SDL places the client area; the stored position is the outer window's corner.
  RunOnMainThread([this, position, frame] {
    if (!window_) return;
    SDL_SetWindowPosition(window_, position.x + frame.x, position.y + frame.y);
    PublishWindowGeometry(window_);
  });
}

Point CWindow::screenToClient(Point screen) const {
  const SharedInput& shared = GetSharedInput();
  return {screen.x - shared.clientOriginX.load(), screen.y - shared.clientOriginY.load()};
}

void CWindow::centre() {
  WindowState s = getState();
  if (s.fullScreen) return;
  setPosition(CentredPosition(s));
}

void CWindow::minimize() {
  RunOnMainThread([this] {
    if (window_) SDL_MinimizeWindow(window_);
  });
}

void CWindow::restore() {
  RunOnMainThread([this] {
    if (window_) SDL_RestoreWindow(window_);
  });
}

void CWindow::maximize() {
  if (getState().windowType != WindowType::Sizeable) {
    Log::WriteOnce(LogLevel::Fail,
                   String(u"ウィンドウを最大化するには、ウィドウタイプが WindowType::Sizeable でなければいけません。"),
                   0);
    return;
  }
  RunOnMainThread([this] {
    if (window_) SDL_MaximizeWindow(window_);
  });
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
    // What the sizing rule of the window procedure keeps: 20 x 80 outer pixels at least.
    if (type == WindowType::Sizeable) SDL_SetWindowMinimumSize(window_, 20, 80);
  });
}

void CWindow::resize(Point size, bool centering) {
  {
    std::lock_guard lock(mutex_);
    if (size.x < 1 || size.y < 1 || size == state_.clientSize) return;
    state_.clientSize = size;
    state_.outerSize = {size.x + state_.frameWidth * 2, size.y + state_.titleBarHeight + state_.frameHeight};
    // The render target follows at the next update, as after a resize by the user.
    state_.resized = true;
  }
  RunOnMainThread([this, size] {
    if (!window_) return;
    SDL_SetWindowSize(window_, size.x, size.y);
    refreshFrameMetrics();
  });
  if (centering) centre();
}

void CWindow::onResized() {
  std::lock_guard lock(mutex_);
  state_.resized = true;
}

void CWindow::onDisplayChange() { GetSharedInput().displayChanged = true; }

void CWindow::destroy() {
  // The GL context lives on this window's surface, and SDL lets go of the context with the
  // window: the window is hidden here and freed with this service, after the graphics services
  // have released their GL objects.
  RunOnMainThread([this] {
    if (!window_ || destroyed_) {
      Log::Write(LogLevel::Fail, String(u"ウィンドウの破棄に失敗しました。"));
      return;
    }
    SDL_SetWindowGrab(window_, SDL_FALSE);
    SDL_HideWindow(window_);
    destroyed_ = true;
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

}  // namespace varnel

namespace varnel {
std::unique_ptr<IVarnelWindow> CreateWindowService() { return std::make_unique<CWindow>(); }
}  // namespace varnel
