// What the main thread's event handling publishes to the game thread: key and button states
// indexed by Win32 virtual-key codes, the game controllers' buttons and axes, focus, cursor, wheel and device-change
// counters, resize flags, the window's place and frame, and typed text. Everything is atomic except the text, which has
// its own lock. The input service samples it once per frame; the replay driver writes it on the game thread.
// Keys, mouse buttons and controller buttons also count their presses, so that a press that begins and
// ends between two samples (a touchpad's tap, a key struck quickly) is not lost: write them through
// setKey, setMouseButton and setPadButton.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace varnel {

namespace VK {
constexpr uint8_t LButton = 0x01, RButton = 0x02, MButton = 0x04, XButton1 = 0x05, XButton2 = 0x06;
constexpr uint8_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr uint8_t Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr uint8_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint8_t Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr uint8_t F1 = 0x70, F4 = 0x73, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;
constexpr uint8_t LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
}  // namespace VK

struct SharedInput {
  std::array<std::atomic<uint8_t>, 256> keys{};
  // How many times each key went down, and where the pointer was (client coordinates) at the last
  // press of each mouse button.
  std::array<std::atomic<uint32_t>, 256> keyPresses{};
  std::array<std::atomic<int32_t>, 8> pressX{}, pressY{};
  std::atomic<bool> focused{false};
  std::atomic<int32_t> cursorX{0};
  std::atomic<int32_t> cursorY{0};
  std::atomic<bool> cursorInWindow{false};
  std::atomic<int32_t> wheel{0};
  std::atomic<int32_t> horizontalWheel{0};
  std::atomic<int32_t> deviceChanges{0};
  std::atomic<bool> resized{false};
  std::atomic<bool> displayChanged{false};
  std::atomic<bool> minimized{false};
  std::atomic<bool> maximized{false};
  // The client area's top-left corner on the screen and the frame the desktop drew around it
  // (zero until the window is mapped).
  std::atomic<int32_t> clientOriginX{0};
  std::atomic<int32_t> clientOriginY{0};
  std::atomic<int32_t> frameLeft{0};
  std::atomic<int32_t> frameTop{0};
  std::atomic<int32_t> frameBottom{0};
  // The window's size in points and its drawable's in pixels.
  std::atomic<int32_t> windowW{0}, windowH{0};
  std::atomic<int32_t> drawableW{0}, drawableH{0};
  // Input comes from a script (the replay driver): the event handling then leaves keys, buttons,
  // controllers, cursor, wheel, focus and text alone and only raises exit events.
  std::atomic<bool> injected{false};
  // Every connected game controller as one: a button is down when it is down on any of them; an
  // axis reads the controller that pushes it furthest.
  std::array<std::atomic<uint8_t>, 32> padButtons{};
  std::array<std::atomic<uint32_t>, 32> padPresses{};
  std::array<std::atomic<int16_t>, 6> padAxes{};
  std::atomic<int32_t> padCount{0};

  // A key goes down or up; going down from up counts a press (a key's auto-repeat does not). The
  // count changes before the state, and the sampler reads them the other way round, so a key it
  // finds down has its press counted.
  void setKey(uint8_t vk, bool down) {
    if (down && !keys[vk].load()) keyPresses[vk].fetch_add(1);
    keys[vk] = down ? 1 : 0;
  }
  // A mouse button (by virtual-key code) goes down or up with the pointer at (x, y) in the client area.
  void setMouseButton(uint8_t vk, bool down, int32_t x, int32_t y) {
    if (down && vk < pressX.size()) {
      // The place first: whoever sees the new count finds the press's place.
      pressX[vk] = x;
      pressY[vk] = y;
    }
    setKey(vk, down);
  }
  void setPadButton(uint8_t button, bool down) {
    if (down && !padButtons[button].load()) padPresses[button].fetch_add(1);
    padButtons[button] = down ? 1 : 0;
  }

  std::mutex textMutex;
  std::u16string typedText;
};

SharedInput& GetSharedInput();

}  // namespace varnel
