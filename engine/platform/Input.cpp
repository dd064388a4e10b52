#include "engine/platform/Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Presenter.hpp"
#include "engine/platform/SharedInput.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

SharedInput& GetSharedInput() {
  static SharedInput shared;
  return shared;
}

const std::array<uint8_t, 109>& AnyKeySet() {
  static const std::array<uint8_t, 109> keys = [] {
    std::array<uint8_t, 109> k{};
    std::size_t n = 0;
    auto add = [&](int v) { k[n++] = static_cast<uint8_t>(v); };
    auto range = [&](int a, int b) {
      for (int v = a; v <= b; ++v) add(v);
    };
    for (int v : {0x03, 0x08, 0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x1B, 0x20}) add(v);
    range(0x21, 0x28);
    for (int v : {0x2A, 0x2D, 0x2E}) add(v);
    range(0xA0, 0xA5);
    range(0x30, 0x39);
    range(0x41, 0x5A);
    range(0x60, 0x6F);
    add(0x90);
    range(0x70, 0x7B);
    range(0xBA, 0xC0);
    range(0xDB, 0xDE);
    add(0xE2);
    range(0xB0, 0xB3);
    return k;
  }();
  return keys;
}

namespace {
// Input updates are numbered across the whole process, so that a number taken from one input
// service never reads as later than the start of the next one.
std::atomic<uint32_t> g_inputUpdates{0};
}  // namespace

bool CInput::init() {
  SharedInput& shared = GetSharedInput();
  // At start the pointer owns whatever it points at.
  keys_.updates = ++g_inputUpdates;
  mouse_.lastUse = keys_.updates;
  mouse_.clientPos = mouse_.previousClientPos = {shared.cursorX.load(), shared.cursorY.load()};
  mouse_.mappedPos = mouse_.previousMappedPos = Vec2(mouse_.clientPos);
  mouse_.mappedPoint = mouse_.previousMappedPoint = mouse_.clientPos;
  // Presses made before this service started are not this service's.
  for (std::size_t k = 0; k < keyLatches_.size(); ++k) keyLatches_[k] = {shared.keyPresses[k].load(), 0};
  for (std::size_t b = 0; b < pad_.latches.size(); ++b) pad_.latches[b] = {shared.padPresses[b].load(), 0};
  // No touch screen is looked for on this platform.
  Log::Message(LogLevel::Info, 118);
  return true;
}

uint8_t SamplePress(PressLatch& latch, bool downNow, uint32_t presses, uint8_t previous, bool& fresh) {
  constexpr uint32_t kMostWaiting = 2;
  const uint32_t added = presses - latch.seen;
  latch.seen = presses;
  latch.waiting = static_cast<uint8_t>(std::min<uint32_t>(kMostWaiting, latch.waiting + std::min(added, kMostWaiting)));
  fresh = false;
  if (previous) {
    // Down last frame and pressed again since: it was let go in between, which shows first.
    if (latch.waiting) return 0;
    return downNow ? 1 : 0;
  }
  if (latch.waiting) {
    --latch.waiting;
    fresh = true;
    return 1;
  }
  return downNow ? 1 : 0;
}

namespace {

// A stick's direction stays pushed until the stick comes back below the release level, so that a
// stick held near the threshold does not flicker.
uint8_t stickDirection(int value, int sign, uint8_t wasPushed) {
  const int along = value * sign;
  return along >= Pad::PushedAt || (wasPushed && along >= Pad::ReleasedBelow) ? 1 : 0;
}

}  // namespace

