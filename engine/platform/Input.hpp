// Keyboard, mouse and game controllers as the game sees them: sampled once per frame by
// System::Update, so every query answers for the frame that the last update began.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"

namespace varnel {

// What the sampler remembers of one key or button between two samples: how many of its counted
// presses it has seen, and how many it has still to report.
struct PressLatch {
  uint32_t seen = 0;
  uint8_t waiting = 0;
};

// The state to report this frame for one key or button, from whether it is down now, how many
// presses it has counted in all and what the previous frame reported. Every press counted since
// the last sample is reported as down for one frame at least, even if it has already ended; a
// release and a new press between two samples show as a frame up and then the new press. Presses
// beyond two that wait are dropped, so a long frame does not replay a burst of them. `fresh` is
// set when a counted press is reported now.
uint8_t SamplePress(PressLatch& latch, bool downNow, uint32_t presses, uint8_t previous, bool& fresh);

struct KeyState {
  std::array<uint8_t, 256> current{};
  std::array<uint8_t, 256> previous{};
  std::array<unsigned int, 256> pressStart{};
  std::array<unsigned int, 256> pressDuration{};
  bool anyKeyDown = false;
  bool anyKeyHeld = false;
  bool anyKeyUp = false;
  // The number of this input update, counted over the whole process (increasing).
  uint32_t updates = 0;
};

struct MouseState {
  Point screenPos, previousScreenPos;
  Point clientPos, previousClientPos;
  Vec2 mappedPos, previousMappedPos;
  Point mappedPoint, previousMappedPoint;
  int wheel = 0;
  int horizontalWheel = 0;
  bool insideClient = false;
  // The input update at which the pointer last moved or a mouse button last went down (the
  // service's start counts as a use).
  uint32_t lastUse = 0;
};

// Every connected game controller read as one: buttons in SDL's game-controller numbering (see
// `Pad`), followed by the two sticks read as directions; axes from -32768 to 32767 (the triggers
// from 0).
struct GamepadState {
  std::array<uint8_t, 32> current{};
  std::array<uint8_t, 32> previous{};
  std::array<int16_t, 6> axes{};
  int connected = 0;
  std::array<PressLatch, 32> latches{};
};

namespace Pad {
constexpr uint8_t A = 0, B = 1, X = 2, Y = 3, Back = 4, Guide = 5, Start = 6, LeftStick = 7, RightStick = 8;
constexpr uint8_t LeftShoulder = 9, RightShoulder = 10, DPadUp = 11, DPadDown = 12, DPadLeft = 13, DPadRight = 14;
// How many real buttons there are (SDL's count); the sticks' directions come after them.
constexpr uint8_t ButtonCount = 21;
constexpr uint8_t LeftStickUp = 24, LeftStickDown = 25, LeftStickLeft = 26, LeftStickRight = 27;
constexpr uint8_t RightStickUp = 28, RightStickDown = 29, RightStickLeft = 30, RightStickRight = 31;
// Axes, in SDL's numbering.
constexpr int LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5;
// A stick counts as pushed past half way and as let go again below a quarter.
constexpr int PushedAt = 16384, ReleasedBelow = 8192;
}  // namespace Pad

class IVarnelInput {
 public:
  virtual ~IVarnelInput() = default;
  virtual bool init() = 0;
  virtual void update() = 0;
  virtual const MouseState& getMouse() const = 0;
  virtual const KeyState& getKeyboard() const = 0;
  virtual void getPenTablet() = 0;
  virtual const GamepadState& getGamepads() const = 0;
  virtual void getXInput() = 0;
  virtual void pushTransform(const double (&m)[6]) = 0;
  virtual void popTransform() = 0;
  virtual void setTransform(const double (&m)[6]) = 0;
  virtual void refreshCursorCache() = 0;
  virtual void onWheel(int delta) = 0;
  virtual void onHorizontalWheel(int delta) = 0;
  virtual void onTouch() = 0;
  virtual void onDeviceChange() = 0;
  virtual void onChar(char16_t unit) = 0;
  virtual String getText() const = 0;
  virtual void setXInputVibration(int controller, uint16_t left, uint16_t right) = 0;
  virtual void setControllerParameter(int controller, int parameter, double value) = 0;
};

struct SharedInput;
// One frame of the controllers: what the main thread published, with the sticks' directions.
void UpdateGamepad(GamepadState& pad, const SharedInput& shared, bool focused);

// The 109 keys that count for "any key", in their order.
const std::array<uint8_t, 109>& AnyKeySet();

class CInput final : public IVarnelInput {
 public:
  bool init() override;
  void update() override;
  const MouseState& getMouse() const override { return mouse_; }
  const KeyState& getKeyboard() const override { return keys_; }
  void getPenTablet() override {}
  const GamepadState& getGamepads() const override { return pad_; }
  void getXInput() override {}
  void pushTransform(const double (&)[6]) override {}
  void popTransform() override {}
  void setTransform(const double (&)[6]) override {}
  void refreshCursorCache() override {}
  void onWheel(int delta) override;
  void onHorizontalWheel(int delta) override;
  void onTouch() override {}
  void onDeviceChange() override;
  void onChar(char16_t unit) override;
  String getText() const override { return text_; }
  void setXInputVibration(int, uint16_t, uint16_t) override {}
  void setControllerParameter(int, int, double) override {}

