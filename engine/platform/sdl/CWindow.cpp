/*
 * Runs the main window on SDL: creates it, sizes and places it, takes it in and out of borderless
 * fullscreen and keeps the display settings. Calls that change the SDL window go through
 * RunOnMainThread once it is created, while state_ and the settings are guarded by mutex_. The
 * lock is let go before such a call, because the work done there takes it again. The window's real
 * geometry comes back through SharedInput, from which update() refreshes state_ and finds out
 * whether the player resized the window. init() has to succeed before the rest has a window to act
 * on.
 */
#include "engine/platform/sdl/CWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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
// The same resource by path: init looks for kIconResource and then opens this, so the two numbers
// must agree.
constexpr char16_t kIconPath[] = u"/100";
// In window points, not pixels. resizeByUser applies the same limit itself.
constexpr Point kMinimumSize{480, 384};
// How many calls of update() may see an unexpected window size after we changed it before that
// size is taken for the player's.
constexpr int kSettleUpdates = 30;

}  // namespace

// The window goes before SDL's video does, and on the main thread like the other window calls.
// Video is shut down only if init started it, so a user of SDL that was there first keeps it.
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

// Publishes the window's present geometry to SharedInput and copies it into state_ at once, so
// that code placing the window next need not wait for update(). It takes mutex_, so the caller
// must not hold it.
void CWindow::refreshFrameMetrics() {
  PublishWindowGeometry(window_);
  const SharedInput& shared = GetSharedInput();
  std::lock_guard lock(mutex_);
  state_.frameWidth = shared.frameLeft.load();
  state_.frameHeight = shared.frameBottom.load();
  state_.titleBarHeight = shared.frameTop.load();
  state_.windowSize = {shared.windowW.load(), shared.windowH.load()};
  state_.drawableSize = {shared.drawableW.load(), shared.drawableH.load()};
  // The side frame counts twice; the title bar and the bottom frame once each. A 1280 x 960 window
  // with frames of 8 and a title bar of 31 is 1296 x 999 outside.
  state_.outerSize = {state_.windowSize.x + state_.frameWidth * 2,
                      state_.windowSize.y + state_.titleBarHeight + state_.frameHeight};
}

// Pixels per window point: a 1280-pixel drawable on a 640-point window gives 2.0. The result is
// 1.0 while either width is unknown, so callers can divide by it. It takes mutex_, so call it
// before locking.
double CWindow::pixelRatio() const {
  std::lock_guard lock(mutex_);
  const WindowState& s = state_;
  return s.windowSize.x > 0 && s.drawableSize.x > 0 ? double(s.drawableSize.x) / s.windowSize.x : 1.0;
}

// For sizes the program chooses itself. Recording the size as expected is what keeps update() from
// setting userSized for it.
void CWindow::setWindowPoints(Point points) {
  {
    std::lock_guard lock(mutex_);
    expectedWindowSize_ = points;
    // A real desktop may apply the size late or in steps, so update() holds back its check for a
    // while. On the pretend display the check stays on.
    if (PretendDisplay().x == 0) settleUpdates_ = kSettleUpdates;
  }
  RunOnMainThread([this, points] {
    if (!window_) return;
    SDL_SetWindowSize(window_, points.x, points.y);
    refreshFrameMetrics();
  });
}