void UpdateGamepad(GamepadState& pad, const SharedInput& shared, bool focused) {
  pad.previous = pad.current;
  pad.current.fill(0);
  pad.axes.fill(0);
  pad.connected = shared.padCount.load();
  if (!focused) {
    // Presses made while another window has the focus are not ours.
    for (std::size_t b = 0; b < Pad::ButtonCount; ++b) pad.latches[b] = {shared.padPresses[b].load(), 0};
    return;
  }
  for (std::size_t b = 0; b < Pad::ButtonCount; ++b) {
    const bool down = shared.padButtons[b].load() != 0;
    bool fresh = false;
    pad.current[b] = SamplePress(pad.latches[b], down, shared.padPresses[b].load(), pad.previous[b], fresh);
  }
  for (std::size_t a = 0; a < pad.axes.size(); ++a) pad.axes[a] = shared.padAxes[a].load();
  const struct {
    int axis, sign;
    uint8_t code;
  } directions[] = {
      {Pad::LeftY, -1, Pad::LeftStickUp},     {Pad::LeftY, 1, Pad::LeftStickDown},
      {Pad::LeftX, -1, Pad::LeftStickLeft},   {Pad::LeftX, 1, Pad::LeftStickRight},
      {Pad::RightY, -1, Pad::RightStickUp},   {Pad::RightY, 1, Pad::RightStickDown},
      {Pad::RightX, -1, Pad::RightStickLeft}, {Pad::RightX, 1, Pad::RightStickRight},
  };
  for (const auto& d : directions) pad.current[d.code] = stickDirection(pad.axes[d.axis], d.sign, pad.previous[d.code]);
}

void CInput::update() {
  SharedInput& shared = GetSharedInput();
  shared.deviceChanges.exchange(0);
  keys_.updates = ++g_inputUpdates;

  keys_.previous = keys_.current;
  keys_.current.fill(0);
  // The mouse button whose press this frame reports first, if it was counted since the last sample:
  // the click is where that press was.
  uint8_t pressedButton = 0;
  if (shared.focused.load()) {
    for (std::size_t k = 0; k < 256; ++k) {
      // The state before the count (see SharedInput::setKey).
      const bool down = shared.keys[k].load() != 0;
      bool fresh = false;
      keys_.current[k] = SamplePress(keyLatches_[k], down, shared.keyPresses[k].load(), keys_.previous[k], fresh);
      if (fresh && !pressedButton && k <= VK::XButton2 && k != 3) pressedButton = static_cast<uint8_t>(k);
    }
  } else {
    // Presses made while another window has the focus are not ours.
    for (std::size_t k = 0; k < 256; ++k) keyLatches_[k] = {shared.keyPresses[k].load(), 0};
  }
  const unsigned int now = TimeGetTime();
  for (std::size_t k = 0; k < 256; ++k) {
    if (keys_.current[k] && !keys_.previous[k]) keys_.pressStart[k] = now;
    keys_.pressDuration[k] = keys_.current[k] ? now - keys_.pressStart[k] : 0;
  }

  {
    std::lock_guard lock(shared.textMutex);
    text_ = String(std::move(shared.typedText));
    shared.typedText.clear();
  }

  mouse_.wheel = shared.wheel.exchange(0);
  mouse_.horizontalWheel = shared.horizontalWheel.exchange(0);
  mouse_.previousScreenPos = mouse_.screenPos;
  mouse_.previousClientPos = mouse_.clientPos;
  mouse_.previousMappedPos = mouse_.mappedPos;
  mouse_.previousMappedPoint = mouse_.mappedPoint;
  mouse_.clientPos = pressedButton ? Point{shared.pressX[pressedButton].load(), shared.pressY[pressedButton].load()}
                                   : Point{shared.cursorX.load(), shared.cursorY.load()};
  mouse_.screenPos = mouse_.clientPos + Point{shared.clientOriginX.load(), shared.clientOriginY.load()};
  // The window shows the frame scaled and centred (Presenter.hpp); the game's client area is the
  // frame, and the bars around it are outside it.
  MappedPointer mapped{Vec2(mouse_.clientPos), false};
  if (auto* w = VarnelEngine::GetWindow()) {
    const WindowSizes window = w->getSizes();
    mapped = MapPointerToFrame(Vec2(mouse_.clientPos), window.windowSize, window.drawableSize, window.clientSize,
                               w->getBaseSize());
  }
  mouse_.mappedPos = mapped.pos;
  mouse_.mappedPoint = {static_cast<int32_t>(std::floor(mapped.pos.x)), static_cast<int32_t>(std::floor(mapped.pos.y))};
  mouse_.insideClient = mapped.inside;
  if (mouse_.clientPos != mouse_.previousClientPos) mouse_.lastUse = keys_.updates;

  // A press that starts outside the client area is never a click, not even when the pointer is
  // then dragged inside with the button held: the button reads as up until it is released. A
  // button already held when the pointer leaves keeps its state.
  for (uint8_t b : {VK::LButton, VK::RButton, VK::MButton, VK::XButton1, VK::XButton2}) {
    if (!keys_.current[b]) {
      pressedOutside_[b] = false;
    } else if (pressedOutside_[b] || (!mouse_.insideClient && !keys_.previous[b])) {
      pressedOutside_[b] = true;
      keys_.current[b] = 0;
    }
  }

  for (uint8_t b : {VK::LButton, VK::RButton, VK::MButton, VK::XButton1, VK::XButton2})
    if (keys_.current[b] && !keys_.previous[b]) mouse_.lastUse = keys_.updates;

  UpdateGamepad(pad_, shared, shared.focused.load());

  keys_.anyKeyDown = keys_.anyKeyHeld = keys_.anyKeyUp = false;
  for (uint8_t k : AnyKeySet()) {
    if (keys_.current[k]) keys_.anyKeyHeld = true;
    if (keys_.current[k] && !keys_.previous[k]) keys_.anyKeyDown = true;
    if (!keys_.current[k] && keys_.previous[k]) keys_.anyKeyUp = true;
  }
}

