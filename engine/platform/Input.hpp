// Keyboard and mouse as the game sees them: sampled once per frame by System::Update, so every
// query answers for the frame that the last update began.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"

namespace varnel {

struct KeyState {
  std::array<uint8_t, 256> current{};
  std::array<uint8_t, 256> previous{};
  std::array<unsigned int, 256> pressStart{};
  std::array<unsigned int, 256> pressDuration{};
  bool anyKeyDown = false;
  bool anyKeyHeld = false;
  bool anyKeyUp = false;
};

struct MouseState {
  Point screenPos, previousScreenPos;
  Point clientPos, previousClientPos;
  Vec2 mappedPos, previousMappedPos;
  Point mappedPoint, previousMappedPoint;
  int wheel = 0;
  int horizontalWheel = 0;
  bool insideClient = false;
};

class IVarnelInput {
 public:
  virtual ~IVarnelInput() = default;
  virtual bool init() = 0;
  virtual void update() = 0;
  virtual const MouseState& getMouse() const = 0;
  virtual const KeyState& getKeyboard() const = 0;
  virtual void getPenTablet() = 0;
  virtual void getGamepads() = 0;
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

// The 109 keys that count for "any key", in their order.
const std::array<uint8_t, 109>& AnyKeySet();

class CInput final : public IVarnelInput {
 public:
  bool init() override;
  void update() override;
  const MouseState& getMouse() const override { return mouse_; }
  const KeyState& getKeyboard() const override { return keys_; }
  void getPenTablet() override {}
  void getGamepads() override {}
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
  String text_;
  // Mouse buttons (by virtual-key code) whose press began outside the client area.
  std::array<bool, 8> pressedOutside_{};
};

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
constexpr Key F11{0, 0, 0x7A};
constexpr Key Enter{0, 0, 0x0D};
constexpr Key Alt{0, 0, 0x12};
}  // namespace Keys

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
