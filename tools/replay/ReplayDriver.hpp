// The replay driver: runs a game main function under the real engine (window, GL, the dummy
// audio driver) with its keyboard and mouse input taken from a script, and writes pictures of
// chosen frames. Usage: PROGRAM [--fast] [--out DIR] [--seed N] [--max-frames N]
// [--workdir DIR] [--display WxH] [--fullscreen] SCRIPT (see tools/replay/README.md).
#pragma once

#include "engine/core/Application.hpp"

namespace lanternfall::replay {

// Returns the process exit status: the game's, or 2 when the options or the script are refused.
int RunReplay(int argc, char** argv, varnel::GameMain gameMain, varnel::StartupWork startupWork = nullptr);

}  // namespace lanternfall::replay
