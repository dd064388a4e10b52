// lanternfall-replay: the game itself, driven by a script (tools/replay/README.md).
#include "engine/platform/GameLoop.hpp"
#include "game/scenes/Game.hpp"
#include "tools/replay/ReplayDriver.hpp"

int main(int argc, char** argv) {
  return varnel::GameLoop::Finish(
      lanternfall::replay::RunReplay(argc, argv, &lanternfall::Main, &lanternfall::PrepareStartup));
}
