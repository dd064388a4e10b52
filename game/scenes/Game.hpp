// State that lives for the whole run of the game's main function, and the scenes it runs in
// order. Every scene is a frame loop around System::Update; the layout of every scene is
// computed from the current window size, so changing WindowScale re-lays out everything.
#pragma once

#include <array>

#include "engine/base/Color.hpp"
#include "engine/base/String.hpp"

namespace lanternfall {

using varnel::Color;
using varnel::String;

inline constexpr Color BackgroundColor{10, 25, 44, 255};
inline constexpr Color TextColor{237, 226, 209, 255};
inline constexpr Color DateColor{133, 120, 141, 255};
inline constexpr Color TipTitleColor{84, 166, 185, 255};

struct GameState {
  // Size factor of the window: the client area is 240*WindowScale x 192*WindowScale.
  int windowScale = 3;
  std::array<int, 10> tipFlags{};
};

GameState& Game();

// How the title ended.
enum class TitleResult { Start, Tips, Quit, SwitchScale, Closed };

// How a Start pass through the day cycle ended.
enum class DayCycleResult { NoWakeEnding, AnimatedBadEnding, TrueEnding, ReturnedToTitle, Closed, Failed };

// Scenes, in the order the main function runs them. A false return means "the program ends".
bool RunStartup();
bool RunLogo();
bool SetUpMenuCycle();
void TearDownMenuCycle();
TitleResult RunTitle();
DayCycleResult RunDayCycle();
// Runs the ending; true when the window was not closed during it.
bool RunEnding(DayCycleResult ending);
void UnlockTipsAndSave();
// False when the tips configuration could not be read (the program then ends).
bool RunTipsBrowser();

// The game's main function, called once on the game thread.
void Main();

}  // namespace lanternfall