 private:
  KeyState keys_;
  MouseState mouse_;
  GamepadState pad_;
  String text_;
  std::array<PressLatch, 256> keyLatches_{};
  // Mouse buttons (by virtual-key code) whose press began outside the client area.
  std::array<bool, 8> pressedOutside_{};
};

// device 0: keyboard and mouse (code: a virtual-key code); device 1: the game controllers
// (code: a `Pad` button or stick direction).
struct Key {
  uint8_t device = 0;
  uint8_t controller = 0;
  uint8_t code = 0;
  constexpr Key() = default;
  constexpr Key(uint8_t device_, uint8_t controller_, uint8_t code_)
      : device(device_), controller(controller_), code(code_) {}
  bool pressed() const;
  bool clicked() const;
};

namespace Keys {
constexpr Key MouseL{0, 0, 0x01};
constexpr Key MouseR{0, 0, 0x02};
constexpr Key Q{0, 0, 0x51};
constexpr Key X{0, 0, 0x58};
constexpr Key Z{0, 0, 0x5A};
constexpr Key F4{0, 0, 0x73};
constexpr Key PrintScreen{0, 0, 0x2C};
constexpr Key Control{0, 0, 0x11};
constexpr Key Alt{0, 0, 0x12};
constexpr Key Backspace{0, 0, 0x08};
constexpr Key Enter{0, 0, 0x0D};
constexpr Key Space{0, 0, 0x20};
constexpr Key PageUp{0, 0, 0x21};
constexpr Key PageDown{0, 0, 0x22};
constexpr Key Left{0, 0, 0x25};
constexpr Key Up{0, 0, 0x26};
constexpr Key Right{0, 0, 0x27};
constexpr Key Down{0, 0, 0x28};
constexpr Key L{0, 0, 0x4C};
constexpr Key F11{0, 0, 0x7A};
constexpr Key F1{0, 0, 0x70};
constexpr Key M{0, 0, 0x4D};
constexpr Key O{0, 0, 0x4F};
}  // namespace Keys

// The controllers' buttons and stick directions as keys.
constexpr Key PadKey(uint8_t code) { return Key{1, 0, code}; }

namespace Mouse {
Point Pos();
Vec2 PosF();
int Wheel();
}  // namespace Mouse

namespace Input {
// The wait-for-a-key operation: hold updates every 50 ms until a key of the any-key set goes
// down (true, after one normal update) or the window is closed (false).
bool WaitForKey();
}  // namespace Input

}  // namespace varnel
