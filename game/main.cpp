// Lanternfall's process entry: the engine runs the game's main function on its game thread.
#include "engine/core/Application.hpp"
#include "game/scenes/Game.hpp"

int main(int argc, char** argv) { return varnel::RunApplication(argc, argv, &lanternfall::Main); }
