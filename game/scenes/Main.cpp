// The spine of the game: start-up, the maker's logo, then menu cycles until the player quits
// or closes the window. Each menu cycle sizes the window, builds the fonts for that size, runs
// the title and whatever the title chose.
#include "engine/core/System.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/Game.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

void RunGame() {
  if (!RunStartup()) return;
  if (!RunLogo()) return;

  GameState& game = Game();
  for (;;) {
    SetUpMenuCycle();
    bool endProgram = false;
    switch (RunTitle()) {
      case TitleResult::Quit:
        return;
      case TitleResult::Start:
        endProgram = RunDayCycle() == DayCycleResult::Failed;
        break;
      case TitleResult::Tips:
        endProgram = !RunTipsBrowser();
        break;
      case TitleResult::SwitchScale:
        // F4 switches the window between its two sizes; from fullscreen it comes back as a window.
        game.windowedScale = game.windowScale == 3 ? 2 : 3;
        Window::SetFullScreen(false);
        Window::ClearUserSize();
        break;
      case TitleResult::Relayout:
        break;
      case TitleResult::Closed:
        break;
    }
    TearDownMenuCycle();
    if (endProgram) return;
    if (!System::Update()) return;
  }
}

}  // namespace

void Main() {
  RunGame();
  // Music still being decoded is not waited for by anyone now; its threads end before the engine.
  if (auto& loading = Game().musicLoading) loading->join();
}

}  // namespace lanternfall
