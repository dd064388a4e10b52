// The window's event handling on the main thread (what the window procedure does on Windows):
// SDL events become exit-event flags, shared key/button states in Win32 virtual-key codes,
// cursor, wheel and focus for the game thread.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace varnel {

// Handles at most `maxEvents` queued events and returns how many there were.
int PumpWindowEvents(int maxEvents);

// Main thread: publishes where the client area is on the screen and the frame around it.
void PublishWindowGeometry(SDL_Window* window);

// SDL keycode / scancode to a Win32 virtual-key code (0 when there is none).
uint8_t VirtualKeyFromSdl(int32_t keycode, int32_t scancode);

}  // namespace varnel
