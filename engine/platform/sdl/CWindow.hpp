// The main window on SDL2. SDL video calls happen on the main thread only: init and the event
// handling run there, and commands from the game thread are handed over (MainThread.hpp).
#pragma once

#include <mutex>

#include "engine/platform/DisplaySettings.hpp"
#include "engine/platform/InstanceMarker.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

class CWindow final : public IVarnelWindow {
 public:
  CWindow() = default;
  ~CWindow() override;

  bool init() override;
  void show() override;
  bool update() override;
  void queryTaskbar() override;
  WindowState getState() const override;
  void setTitle(const String& title) override;
  bool setIcon(const Image& image) override;
  void setPosition(Point position) override;
  SDL_Window* getHandle() const override { return window_; }
  Point screenToClient(Point screen) const override;
  void minimize() override;
  void restore() override;
  void maximize() override;
  void setWindowType(int type) override;
  void resize(Point size, bool centering) override;
  void onResized() override;
  void onDisplayChange() override;
  void destroy() override;
  bool setFullScreen(Point displayMode) override;
  void setFullScreenFlag(bool on) override;
  void setBaseSize(Point size) override;
  Point getBaseSize() const override;
  void setBorderlessFullScreen(bool on) override;
  void resizeByUser(Point size) override;
  void clearUserSize() override;
  Point getAvailableSize() const override;
  void useSettingsFile(const String& path) override;
  int getRememberedScale() const override;
  void rememberScale(int scale) override;
  DisplaySettings getSettings() const override;
  void setPlayerSettings(const DisplaySettings& settings) override;
  WindowSizes getSizes() const override;

 private:
  void centre();
  // Main thread: the frame the desktop draws around the client area (known once mapped).
  void refreshFrameMetrics();
  // Pixels per point of the window's drawable (above 1 on a high-density display).
  double pixelRatio() const;
  // Main thread: gives the window this client size in points.
  void setWindowPoints(Point points);
  void saveSettings();

  mutable std::mutex mutex_;
  WindowState state_;
  Point baseSize_{640, 480};
  // The window size in points the window was last given by us; another size is the player's.
  Point expectedWindowSize_{640, 480};
  Rect usableArea_{0, 0, 640, 480};
  // Updates to wait after a size change of ours before a different size counts as the player's:
  // a real desktop answers fullscreen and size requests some frames later.
  int settleUpdates_ = 0;
  String settingsPath_;
  DisplaySettings settings_;
  SDL_Window* window_ = nullptr;
  bool sdlVideoStarted_ = false;
  bool destroyed_ = false;
  InstanceMarker instance_;
};

}  // namespace varnel
