/*
 * Keeps a list of open SDL controllers and merges them into one pad in the shared input.
 * StartControllers must succeed before controller events arrive; HandleControllerEvent then
 * updates the list or a controller's stored buttons, and publish recomputes the whole merged state
 * from it. Buttons come from the stored events, while axes are read from SDL at publishing time.
 * The list has no lock, so these calls belong on one thread.
 */
#include "engine/platform/sdl/Controllers.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/SharedInput.hpp"

namespace varnel {

// SDL's button and axis numbers index the shared pad state without a translation table, so the two
// numberings must agree.
static_assert(SDL_CONTROLLER_BUTTON_A == Pad::A && SDL_CONTROLLER_BUTTON_B == Pad::B &&
              SDL_CONTROLLER_BUTTON_Y == Pad::Y && SDL_CONTROLLER_BUTTON_START == Pad::Start &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == Pad::LeftShoulder &&
              SDL_CONTROLLER_BUTTON_RIGHTSHOULDER == Pad::RightShoulder &&
              SDL_CONTROLLER_BUTTON_DPAD_UP == Pad::DPadUp && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == Pad::DPadRight &&
              SDL_CONTROLLER_BUTTON_MAX <= Pad::LeftStickUp);
static_assert(SDL_CONTROLLER_AXIS_LEFTX == Pad::LeftX && SDL_CONTROLLER_AXIS_RIGHTY == Pad::RightY &&
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT == Pad::TriggerRight && SDL_CONTROLLER_AXIS_MAX == 6);

namespace {

// An open controller and its buttons as its events left them: the events are read after SDL has
// already taken the controller's newest state, so a press and release that came together would
// read as never pressed.
struct OpenController {
  // Opened in added and closed in removed; the struct has no destructor, so dropping an entry does
  // not close the handle.
  SDL_GameController* c = nullptr;
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> down{};
};

std::vector<OpenController>& openControllers() {
  static std::vector<OpenController> controllers;
  return controllers;
}

SDL_JoystickID instanceOf(SDL_GameController* c) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)); }

const char* nameOf(SDL_GameController* c) {
  const char* name = SDL_GameControllerName(c);
  return name ? name : "(no name)";
}

// A button is down if any controller holds it, and an axis takes the value furthest from zero:
// -20000 and 12000 give -20000. With no controllers left, the buttons publish as up and the axes
// as 0, so unplugging leaves nothing held.
void publish() {
  SharedInput& shared = GetSharedInput();
  const auto& controllers = openControllers();
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const bool down = std::any_of(controllers.begin(), controllers.end(),
                                  [b](const OpenController& o) { return o.down[static_cast<std::size_t>(b)]; });
    shared.setPadButton(static_cast<uint8_t>(b), down);
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    int16_t furthest = 0;
    for (const OpenController& o : controllers) {
      const int16_t v = SDL_GameControllerGetAxis(o.c, static_cast<SDL_GameControllerAxis>(a));
      // abs works on int here, so -32768 becomes 32768 without overflowing; on a tie the
      // controller opened earlier wins.
      if (std::abs(v) > std::abs(furthest)) furthest = v;
    }
    shared.padAxes[a] = furthest;
  }
  shared.padCount = static_cast<int32_t>(controllers.size());
}

void added(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Format(LogLevel::Warning, "SDL_GameControllerOpen({}) : {}", deviceIndex, SDL_GetError());
    return;
  }
  auto& controllers = openControllers();
  const SDL_JoystickID id = instanceOf(c);
  // A controller found at start may be announced twice; opening it again only counted a reference.
  if (std::any_of(controllers.begin(), controllers.end(),
                  [id](const OpenController& o) { return instanceOf(o.c) == id; })) {
    SDL_GameControllerClose(c);
    return;
  }
  // Starts from the present button state, since a button already held while connecting may send no
  // press event.
  OpenController opened{c, {}};
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    opened.down[static_cast<std::size_t>(b)] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b));
  controllers.push_back(opened);
  Log::Format(LogLevel::Info, "Game controller connected: {}", nameOf(c));
}

void removed(SDL_JoystickID id) {
  auto& controllers = openControllers();
  const auto it = std::find_if(controllers.begin(), controllers.end(),
                               [id](const OpenController& o) { return instanceOf(o.c) == id; });
  if (it == controllers.end()) return;
  // The name is logged before closing, because SDL owns the string and it goes with the
  // controller.
  Log::Format(LogLevel::Info, "Game controller disconnected: {}", nameOf(it->c));
  SDL_GameControllerClose(it->c);
  controllers.erase(it);
}

void button(const SDL_ControllerButtonEvent& e) {
  // The number indexes the down array, so one beyond its end is dropped.
  if (e.button >= SDL_CONTROLLER_BUTTON_MAX) return;
  for (OpenController& o : openControllers())
    if (instanceOf(o.c) == e.which) o.down[e.button] = e.state == SDL_PRESSED;
}

}  // namespace

bool StartControllers() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Format(LogLevel::Warning, "SDL_Init(SDL_INIT_GAMECONTROLLER) : {}", SDL_GetError());
    return false;
  }
  return true;
}

void HandleControllerEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id, the
      // value that instanceOf compares.
      added(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      removed(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(e.cbutton);
      break;
    // Nothing to store: publish reads the axes itself.
    case SDL_CONTROLLERAXISMOTION:
      break;
    default:
      return;
  }
  publish();
}

}  // namespace varnel
