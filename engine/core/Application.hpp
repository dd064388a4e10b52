// The process entry: builds the service container, starts the engine, runs the game's main
// function on the game thread and serves the window on the main thread until it returns.
#pragma once

namespace varnel {

using GameMain = void (*)();
using StartupWork = void (*)();

// Returns the process exit status: 0 after a normal end, 255 (-1) when the engine failed to start.
// `startupWork`, when given, runs on a thread of its own while the engine starts (the window, the
// GL context and the sound device take a while, most of it waiting on the drivers) and has ended
// before `gameMain` begins. It may read files and decode, but not use the engine's services, which
// are starting meanwhile. Where no thread can be made it runs first, on the calling thread.
int RunApplication(int argc, char** argv, GameMain gameMain, StartupWork startupWork = nullptr);

}  // namespace varnel
