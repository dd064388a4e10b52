// Scenes that are still to be written: each keeps the shape of a scene loop (an update before
// the loop, one per pass) so that the spine runs and the window answers Esc and the close box.
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/Game.hpp"

namespace lanternfall {

using namespace varnel;

bool RunStartup() {
  Window::SetTitle(u"Lanternfall");
  Graphics::SetBackground(BackgroundColor);
  Window::Resize(720, 576, true);
  return true;
}

bool RunLogo() { return true; }

bool SetUpMenuCycle() { return true; }

void TearDownMenuCycle() {}

TitleResult RunTitle() {
  if (!System::Update()) return TitleResult::Closed;
  while (System::Update()) {
  }
  return TitleResult::Closed;
}

DayCycleResult RunDayCycle() { return DayCycleResult::Closed; }

bool RunEnding(DayCycleResult) { return true; }

void UnlockTipsAndSave() {}

bool RunTipsBrowser() { return true; }

}  // namespace lanternfall
