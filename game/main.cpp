// Lanternfall's process entry: the engine runs the game's main function on its game thread.
// `--help` and `--version` answer on standard output and end before anything else starts.
#include <cstdio>
#include <cstring>

#include "engine/core/Application.hpp"
#include "engine/platform/GameLoop.hpp"
#include "game/scenes/Game.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: lanternfall [--help | --version | PATH]\n"
    "\n"
    "Lanternfall, a short narrative game about the last week of December.\n"
    "\n"
    "The game keeps its save folder (Save/), screenshots (Screenshot/) and log\n"
    "(lanternfall_log.html) in the current directory. Given one existing path or\n"
    "embedded resource (\"/N\"), it works in the folder of its own program instead.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The controls and the files it writes are described in lanternfall(6).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Lanternfall %s\n", LANTERNFALL_VERSION);
    return 0;
  }
  return varnel::GameLoop::Finish(varnel::RunApplication(argc, argv, &lanternfall::Main, &lanternfall::PrepareStartup));
}