bool CWindow::init() {
  {
    std::lock_guard lock(mutex_);
    // Starts from the defaults, so a second init does not inherit fullscreen or a player's size
    // from the first.
    state_ = WindowState{};
    state_.className = String::FromUtf8(ExecutablePath());
  }
  // A second running instance is logged and allowed to go on.
  if (!instance_.claim(ExecutablePath()))
    Log::Write(LogLevel::Warning, String(u"アプリケーションを複数同時起動しています。"));

  // Starting SDL's video is what registering the window class is on Windows.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Format(LogLevel::Error, "SDL_Init(SDL_INIT_VIDEO) : {}", SDL_GetError());
      Log::Write(LogLevel::Error, String(u"ウィンドウクラスの登録に失敗しました。"));
      return false;
    }
    // Remembered for the destructor, which must undo only what was started here.
    sdlVideoStarted_ = true;
  }
  Log::Format(LogLevel::Info, "SDL video driver: {}", SDL_GetCurrentVideoDriver());
  Log::Write(LogLevel::Info, String(u"ウィンドウクラスを登録しました。"));

  {
    std::lock_guard lock(mutex_);
    // The fallback if SDL cannot tell the display's bounds.
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    state_.screenSize = {bounds.w, bounds.h};
    if (PretendDisplay().x > 0) state_.screenSize = PretendDisplay();
    usableArea_ = {0, 0, state_.screenSize.x, state_.screenSize.y};
    // Resizable: the presenter fits the frame into whatever size the player gives the window.
    state_.windowType = WindowType::Sizeable;
    // A first guess: the frame and the taskbar are not known yet. centre() below corrects it once
    // both have been read.
    state_.position = CentredPosition(state_);
    // No desktop here reports a scale of its own; pixels are pixels.
    state_.displayScale = 1.0;
  }

  // SDL reads these attributes when it creates an OpenGL window, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth or stencil bits are asked for in the window's own buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // A title bar, the system menu, the minimise and maximise boxes and a sizing frame; a drawable
  // at the display's own pixel density. Hidden until the first System::Update.
  const WindowState initial = getState();
  window_ = SDL_CreateWindow(initial.title.toUtf8().c_str(), initial.position.x, initial.position.y,
                             initial.clientSize.x, initial.clientSize.y,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Format(LogLevel::Error, "SDL_CreateWindow : {}", SDL_GetError());
    Log::Write(LogLevel::Error, String(u"ウィンドウの作成時にエラーが発生しました。"));
    return false;
  }
  // The smallest window the game's smallest layout (scale 2) fits.
  SDL_SetWindowMinimumSize(window_, kMinimumSize.x, kMinimumSize.y);
  {
    std::lock_guard lock(mutex_);
    // The first size is ours too; without this, update() could take it for a size chosen by the
    // player.
    expectedWindowSize_ = initial.clientSize;
  }
  refreshFrameMetrics();
  // Builds without the icon resource (test variants) get the desktop's default icon.
  if (FindEmbeddedResource(kIconResource)) setIcon(Image(BinaryReader(String(kIconPath))));
  // The order matters: centre() uses the taskbar found here and the outer size from
  // refreshFrameMetrics above.
  queryTaskbar();
  centre();
  if (StartsFullScreen()) setBorderlessFullScreen(true);
  return true;
}

void CWindow::show() {
  RunOnMainThread([this] {
    if (!window_) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    // The frame may be known only once the window is on the screen, so it is measured again after
    // showing.
    refreshFrameMetrics();
  });
}

