// How the game's code runs beside the main thread's duties (the request slot, queued window
// commands, window events). On the desktop the game has a thread of its own while the main
// thread loops over those duties (threads/GameLoop.cpp). In the browser there is one thread: the
// game runs on it, and at the end of every frame it serves the duties and yields to the browser
// until its next animation frame (web/GameLoop.cpp).
#pragma once

#include <functional>

namespace varnel::GameLoop {

struct MainDuties {
  std::function<void()> serve;       // the request slot and the queued tasks
  std::function<void()> pumpEvents;  // the window's events
};

// Runs `game` to its end while `duties` are served. False when the game could not be started.
bool Run(const std::function<void()>& game, const MainDuties& duties);
// On the game's side, after each frame has been handed to the display.
void FrameDone();
// Waits `milliseconds` ms on the game's side (in the browser the page goes on meanwhile).
void Sleep(int milliseconds);
// Whether the program may start threads of its own (the browser build has none).
bool ThreadsAvailable();
// Where there are no threads: calls `step` every `milliseconds` ms while the game waits for its
// next frame, for the work a thread would do. Returns an id for StopRepeating (0: not possible).
int Repeat(int milliseconds, std::function<void()> step);
void StopRepeating(int id);
// What main returns with `status`. In the browser a program that has yielded to the page no
// longer ends by returning from main, so the runtime is ended here and the page told.
int Finish(int status);

}  // namespace varnel::GameLoop
