// The main window. It lives on the main thread; the game reads its size and changes its size
// and title from the game thread, and those commands are carried out by the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/platform/DisplaySettings.hpp"

struct SDL_Window;

namespace varnel {

class Image;

namespace WindowType {
constexpr int Frameless = 1;
constexpr int Fixed = 3;
constexpr int Sizeable = 7;
}  // namespace WindowType

struct WindowState {
  Point clientSize{640, 480};
  Point outerSize{640, 480};
  Point screenSize{0, 0};
  double displayScale = 1.0;
  Point position{0, 0};
  int frameWidth = 0;
  int frameHeight = 0;
  int titleBarHeight = 0;
  Rect taskbarRect{};
  int taskbarEdge = 0;
  int windowType = WindowType::Fixed;
  bool fullScreen = false;
  bool displayChanged = false;
  bool cursorOverClient = false;
  bool cursorOverWindow = false;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  bool resized = false;
  // The window as the desktop has it: its size in the desktop's points and its drawable in
  // pixels (larger on a high-density display). The client size above is the game's frame, which
  // the presenter scales into the drawable.
  Point windowSize{640, 480};
  Point drawableSize{640, 480};
  // The player gave the window a size of their own (or leaving fullscreen found no room for the
  // frame's size): the window no longer follows the frame's size.
  bool userSized = false;
  String title = u"Varnel App";
  String className;
};

// The sizes that every frame asks for, without the rest of the state (and its strings).
struct WindowSizes {
  Point clientSize, windowSize, drawableSize;
  bool fullScreen = false;
  bool userSized = false;
};

class IVarnelWindow {
 public:
  virtual ~IVarnelWindow() = default;
  virtual bool init() = 0;
  virtual void show() = 0;
  virtual bool update() = 0;
  virtual void queryTaskbar() = 0;
  virtual WindowState getState() const = 0;
  virtual void setTitle(const String& title) = 0;
  virtual bool setIcon(const Image& image) = 0;
  virtual void setPosition(Point position) = 0;
  virtual SDL_Window* getHandle() const = 0;
  virtual Point screenToClient(Point screen) const = 0;
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual void maximize() = 0;
  virtual void setWindowType(int type) = 0;
  virtual void resize(Point size, bool centering) = 0;
  virtual void onResized() = 0;
  virtual void onDisplayChange() = 0;
  virtual void destroy() = 0;
  virtual bool setFullScreen(Point displayMode) = 0;
  virtual void setFullScreenFlag(bool on) = 0;
  virtual void setBaseSize(Point size) = 0;
  virtual Point getBaseSize() const = 0;
  // Borderless fullscreen on the window's display at the desktop's resolution (no mode change),
  // or back to a window of the frame's size. Remembered in the settings file when one is in use.
  virtual void setBorderlessFullScreen(bool on) = 0;
  // The window resized as when the player drags its frame (windowed only).
  virtual void resizeByUser(Point size) = 0;
  // The window follows the frame's size again (and takes it now when windowed).
  virtual void clearUserSize() = 0;
  // The largest client area in pixels that a window fits in the display's usable area with its
  // frame around it (fullscreen or not).
  virtual Point getAvailableSize() const = 0;
  // Reads the display settings file and applies its fullscreen choice; later changes are written
  // back to it.
  virtual void useSettingsFile(const String& path) = 0;
  virtual int getRememberedScale() const = 0;
  virtual void rememberScale(int scale) = 0;
  virtual WindowSizes getSizes() const = 0;
  // The whole settings file as it stands, and a change of its [Player] values (written back
  // when they differ; the display values are the window's own and are left as they are).
  virtual DisplaySettings getSettings() const = 0;
  virtual void setPlayerSettings(const DisplaySettings& settings) = 0;
};

// Where the outer window goes to be centred in the screen's work area (the screen less the
// taskbar), never above or left of the screen's origin.
Point CentredPosition(const WindowState& state);

// For automated runs (the replay driver), before start-up: the window behaves as on a display of
// this size (in pixels; its usable area is all of it) and fullscreen is done by covering it with a
// borderless window, whatever the video driver's own display is.
void SetPretendDisplay(Point size);
// For automated runs, before start-up: the window starts fullscreen whatever the settings say.
void SetStartFullScreen(bool on);
// What the two above set ({0, 0}: the real display).
Point PretendDisplay();
bool StartsFullScreen();

namespace Window {
int Width();
int Height();
Point Center();
void Resize(int width, int height, bool centering = true);
void SetTitle(const String& title);
String GetTitle();
// The size the game draws its frame as a whole multiple of (its pixel art before enlarging): a
// window too small for the frame then shows it at the largest whole multiple that fits.
void SetBaseSize(int width, int height);

bool IsFullScreen();
void SetFullScreen(bool on);
// The window's drawable in pixels (what the frame is presented into).
Point DrawableSize();
// The largest client area in pixels a window has room for on the display (its usable area less
// the window's frame).
Point AvailableSize();
// Whether the player has sized the window themselves.
bool UserSized();
void ClearUserSize();
// As when the player drags the window's frame to this client size in points.
void DragToSize(int width, int height);

// The display settings file (fullscreen, the remembered window scale; DisplaySettings.hpp).
void UseSettingsFile(const String& path);
// 0 when none is remembered.
int RememberedScale();
void RememberScale(int scale);
// The settings file's values as they stand; SetPlayerSettings changes its [Player] part.
DisplaySettings Settings();
void SetPlayerSettings(const DisplaySettings& settings);
}  // namespace Window

}  // namespace varnel

#include <memory>

namespace varnel {
std::unique_ptr<IVarnelWindow> CreateWindowService();
}  // namespace varnel
