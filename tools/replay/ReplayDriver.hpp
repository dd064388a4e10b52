// The replay driver: runs a game main function under the real engine (window, GL, the dummy
// audio driver) with its keyboard and mouse input taken from a script, and writes pictures of
// chosen frames. Usage: PROGRAM [--fast] [--out DIR] [--seed N] [--max-frames N]
// [--workdir DIR] SCRIPT (see tools/replay/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace lanternfall::replay {

// Returns the process exit status: the game's, or 2 when the options or the script are refused.
int RunReplay(int argc, char** argv, varnel::GameMain gameMain);

// The picture that the last present showed, RGBA rows top first; false when there is none.
bool ReadPresentedPicture(std::vector<uint8_t>& rgba, int& width, int& height);

// Writes 8-bit RGBA rows, top first, as a PNG file.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace lanternfall::replay
