// The window's event handling on the main thread (what the window procedure does on Windows):
// SDL events become exit-event flags, shared key/button states in Win32 virtual-key codes,
// cursor, wheel and focus for the game thread.
#pragma once

#include <cstdint>

namespace varnel {

// Handles at most `maxEvents` queued events; returns false once SDL_QUIT's teardown message
// (the window is gone) has been seen.
bool PumpWindowEvents(int maxEvents);

// SDL keycode / scancode to a Win32 virtual-key code (0 when there is none).
uint8_t VirtualKeyFromSdl(int32_t keycode, int32_t scancode);

}  // namespace varnel