// Brings state_ up to date with what the event side left in SharedInput, then carries out a
// pending resize of the render buffers. Returns false only when the graphics service could not
// resize them.
bool CWindow::update() {
  SharedInput& shared = GetSharedInput();
  // The exchange reads and clears the flag in one step, so an event arriving meanwhile is kept for
  // the next update.
  const bool resizedByEvent = shared.resized.exchange(false);
  const bool displayChanged = shared.displayChanged.exchange(false);
  bool resized = false;
  Point client;
  {
    std::lock_guard lock(mutex_);
    WindowState& s = state_;
    // Joined with the old value, because resize() and onResized() set the flag as well. It stays
    // set until the buffers have been dealt with, so a failed resize is tried again.
    s.resized = s.resized || resizedByEvent;
    s.displayChanged = displayChanged;
    s.minimized = shared.minimized.load();
    s.maximized = shared.maximized.load();
    s.focused = shared.focused.load();

    s.frameWidth = shared.frameLeft.load();
    s.titleBarHeight = shared.frameTop.load();
    s.frameHeight = shared.frameBottom.load();
    const Point window{shared.windowW.load(), shared.windowH.load()};
    const Point drawable{shared.drawableW.load(), shared.drawableH.load()};
    // Zero sizes are not taken over; the last real size stays, and pixelRatio keeps a usable
    // value.
    if (window.x > 0 && window.y > 0) s.windowSize = window;
    if (drawable.x > 0 && drawable.y > 0) s.drawableSize = drawable;
    // A window size we did not ask for is the player's (a drag, the maximise box, the desktop).
    if (settleUpdates_ > 0)
      --settleUpdates_;
    else if (!s.fullScreen && window.x > 0 && window != expectedWindowSize_)
      s.userSized = true;
    s.outerSize = {s.windowSize.x + s.frameWidth * 2, s.windowSize.y + s.titleBarHeight + s.frameHeight};
    const Point origin{shared.clientOriginX.load(), shared.clientOriginY.load()};
    // SharedInput has the client area's corner, state_ the outer window's. A client origin of
    // (108, 131) with a frame of 8 and a title bar of 31 gives (100, 100).
    s.position = {origin.x - s.frameWidth, origin.y - s.titleBarHeight};

    const Point cursor{shared.cursorX.load(), shared.cursorY.load()};
    // The cursor is relative to the client area and is tested against the window's size in points,
    // not the game's frame. For the outer rectangle, the origin is added to turn it into a screen
    // position.
    s.cursorOverClient = Rect(0, 0, s.windowSize.x, s.windowSize.y).contains(cursor);
    s.cursorOverWindow = Rect(s.position.x, s.position.y, s.outerSize.x, s.outerSize.y).contains(cursor + origin);
    resized = s.resized;
    client = s.clientSize;
  }
  if (displayChanged) queryTaskbar();
  if (resized) {
    auto* graphics = VarnelEngine::GetGraphics();
    // Called without the lock, on the size copied above. The buffers take the frame's size, which
    // can differ from the window's.
    if (graphics && !graphics->resizeBuffers(client.x, client.y)) {
      Log::Write(LogLevel::Error, std::string_view("VarnelEngine::GetGraphics()->resizeBuffers"));
      return false;
    }
    std::lock_guard lock(mutex_);
    state_.resized = false;
  }
  return true;
}