void CInput::onWheel(int delta) { GetSharedInput().wheel.fetch_add(delta); }
void CInput::onHorizontalWheel(int delta) { GetSharedInput().horizontalWheel.fetch_add(delta); }
void CInput::onDeviceChange() { GetSharedInput().deviceChanges.fetch_add(1); }
void CInput::onChar(char16_t unit) {
  SharedInput& shared = GetSharedInput();
  std::lock_guard lock(shared.textMutex);
  shared.typedText.push_back(unit);
}

namespace {
// This frame's and the previous frame's state of a key: (current, previous), or nulls.
std::pair<const uint8_t*, const uint8_t*> keyStates(const Key& key) {
  auto* input = VarnelEngine::GetInput();
  if (!input) return {nullptr, nullptr};
  if (key.device == 0) {
    const KeyState& k = input->getKeyboard();
    return {&k.current[key.code], &k.previous[key.code]};
  }
  const GamepadState& pad = input->getGamepads();
  if (key.device == 1 && key.code < pad.current.size()) return {&pad.current[key.code], &pad.previous[key.code]};
  return {nullptr, nullptr};
}
}  // namespace

bool Key::pressed() const {
  const auto [current, previous] = keyStates(*this);
  return current && *current;
}

bool Key::clicked() const {
  const auto [current, previous] = keyStates(*this);
  return current && *current && !*previous;
}

namespace Mouse {
Point Pos() {
  auto* input = VarnelEngine::GetInput();
  return input ? input->getMouse().mappedPoint : Point{};
}
Vec2 PosF() {
  auto* input = VarnelEngine::GetInput();
  return input ? input->getMouse().mappedPos : Vec2{};
}
int Wheel() {
  auto* input = VarnelEngine::GetInput();
  return input ? input->getMouse().wheel : 0;
}
}  // namespace Mouse

bool Rect::mouseOver() const { return toRectF().contains(Mouse::PosF()); }
bool Rect::leftClicked() const { return Keys::MouseL.clicked() && mouseOver(); }
bool Rect::leftPressed() const { return Keys::MouseL.pressed() && mouseOver(); }

namespace Input {
bool WaitForKey() {
  if (!System::HoldUpdate()) return false;
  for (;;) {
    System::Sleep(50);
    auto* input = VarnelEngine::GetInput();
    if (input && input->getKeyboard().anyKeyDown) return System::Update();
    if (!System::HoldUpdate()) return false;
  }
}
}  // namespace Input

}  // namespace varnel
