// The few process-wide platform calls the engine's core makes outside the window service: naming
// the program for the desktop, draining the window's last events at shutdown, shutting the
// platform layer down, message boxes, and the GL context on the main window. The SDL versions
// live in engine/platform/sdl; nothing above this header includes a platform API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.hpp"

namespace varnel {

namespace Platform {
// Before the window exists: the id desktops match the window to its launcher entry by, and the
// name they show for the program (volume mixers and the like). Either may be null; names set in
// the environment still win.
void NameForDesktop(const char* appId, const char* appName);
// Shutdown, main thread: takes one queued window event. False when there was none or it was the
// final quit event.
bool TakeWindowEvent();
// After everything else is gone.
void ShutDown();
}  // namespace Platform

struct MessageBoxButton {
  int32_t id = 0;
  const char* label = "";
  bool returnKeyDefault = false;
  bool escapeKeyDefault = false;
};

namespace PlatformMessageBox {
// Whether a box can be shown to someone (a display, not a headless video driver).
bool Available();
// Main thread: shows an unowned box and waits. False when no box could be shown; otherwise
// `answer` is the id of the button used (or -1 when the box was closed).
bool Show(const std::string& caption, const std::string& text, const std::vector<MessageBoxButton>& buttons,
          int32_t& answer);
}  // namespace PlatformMessageBox

// The OpenGL 3.3 core context on the main window. Made on the main thread during start-up, made
// current on the game thread for the game's lifetime, and swapped there.
namespace GLContext {
// Creates the context on the main window and makes it current here; null on failure, with the
// platform's reason in `error`.
void* Create(std::string& error);
void Destroy(void* context);
// Makes the context current on the calling thread; null releases the thread's context.
void MakeCurrent(void* context);
// The first lines of every shader: the GLSL version of this context and, on OpenGL ES, the
// default precisions.
std::string_view ShaderHeader();
// Asks the display to pace swaps (1) or not (0); false when the platform refuses.
bool SetSwapInterval(int interval);
void Swap();
// Whether Swap itself waits for the display's next frame whatever the frame took (the browser's
// animation frames), so that no pacing of the engine's own is wanted.
bool SwapPaces();
// The display's refresh rate in Hz, 0 when unknown.
double DisplayRefreshRate();
// Whether the window is minimised (nothing is shown).
bool WindowMinimized();
}  // namespace GLContext

}  // namespace varnel