// Finds the display's usable area and works out a taskbar from what is missing. With 1920 x 1080
// in full and 1920 x 1040 usable from the top, only the bottom gap is above 0: the bar is {0,
// 1040, 1920, 40}, edge 0.
void CWindow::queryTaskbar() {
  RunOnMainThread([this] {
    SDL_Rect full{0, 0, 0, 0}, usable{0, 0, 0, 0};
    if (const Point pretend = PretendDisplay(); pretend.x > 0) {
      full = usable = {0, 0, pretend.x, pretend.y};
    } else if (SDL_GetDisplayBounds(0, &full) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      // When SDL cannot tell, the earlier screen and taskbar values stay in force.
      return;
    }
    std::lock_guard lock(mutex_);
    state_.screenSize = {full.w, full.h};
    usableArea_ = {usable.x, usable.y, usable.w, usable.h};
    // The desktop's panels are whatever the usable area leaves out; the widest strip stands in
    // for the taskbar.
    const int leftGap = usable.x - full.x, topGap = usable.y - full.y;
    const int rightGap = (full.x + full.w) - (usable.x + usable.w);
    const int bottomGap = (full.y + full.h) - (usable.y + usable.h);
    // The largest gap wins; equal gaps are settled in the order left, right, top, bottom. The edge
    // numbers are those CentredPosition tests: 1 left, 2 top, 3 right, 0 bottom.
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
      // This is also the case without any panel: the gap is 0, so the rectangle has no height and
      // takes nothing off the work area.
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
    // An unchanged title costs no trip to the main thread, so callers may set it as often as they
    // like.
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
  // SDL does not copy these pixels when it makes the surface from them, so the image must live
  // until the surface is freed.
  Image icon(kSide, kSide);
  // Whole-number scaling stays inside the picture: for a width of 48, column 31 reads 31 * 48 / 32
  // = 46, below the last column, 47.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) icon.at(x, y) = image.at(x * image.width() / kSide, y * image.height() / kSide);
  bool made = false;
  // The references to icon and made, and the test of made below, rely on RunOnMainThread returning
  // only after the work is done.
  RunOnMainThread([this, &icon, &made] {
    if (!window_) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    // SDL keeps its own copy of the icon, so the surface can be freed straight away.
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
    // In fullscreen the corner is the only place accepted; any other position is dropped, not kept
    // for later.
    if (state_.fullScreen && (position.x != 0 || position.y != 0)) return;
    // The stored position decides whether SDL is called at all. Code that has moved the window by
    // other means must change state_.position first, as leaving fullscreen does.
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

// Uses the last published origin, so the answer is as fresh as the latest geometry and needs
// neither the lock nor the main thread.
Point CWindow::screenToClient(Point screen) const {
  const SharedInput& shared = GetSharedInput();
  return {screen.x - shared.clientOriginX.load(), screen.y - shared.clientOriginY.load()};
}

// Relies on the outer size and taskbar in state_, so refresh those first. A fullscreen window is
// left alone.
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
  // The SDL calls follow the stored type: only Frameless loses its border, and only Sizeable can
  // be dragged to another size.
  RunOnMainThread([this, type] {
    if (!window_) return;
    SDL_SetWindowBordered(window_, type == WindowType::Frameless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, type == WindowType::Sizeable ? SDL_TRUE : SDL_FALSE);
    // What the sizing rule of the window procedure keeps: 20 x 80 outer pixels at least.
    if (type == WindowType::Sizeable) SDL_SetWindowMinimumSize(window_, 20, 80);
  });
}

// The client size is the game's frame. A window that follows the frame (not fullscreen, not sized
// by the player) takes its size, in points on a high-density display; otherwise the presenter fits
// the new frame into the window as it is.
void CWindow::resize(Point size, bool centering) {
  bool follow = false;
  {
    std::lock_guard lock(mutex_);
    // Empty sizes are refused, and an unchanged one would only rebuild the buffers for nothing.
    if (size.x < 1 || size.y < 1 || size == state_.clientSize) return;
    state_.clientSize = size;
    // The render target follows at the next update, as after a resize by the user.
    state_.resized = true;
    // Decided under the lock together with the new size. When it is false the buffers still
    // change, but the window on the desktop does not.
    follow = !state_.fullScreen && !state_.userSized;
  }
  if (!follow) return;
  const double ratio = pixelRatio();
  // From pixels to points: at a ratio of 2, a frame of 1280 x 960 asks for a window of 640 x 480
  // points.
  setWindowPoints({static_cast<int>(std::lround(size.x / ratio)), static_cast<int>(std::lround(size.y / ratio))});
  if (centering) centre();
}

void CWindow::onResized() {
  std::lock_guard lock(mutex_);
  state_.resized = true;
}

// Leaves a flag that the next update() picks up to query the screen and taskbar again.
void CWindow::onDisplayChange() { GetSharedInput().displayChanged = true; }

void CWindow::destroy() {
  // The GL context lives on this window's surface, and SDL lets go of the context with the
  // window: the window is hidden here and freed with this service, after the graphics services
  // have released their GL objects.
  RunOnMainThread([this] {
    // A second call, or one without a window, ends here with a log entry and changes nothing.
    if (!window_ || destroyed_) {
      Log::Write(LogLevel::Fail, String(u"ウィンドウの破棄に失敗しました。"));
      return;
    }
    SDL_SetWindowGrab(window_, SDL_FALSE);
    SDL_HideWindow(window_);
    destroyed_ = true;
  });
}

// Exclusive fullscreen with a display mode is not offered here; false tells the caller so.
bool CWindow::setFullScreen(Point) { return false; }

// Stores the choice first, then changes the window, and saves the settings at the end in both
// directions. Asking for the present state does nothing.
void CWindow::setBorderlessFullScreen(bool on) {
  Point frame;
  {
    std::lock_guard lock(mutex_);
    if (state_.fullScreen == on) return;
    state_.fullScreen = on;
    settings_.fullScreen = on;
    // Copied under the lock, to size the window on the way back without locking again.
    frame = state_.clientSize;
  }
  const Point pretend = PretendDisplay();
  if (on) {
    RunOnMainThread([this, pretend] {
      if (!window_) return;
      if (pretend.x > 0) {
        // A borderless window over the whole pretend display.
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, pretend.x, pretend.y);
      } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Format(LogLevel::Fail, "SDL_SetWindowFullscreen : {}", SDL_GetError());
      }
      refreshFrameMetrics();
    });
    {
      std::lock_guard lock(mutex_);
      // Matches what the window covers now, and is the one position setPosition accepts in
      // fullscreen.
      state_.position = {0, 0};
    }
  } else {
    // Back to a window of the frame's size, or as large as the usable area allows.
    const Point room = getAvailableSize();
    Point pixels = frame;
    const bool fits = frame.x <= room.x && frame.y <= room.y;
    if (!fits && frame.x > 0 && frame.y > 0 && room.x > 0 && room.y > 0) {
      // The smaller of the two ratios keeps the frame's proportions. A frame of 2560 x 1920 with
      // room for 1600 x 960 gives 0.625 and 0.5, so the window becomes 1280 x 960 pixels.
      const double k = std::min(double(room.x) / frame.x, double(room.y) / frame.y);
      pixels = {std::max(1, int(frame.x * k)), std::max(1, int(frame.y * k))};
    }
    const double ratio = pixelRatio();
    const Point points{static_cast<int>(std::lround(pixels.x / ratio)),
                       static_cast<int>(std::lround(pixels.y / ratio))};
    {
      std::lock_guard lock(mutex_);
      expectedWindowSize_ = points;
      // This replaces any earlier size of the player's. A frame that fits is followed again; one
      // that had to be shrunk is not, or the next resize() would make the window larger than the
      // display has room for.
      state_.userSized = !fits;
      if (pretend.x == 0) settleUpdates_ = kSettleUpdates;
    }
    RunOnMainThread([this, pretend, points] {
      if (!window_) return;
      if (pretend.x > 0)
        SDL_SetWindowBordered(window_, SDL_TRUE);
      else if (SDL_SetWindowFullscreen(window_, 0) != 0)
        Log::Format(LogLevel::Fail, "SDL_SetWindowFullscreen : {}", SDL_GetError());
      SDL_SetWindowSize(window_, points.x, points.y);
      refreshFrameMetrics();
    });
    {
      // Placed again below, from wherever fullscreen left it.
      std::lock_guard lock(mutex_);
      // CentredPosition gives no negative values, so this cannot equal its result, and setPosition
      // will not skip the move.
      state_.position = {-1, -1};
    }
    centre();
  }
  Log::Format(LogLevel::Info, "Window: {}", on ? "fullscreen" : "windowed");
  saveSettings();
}

// Leaves expectedWindowSize_ alone on purpose of the check in update(): once the settling count
// has run out, the new size differs from the expected one and is marked as the player's.
void CWindow::resizeByUser(Point size) {
  if (getState().fullScreen || size.x < 1 || size.y < 1) return;
  RunOnMainThread([this, size] {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(size.x, kMinimumSize.x), std::max(size.y, kMinimumSize.y));
    refreshFrameMetrics();
  });
}

void CWindow::clearUserSize() {
  Point frame;
  {
    std::lock_guard lock(mutex_);
    if (!state_.userSized) return;
    state_.userSized = false;
    // In fullscreen, clearing the mark is enough, as the window's size is worked out when
    // fullscreen is left.
    if (state_.fullScreen) return;
    frame = state_.clientSize;
  }
  const double ratio = pixelRatio();
  setWindowPoints({static_cast<int>(std::lround(frame.x / ratio)), static_cast<int>(std::lround(frame.y / ratio))});
  centre();
}

Point CWindow::getAvailableSize() const {
  // Taken before the lock, because pixelRatio locks mutex_ itself.
  const double ratio = pixelRatio();
  std::lock_guard lock(mutex_);
  // A usable area of 1920 x 1040 with frames of 8 and a title bar of 31 leaves 1904 x 1001 points;
  // the return multiplies by the pixel ratio. An area smaller than the frame gives 0, not a
  // negative size.
  const int w = usableArea_.w - state_.frameWidth * 2;
  const int h = usableArea_.h - state_.titleBarHeight - state_.frameHeight;
  return {static_cast<int>(std::max(0, w) * ratio), static_cast<int>(std::max(0, h) * ratio)};
}

void CWindow::useSettingsFile(const String& path) {
  DisplaySettings loaded;
  DisplaySettings::Load(path, loaded);
  bool fullScreenNow = false;
  {
    std::lock_guard lock(mutex_);
    settingsPath_ = path;
    settings_ = loaded;
    fullScreenNow = state_.fullScreen;
    // A window that is already fullscreen, as after SetStartFullScreen, stays so even if the file
    // says otherwise, and the settings held here agree with the window.
    settings_.fullScreen = loaded.fullScreen || fullScreenNow;
  }
  Log::Format(LogLevel::Info, "Display settings: fullscreen {}, window scale {}", loaded.fullScreen ? 1 : 0,
              loaded.windowScale);
  // Indexed by the numeric value of textSpeed, so a new speed needs its name here at the matching
  // place.
  static constexpr const char* kSpeeds[] = {"slow", "normal", "fast", "instant"};
  Log::Format(LogLevel::Info, "Player settings: music {} %, effects {} %, mute {}, text speed {}", loaded.musicVolume,
              loaded.effectsVolume, loaded.muted ? 1 : 0, kSpeeds[static_cast<int>(loaded.textSpeed)]);
  // Runs after the path is stored and the lock released: setBorderlessFullScreen locks again and
  // then saves to that path.
  if (loaded.fullScreen && !fullScreenNow) setBorderlessFullScreen(true);
}

WindowSizes CWindow::getSizes() const {
  std::lock_guard lock(mutex_);
  return {state_.clientSize, state_.windowSize, state_.drawableSize, state_.fullScreen, state_.userSized};
}

int CWindow::getRememberedScale() const {
  std::lock_guard lock(mutex_);
  return settings_.windowScale;
}

void CWindow::rememberScale(int scale) {
  {
    std::lock_guard lock(mutex_);
    // A scale outside the allowed range is ignored, not clamped, and an unchanged one does not
    // write the file again.
    if (settings_.windowScale == scale || scale < DisplaySettings::kMinScale || scale > DisplaySettings::kMaxScale)
      return;
    settings_.windowScale = scale;
  }
  saveSettings();
}

DisplaySettings CWindow::getSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

// Copies just the four player values. The fullscreen flag and window scale in the argument are
// ignored, so an old copy of the settings cannot undo the window's own.
void CWindow::setPlayerSettings(const DisplaySettings& settings) {
  {
    std::lock_guard lock(mutex_);
    if (settings_.musicVolume == settings.musicVolume && settings_.effectsVolume == settings.effectsVolume &&
        settings_.muted == settings.muted && settings_.textSpeed == settings.textSpeed)
      return;
    settings_.musicVolume = settings.musicVolume;
    settings_.effectsVolume = settings.effectsVolume;
    settings_.muted = settings.muted;
    settings_.textSpeed = settings.textSpeed;
  }
  saveSettings();
}

void CWindow::saveSettings() {
  String path;
  DisplaySettings settings;
  {
    std::lock_guard lock(mutex_);
    path = settingsPath_;
    settings = settings_;
  }
  // The file is written from copies, outside the lock, so a slow disk does not hold up threads
  // asking for the window's state. Until useSettingsFile has given a path, nothing is written.
  if (!path.isEmpty()) settings.save(path);
}

// Changes the flag alone: neither the SDL window nor the settings follow. setBorderlessFullScreen
// does the whole change.
void CWindow::setFullScreenFlag(bool on) {
  std::lock_guard lock(mutex_);
  state_.fullScreen = on;
}

void CWindow::setBaseSize(Point size) {
  // Just stored for getBaseSize; the window is not resized.
  std::lock_guard lock(mutex_);
  baseSize_ = size;
}

Point CWindow::getBaseSize() const {
  std::lock_guard lock(mutex_);
  return baseSize_;
}

}  // namespace varnel

namespace varnel {
// The object has no SDL window yet; the caller must run init() and check its result.
std::unique_ptr<IVarnelWindow> CreateWindowService() { return std::make_unique<CWindow>(); }
}  // namespace varnel
