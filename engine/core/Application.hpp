// The process entry: builds the service container, starts the engine, runs the game's main
// function on the game thread and serves the window on the main thread until it returns.
#pragma once

namespace varnel {

using GameMain = void (*)();

// Returns the process exit status: 0 after a normal end, 255 (-1) when the engine failed to start.
int RunApplication(int argc, char** argv, GameMain gameMain);

}  // namespace varnel
