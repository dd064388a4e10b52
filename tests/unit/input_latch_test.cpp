// Presses that begin and end between two samples of the input service: a touchpad's tap, a key
// struck and let go at once, a double click faster than a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/SharedInput.hpp"
#include "tests/unit/game_engine.hpp"

using namespace varnel;

namespace {

enum class Device { Key, MouseButton, PadButton };

const char* nameOf(Device d) {
  switch (d) {
    case Device::Key:
      return "key";
    case Device::MouseButton:
      return "mouse button";
    case Device::PadButton:
      return "controller button";
  }
  return "?";
}

// 'D' a press, 'U' a release, as the main thread publishes them.
void publish(Device d, const std::string& events) {
  SharedInput& shared = GetSharedInput();
  for (char e : events) {
    const bool down = e == 'D';
    switch (d) {
      case Device::Key:
        shared.setKey(VK::Return, down);
        break;
      case Device::MouseButton:
        shared.setMouseButton(VK::LButton, down, 100, 100);
        break;
      case Device::PadButton:
        shared.setPadButton(Pad::A, down);
        break;
    }
  }
}

// The state the game sees for the device's key in this frame.
bool seen(Device d) {
  switch (d) {
    case Device::Key:
      return Keys::Enter.pressed();
    case Device::MouseButton:
      return Keys::MouseL.pressed();
    case Device::PadButton:
      return PadKey(Pad::A).pressed();
  }
  return false;
}

void sample() {
  SharedInput& shared = GetSharedInput();
  shared.cursorX = 100;
  shared.cursorY = 100;
  VarnelEngine::GetInput()->update();
}

}  // namespace

TEST(PressLatching, EveryPressIsSeenForAFrameAndReleasesBetweenPressesShow) {
  // The events published before each sample, and what each sample reports (1 down, 0 up).
  const struct {
    const char* what;
    std::vector<std::string> before;
    const char* reported;
  } cases[] = {
      {"held across samples", {"D", "", "U", ""}, "1100"},
      {"pressed and released between two samples", {"DU", "", ""}, "100"},
      {"released and pressed again between two samples", {"D", "UD", "", "U", ""}, "10100"},
      {"a double tap between two samples", {"DUDU", "", "", "", ""}, "10100"},
      {"a double tap while held", {"D", "UDU", "", ""}, "1010"},
      {"a tap, then a tap in the next frame", {"DU", "DU", "", "", ""}, "10100"},
      {"auto-repeat of a held key", {"D", "D", "D", "U", ""}, "11100"},
      {"a burst of taps in one long frame counts two", {"DUDUDUDU", "", "", "", "", ""}, "101000"},
  };
  for (Device d : {Device::Key, Device::MouseButton, Device::PadButton}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(nameOf(d)) + ": " + c.what);
      gametest::HeadlessEngine engine;
      sample();
      std::string reported;
      for (const std::string& events : c.before) {
        publish(d, events);
        sample();
        reported += seen(d) ? '1' : '0';
      }
      EXPECT_EQ(reported, c.reported);
    }
  }
}

TEST(PressLatching, ATapClicksWhereItWasPressed) {
  gametest::HeadlessEngine engine;
  SharedInput& shared = GetSharedInput();
  engine.frame({10, 10});
  // Pressed at (60, 50), let go, and the pointer went on to (200, 150) before the game looked.
  shared.setMouseButton(VK::LButton, true, 60, 50);
  shared.setMouseButton(VK::LButton, false, 200, 150);
  shared.cursorX = 200;
  shared.cursorY = 150;
  VarnelEngine::GetInput()->update();
  EXPECT_TRUE(Keys::MouseL.clicked());
  EXPECT_EQ(Mouse::Pos(), Point(60, 50));
  VarnelEngine::GetInput()->update();
  EXPECT_FALSE(Keys::MouseL.pressed());
  EXPECT_EQ(Mouse::Pos(), Point(200, 150));
}

TEST(PressLatching, ATapOutsideTheClientAreaIsNoClick) {
  gametest::HeadlessEngine engine;
  SharedInput& shared = GetSharedInput();
  engine.frame({10, 10});
  // Pressed outside, and the pointer inside by the time the game looks.
  shared.setMouseButton(VK::LButton, true, -20, -20);
  shared.setMouseButton(VK::LButton, false, -20, -20);
  shared.cursorX = 100;
  shared.cursorY = 100;
  VarnelEngine::GetInput()->update();
  EXPECT_FALSE(Keys::MouseL.pressed());
  VarnelEngine::GetInput()->update();
  EXPECT_FALSE(Keys::MouseL.pressed());
}

TEST(PressLatching, PressesMadeWithoutTheFocusAreDropped) {
  gametest::HeadlessEngine engine;
  SharedInput& shared = GetSharedInput();
  engine.frame({10, 10});
  shared.focused = false;
  shared.setKey(VK::Return, true);
  shared.setKey(VK::Return, false);
  shared.setPadButton(Pad::A, true);
  shared.setPadButton(Pad::A, false);
  VarnelEngine::GetInput()->update();
  shared.focused = true;
  for (int frame = 0; frame < 2; ++frame) {
    VarnelEngine::GetInput()->update();
    EXPECT_FALSE(Keys::Enter.pressed());
    EXPECT_FALSE(PadKey(Pad::A).pressed());
  }
}
