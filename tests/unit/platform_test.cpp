// Window and input pieces that need no window: key translation, the any-key set, centring in
// the work area, the second-instance marker, the engine's sleep.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "engine/core/System.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/InstanceMarker.hpp"
#include "engine/platform/SharedInput.hpp"
#include "engine/platform/Window.hpp"
#include "engine/platform/sdl/EventPump.hpp"

using namespace varnel;

// Each row feeds one keycode and scancode pair to VirtualKeyFromSdl and compares the returned
// byte. Left Ctrl gives the side-specific 0xA2, keypad 5 gives 0x65 rather than the code of the
// digit row, and the application key gives 0, so callers can meet 0 for a real key.
TEST(VirtualKeys, SdlKeysBecomeWin32Codes) {
  const struct {
    SDL_Keycode key;
    SDL_Scancode scan;
    uint8_t vk;
  } cases[] = {
      {SDLK_q, SDL_SCANCODE_Q, 0x51},
      {SDLK_z, SDL_SCANCODE_Z, 0x5A},
      {SDLK_x, SDL_SCANCODE_X, 0x58},
      {SDLK_F4, SDL_SCANCODE_F4, 0x73},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0x2C},
      {SDLK_0, SDL_SCANCODE_0, 0x30},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0xA2},
      {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
      {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scan), c.vk) << SDL_GetKeyName(c.key);
}

TEST(AnyKeySet, Has109DistinctKeysAndNoMouseButtons) {
  const auto& keys = AnyKeySet();
  // The set drops repeats, so its size counts distinct codes. A code listed twice in AnyKeySet
  // would bring it below 109.
  const std::set<uint8_t> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), 109u);
  // The mouse buttons are 1, 2, 4, 5 and 6. Code 3 lies between them but is the cancel key, which
  // belongs to the set and is its first entry below.
  for (uint8_t button : {0x01, 0x02, 0x04, 0x05, 0x06}) EXPECT_FALSE(distinct.count(button)) << int(button);
  for (uint8_t key : {0x1B, 0x51, 0x58, 0x5A, 0x73, 0xE2, 0xB3}) EXPECT_TRUE(distinct.count(key)) << int(key);
  EXPECT_EQ(keys.front(), 0x03);
  EXPECT_EQ(keys.back(), 0xB3);
}

TEST(CentredPosition, CentresTheOuterWindowInTheWorkArea) {
  const struct {
    // As the rectangles show, 0 is a taskbar at the bottom, 1 at the left, 2 at the top and 3 at
    // the right.
    int edge;
    Rect taskbar;
    Point outer;
    Point expected;
  } cases[] = {
      // 720 x 576 client with an 8-pixel frame and a 31-pixel title bar; 40-pixel taskbar below.
      {0, {0, 1040, 1920, 40}, {736, 615}, {592, 212}},
      {2, {0, 0, 1920, 40}, {736, 615}, {592, 252}},
      {1, {0, 0, 60, 1080}, {736, 615}, {622, 232}},
      {3, {1860, 0, 60, 1080}, {736, 615}, {562, 232}},
      // Larger than the work area: clamped to the screen's corner.
      {0, {0, 1040, 1920, 40}, {2000, 1200}, {0, 0}},
  };
  // With the bar below, the work area is 1920 x 1040: x = (1920 - 736) / 2 = 592 and y = (1040 -
  // 615) / 2 = 212, rounded down. With the bar on top the same offset starts at 40, giving 252. A
  // 2000 x 1200 window would land at -40, -80 and is held at 0, 0.
  for (const auto& c : cases) {
    WindowState s;
    s.screenSize = {1920, 1080};
    s.taskbarEdge = c.edge;
    s.taskbarRect = c.taskbar;
    s.outerSize = c.outer;
    const Point p = CentredPosition(s);
    EXPECT_EQ(p, c.expected) << "edge " << c.edge << ": got " << p.x << "," << p.y;
  }
}

TEST(InstanceMarker, SecondClaimOfTheSameKeyIsRefusedUntilReleased) {
  // The process id keeps two test runs on one machine from claiming each other's key.
  const std::string key = "/tmp/lanternfall-test-" + std::to_string(::getpid());
  InstanceMarker first, second, other;
  ASSERT_TRUE(first.claim(key));
  // Both markers live in one process, so the refusal has to work between objects and not just
  // between processes.
  EXPECT_FALSE(second.claim(key));
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(other.claim(key + "-other"));
  first.release();
  EXPECT_TRUE(second.claim(key));
}

TEST(SystemSleep, NegativeDurationReturnsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  // A negative value must not turn into a huge unsigned wait. The one-second bound is loose enough
  // for a busy machine.
  System::Sleep(-5);
  System::Sleep(0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A controller plugged in, used and pulled out while the event pump runs: SDL's virtual
// controller stands in for a real one.
TEST(Controllers, PluggedInUsedAndPulledOut) {
  SharedInput& shared = GetSharedInput();
  auto pump = [] {
    for (int i = 0; i < 20; ++i) PumpWindowEvents(100);
  };
  pump();  // starts the controller subsystem
  ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
  // Real controllers may be attached to the machine, so the counts are checked against this
  // starting value, not against zero.
  const int before = shared.padCount.load();

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "virtual test controller";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The virtual setters below need an open joystick handle, so the test holds one of its own
  // beside whatever the pump opens.
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  pump();
  EXPECT_EQ(shared.padCount.load(), before + 1);

  // SDL applies virtual button and axis values at its next joystick update, so they reach the
  // shared state only after a pump.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pump();
  EXPECT_EQ(shared.padButtons[Pad::A].load(), 1);
  EXPECT_EQ(shared.padAxes[Pad::LeftX].load(), 30000);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  // The D-pad button is left pressed on purpose: pulling the controller out has to clear it
  // without a release.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  pump();
  EXPECT_EQ(shared.padButtons[Pad::A].load(), 0);
  EXPECT_EQ(shared.padButtons[Pad::DPadRight].load(), 1);
  EXPECT_EQ(shared.padAxes[Pad::LeftX].load(), 0);

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(shared.padCount.load(), before);
  EXPECT_EQ(shared.padButtons[Pad::DPadRight].load(), 0) << "nothing stays held once it is gone";
}
