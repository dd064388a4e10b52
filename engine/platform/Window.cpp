// The game's window queries and commands, and the centring rule every platform's window uses.
#include "engine/platform/Window.hpp"

#include "engine/core/VarnelEngine.hpp"

namespace varnel {

namespace {
// Both values are plain globals without a lock, so they must be set before start-up, while no
// other thread reads them.
Point g_pretendDisplay{0, 0};
bool g_startFullScreen = false;
}  // namespace

void SetPretendDisplay(Point size) { g_pretendDisplay = size; }
void SetStartFullScreen(bool on) { g_startFullScreen = on; }
Point PretendDisplay() { return g_pretendDisplay; }
bool StartsFullScreen() { return g_startFullScreen; }

Point CentredPosition(const WindowState& s) {
  // Edges 1 and 3 take the taskbar's width off the screen's width; any other value takes its
  // height off the screen's height, which changes nothing while the rectangle is empty.
  const bool side = s.taskbarEdge == 1 || s.taskbarEdge == 3;
  const int tw = s.taskbarRect.w, th = s.taskbarRect.h;
  // Only a bar on edge 1 or 2 shifts the result, since the work area then starts after it. With a
  // 1920-wide screen, a 60-wide bar on edge 1 and a 656-wide window: (1920 - 60 - 656) / 2 + 60 =
  // 662.
  const int x = (s.screenSize.x - (side ? tw : 0) - s.outerSize.x) / 2 + (s.taskbarEdge == 1 ? tw : 0);
  const int y = (s.screenSize.y - (side ? 0 : th) - s.outerSize.y) / 2 + (s.taskbarEdge == 2 ? th : 0);
  // A window larger than the work area gives a negative offset; clamping to 0 keeps its top-left
  // corner on the screen.
  return {x < 0 ? 0 : x, y < 0 ? 0 : y};
}

namespace Window {
int Width() {
  // The window service may be absent, so queries here fall back to zero, false or an empty value.
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getSizes().clientSize.x : 0;
}
int Height() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getSizes().clientSize.y : 0;
}
// In client coordinates, rounded down for odd sizes; {0, 0} without a window.
Point Center() { return {Width() / 2, Height() / 2}; }
void Resize(int width, int height, bool centering) {
  // Without a window the command is dropped, not kept for later.
  if (auto* w = VarnelEngine::GetWindow()) w->resize({width, height}, centering);
}
void SetTitle(const String& title) {
  if (auto* w = VarnelEngine::GetWindow()) w->setTitle(title);
}
void SetBaseSize(int width, int height) {
  if (auto* w = VarnelEngine::GetWindow()) w->setBaseSize({width, height});
}
String GetTitle() {
  auto* w = VarnelEngine::GetWindow();
  // Takes the full state, since WindowSizes carries no title.
  return w ? w->getState().title : String();
}
bool IsFullScreen() {
  auto* w = VarnelEngine::GetWindow();
  return w && w->getSizes().fullScreen;
}
void SetFullScreen(bool on) {
  if (auto* w = VarnelEngine::GetWindow()) w->setBorderlessFullScreen(on);
}
Point DrawableSize() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getSizes().drawableSize : Point{};
}
Point AvailableSize() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getAvailableSize() : Point{};
}
bool UserSized() {
  auto* w = VarnelEngine::GetWindow();
  return w && w->getSizes().userSized;
}
void ClearUserSize() {
  if (auto* w = VarnelEngine::GetWindow()) w->clearUserSize();
}
void DragToSize(int width, int height) {
  if (auto* w = VarnelEngine::GetWindow()) w->resizeByUser({width, height});
}
void UseSettingsFile(const String& path) {
  if (auto* w = VarnelEngine::GetWindow()) w->useSettingsFile(path);
}
int RememberedScale() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getRememberedScale() : 0;
}
void RememberScale(int scale) {
  if (auto* w = VarnelEngine::GetWindow()) w->rememberScale(scale);
}
DisplaySettings Settings() {
  auto* w = VarnelEngine::GetWindow();
  return w ? w->getSettings() : DisplaySettings{};
}
void SetPlayerSettings(const DisplaySettings& settings) {
  if (auto* w = VarnelEngine::GetWindow()) w->setPlayerSettings(settings);
}
}  // namespace Window

}  // namespace varnel
