/*
 * Turns mouse, keyboard and pad state into per-frame answers, and decides whether the keys or the
 * pointer own the selection. Ownership rests on one shared number: a directional move stores the
 * keyboard's update count, and KeysSelect() compares it with the pointer's last use.
 * ChoiceCursor::update() reads the move first, since that may change the owner, and then shows
 * either the keys' choice or the hovered one. Scrolling leaves the ownership alone.
 */
#include "game/support/Actions.hpp"

#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/Input.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// The input update at which the keys last took the selection.
uint32_t g_keysTookSelection = 0;

void keysTakeSelection() {
  auto* input = VarnelEngine::GetInput();
  g_keysTookSelection = input ? input->getKeyboard().updates : 0;
}

uint32_t pointerLastUsed() {
  auto* input = VarnelEngine::GetInput();
  return input ? input->getMouse().lastUse : 0;
}

bool any(std::initializer_list<Key> keys, bool (Key::*query)() const) {
  for (const Key& k : keys)
    if ((k.*query)()) return true;
  return false;
}

bool wentDown(std::initializer_list<Key> keys) { return any(keys, &Key::clicked); }
bool held(std::initializer_list<Key> keys) { return any(keys, &Key::pressed); }

// Enter with Alt held belongs to the window (full screen), not to the game.
bool enter() { return Keys::Enter.clicked() && !Keys::Alt.pressed(); }

}  // namespace

namespace Actions {

bool Next() { return Keys::MouseL.clicked() || Choose(); }
bool Choose() { return enter() || wentDown({Keys::Space, PadKey(Pad::A)}); }
bool Back() { return wentDown({Keys::Backspace, PadKey(Pad::B)}); }
bool Log() { return wentDown({Keys::L, PadKey(Pad::Y)}); }
bool QuitToTitle() { return wentDown({Keys::Q, PadKey(Pad::Start)}); }
// Pad A also answers Choose(), and pad B answers both No() and Back(), so a scene that asks for
// both in one frame gets both from a single press.
bool Yes() { return wentDown({Keys::Z, PadKey(Pad::A)}); }
bool No() { return wentDown({Keys::X, Keys::Backspace, PadKey(Pad::B)}); }

int Move() {
  const bool previous = wentDown({Keys::Left, Keys::Up, PadKey(Pad::DPadLeft), PadKey(Pad::DPadUp),
                                  PadKey(Pad::LeftStickLeft), PadKey(Pad::LeftStickUp)});
  const bool next = wentDown({Keys::Right, Keys::Down, PadKey(Pad::DPadRight), PadKey(Pad::DPadDown),
                              PadKey(Pad::LeftStickRight), PadKey(Pad::LeftStickDown)});
  // Opposite directions in one frame cancel out, and a cancelled move leaves the selection with
  // its present owner.
  if (previous == next) return 0;
  keysTakeSelection();
  return next ? 1 : -1;
}

int MoveUpDown() {
  const bool up = wentDown({Keys::Up, PadKey(Pad::DPadUp), PadKey(Pad::LeftStickUp)});
  const bool down = wentDown({Keys::Down, PadKey(Pad::DPadDown), PadKey(Pad::LeftStickDown)});
  if (up == down) return 0;
  keysTakeSelection();
  return down ? 1 : -1;
}

int MoveLeftRight() {
  const bool left = wentDown({Keys::Left, PadKey(Pad::DPadLeft), PadKey(Pad::LeftStickLeft)});
  const bool right = wentDown({Keys::Right, PadKey(Pad::DPadRight), PadKey(Pad::LeftStickRight)});
  if (left == right) return 0;
  keysTakeSelection();
  return right ? 1 : -1;
}

int ScrollHeld() {
  const bool up = held(
      {Keys::Up, PadKey(Pad::DPadUp), PadKey(Pad::LeftStickUp), PadKey(Pad::RightStickUp), PadKey(Pad::LeftShoulder)});
  const bool down = held({Keys::Down, PadKey(Pad::DPadDown), PadKey(Pad::LeftStickDown), PadKey(Pad::RightStickDown),
                          PadKey(Pad::RightShoulder)});
  return up == down ? 0 : (down ? 1 : -1);
}

int ScrollPage() {
  const bool up = Keys::PageUp.clicked(), down = Keys::PageDown.clicked();
  return up == down ? 0 : (down ? 1 : -1);
}

// A tie goes to the pointer: keys stamped at update 12 lose to a pointer used at 12 and win over
// one last used at 11.
bool KeysSelect() { return g_keysTookSelection > pointerLastUsed(); }

void KeysSelectNow() { keysTakeSelection(); }

bool PointerOver(const Rect& r) { return !KeysSelect() && r.mouseOver(); }

}  // namespace Actions

void ChoiceCursor::preselect(int i) {
  if (shown_ >= 0 && !Actions::KeysSelect()) return;
  keysTakeSelection();
  keys_ = shown_ = i;
}

int ChoiceCursor::update(const bool* offered, std::size_t count, int hovered) {
  const int n = static_cast<int>(count);
  const auto isOffered = [&](int i) { return i >= 0 && i < n && offered[i]; };
  // The next offered choice from `from` in direction `step`; from -1 the first or the last.
  const auto stepFrom = [&](int from, int step) {
    // A start that is not offered is replaced by a place just outside the row. With choices 0 and
    // 3 offered out of 4, a step of +1 from 0 passes 1 and 2 to reach 3, and from 3 it wraps to 0.
    // The n tries end on the start itself, so a lone choice returns itself and a row with nothing
    // offered gives -1.
    int i = isOffered(from) ? from : (step > 0 ? -1 : n);
    for (int k = 0; k < n; ++k) {
      i += step;
      if (i >= n) i = 0;
      if (i < 0) i = n - 1;
      if (isOffered(i)) return i;
    }
    return -1;
  };

  const int move = Actions::Move();
  const bool choose = Actions::Choose();
  bool woken = false;
  if (move != 0) {
    // Starting from shown_ rather than keys_ lets a move carry on from the choice the pointer was
    // showing.
    keys_ = stepFrom(shown_, move);
  } else if (choose && !isOffered(shown_)) {
    // Choose with nothing selected shows where the keys start instead of picking anything.
    keys_ = stepFrom(-1, 1);
    woken = keys_ >= 0;
    if (woken) keysTakeSelection();
  }

  if (Actions::KeysSelect()) {
    // A choice that is no longer offered is dropped, not replaced, so the next move enters the row
    // from one end.
    if (!isOffered(keys_)) keys_ = -1;
    shown_ = keys_;
  } else {
    keys_ = -1;
    shown_ = isOffered(hovered) ? hovered : -1;
  }
  // The press that only woke the cursor picks nothing, while a move and a choose in the same frame
  // pick the choice just moved to.
  chosen_ = !woken && choose && shown_ >= 0;
  return shown_;
}

}  // namespace lanternfall
