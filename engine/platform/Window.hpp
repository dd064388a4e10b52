// The main window. It lives on the main thread; the game reads its size and changes its size
// and title from the game thread, and those commands are carried out by the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"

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
  String title = u"Varnel App";
  String className;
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
};

// Where the outer window goes to be centred in the screen's work area (the screen less the
// taskbar), never above or left of the screen's origin.
Point CentredPosition(const WindowState& state);

namespace Window {
int Width();
int Height();
Point Center();
void Resize(int width, int height, bool centering = true);
void SetTitle(const String& title);
String GetTitle();
}  // namespace Window

}  // namespace varnel

#include <memory>

namespace varnel {
std::unique_ptr<IVarnelWindow> CreateWindowService();
}  // namespace varnel
