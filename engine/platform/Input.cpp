#include "engine/platform/Input.hpp"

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

bool CInput::init() {
  SharedInput& shared = GetSharedInput();
  mouse_.clientPos = mouse_.previousClientPos = {shared.cursorX.load(), shared.cursorY.load()};
  mouse_.mappedPos = mouse_.previousMappedPos = Vec2(mouse_.clientPos);
  mouse_.mappedPoint = mouse_.previousMappedPoint = mouse_.clientPos;
  // No touch screen is looked for on this platform.
  Log::Message(LogLevel::Info, 118);
  return true;
}

void CInput::update() {
  SharedInput& shared = GetSharedInput();
  shared.deviceChanges.exchange(0);

  keys_.previous = keys_.current;
  keys_.current.fill(0);
  if (shared.focused.load()) {
    for (std::size_t k = 0; k < 256; ++k) keys_.current[k] = shared.keys[k].load() ? 1 : 0;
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
  mouse_.clientPos = {shared.cursorX.load(), shared.cursorY.load()};
  mouse_.screenPos = mouse_.clientPos + Point{shared.clientOriginX.load(), shared.clientOriginY.load()};
  // The window shows the frame scaled and centred (Presenter.hpp); the game's client area is the
  // frame, and the bars around it are outside it.
  MappedPointer mapped{Vec2(mouse_.clientPos), false};
  if (auto* w = VarnelEngine::GetWindow()) {
    const WindowSizes window = w->getSizes();
    mapped = MapPointerToFrame(Vec2(mouse_.clientPos), window.windowSize, window.drawableSize, window.clientSize);
  }
  mouse_.mappedPos = mapped.pos;
  mouse_.mappedPoint = {static_cast<int32_t>(std::floor(mapped.pos.x)), static_cast<int32_t>(std::floor(mapped.pos.y))};
  mouse_.insideClient = mapped.inside;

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
const KeyState* keyboard() {
  auto* input = VarnelEngine::GetInput();
  return input ? &input->getKeyboard() : nullptr;
}
}  // namespace

bool Key::pressed() const {
  const KeyState* k = keyboard();
  return device == 0 && k && k->current[code];
}

bool Key::clicked() const {
  const KeyState* k = keyboard();
  return device == 0 && k && k->current[code] && !k->previous[code];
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
