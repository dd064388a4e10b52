// The spine of the game: start-up, the maker's logo, then menu cycles until the player quits
// or closes the window. Each menu cycle sizes the window, builds the fonts for that size, runs
// the title and whatever the title chose.
#include "game/scenes/Game.hpp"

#include "engine/core/System.hpp"
#include "engine/platform/Window.hpp"

namespace lanternfall {

using namespace varnel;

GameState& Game() {
  static GameState state;
  return state;
}

void Main() {
  if (!RunStartup()) return;
  if (!RunLogo()) return;

  for (;;) {
    GameState& game = Game();
    Window::Resize(240 * game.windowScale, 192 * game.windowScale, true);
    if (!SetUpMenuCycle()) return;

    const TitleResult choice = RunTitle();
    bool endProgram = false;
    switch (choice) {
      case TitleResult::Quit:
        return;
      case TitleResult::Start: {
        const DayCycleResult days = RunDayCycle();
        if (days == DayCycleResult::Failed) {
          endProgram = true;
        } else if (days == DayCycleResult::NoWakeEnding || days == DayCycleResult::AnimatedBadEnding ||
                   days == DayCycleResult::TrueEnding) {
          RunEnding(days);
          UnlockTipsAndSave();
        }
        break;
      }
      case TitleResult::Tips:
        if (!RunTipsBrowser()) endProgram = true;
        break;
      case TitleResult::SwitchScale:
        game.windowScale = game.windowScale == 3 ? 2 : 3;
        break;
      case TitleResult::Closed:
        break;
    }

    TearDownMenuCycle();
    if (endProgram) return;
    if (!System::Update()) return;
  }
}

}  // namespace lanternfall
