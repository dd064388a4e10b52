// Game controllers through SDL's game-controller API, on the main thread: every controller SDL
// maps is opened when it is plugged in (or found at start) and closed when it goes; their
// buttons and axes are published to the game thread as one controller.
#pragma once

union SDL_Event;

namespace varnel {

// Starts SDL's game-controller subsystem; the controllers already plugged in then arrive as
// device-added events. False (logged) when it cannot start: the game is then played without.
bool StartControllers();

// A controller event (device added or removed, button, axis): updates the published state.
void HandleControllerEvent(const SDL_Event& e);

}  // namespace varnel
