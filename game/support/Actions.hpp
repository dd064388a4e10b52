// The actions the scenes ask for, whatever the device: the mouse, the keyboard or a game
// controller. Each answers for the current frame, like the key queries it is made of, so the
// same frames run the same rules whichever device moved them on.
//
//   next          left click, Enter, Space, controller A
//   choose        Enter, Space, A (a click picks what it is over by itself)
//   move          arrow keys, D-pad, left stick (previous: left/up, next: right/down)
//   back          Backspace, B (the return buttons)
//   log           L, Y (the room's LOG button)
//   quit to title Q, Start (the room's question)
//   yes / no      Z or A / X, Backspace or B (in a yes/no question)
//   scroll        up/down arrows, D-pad, left or right stick, shoulders (held); PageUp/PageDown
#pragma once

#include <cstddef>

#include "engine/base/Geometry.hpp"

namespace lanternfall {

namespace Actions {

bool Next();
bool Choose();
bool Back();
bool Log();
bool QuitToTitle();
bool Yes();
bool No();
// -1 (previous) or +1 (next) when a move went down this frame, else 0. A move hands the
// selection to the keys until the pointer is used again.
int Move();
// The two axes of a move apart, for a screen where up/down selects and left/right changes a value:
// -1 (up / left), +1 (down / right) or 0.
int MoveUpDown();
int MoveLeftRight();
// -1 (up), +1 (down) or 0: the scroll held this frame.
int ScrollHeld();
// -1 (a page up), +1 (a page down) or 0: the page key that went down this frame.
int ScrollPage();

// Whether the keys own the selection: a move was made and the pointer has neither moved nor
// clicked since. While they do, a pointer that rests somewhere selects nothing.
bool KeysSelect();
// The keys take the selection now (a choose that only shows where they start).
void KeysSelectNow();
// The pointer is over the rectangle and owns the selection.
bool PointerOver(const varnel::Rect& r);

}  // namespace Actions

// The selection among a row of choices (the title's entries, the tips, the room's things): the
// choice under the pointer while the pointer owns the selection, else the one the keys moved to.
// Moves go to the next offered choice in the row's order, round from the end to the start, and
// start from the choice shown in the previous frame. Choose with nothing shown selects the first
// offered choice.
class ChoiceCursor {
 public:
  // Call once per frame. offered[i]: choice i can be selected; hovered: the choice under the
  // pointer (-1 none), as the pointer's own rules find it. Returns the choice shown as selected.
  int update(const bool* offered, std::size_t count, int hovered);
  // The shown choice was picked with choose this frame.
  bool chosen() const { return chosen_; }
  // A row that opens with a choice marked: the keys select choice i, as if they had moved to it,
  // unless the pointer shows a choice already. The pointer takes over again when it is used.
  void preselect(int i);
  int shown() const { return shown_; }

 private:
  int keys_ = -1;
  int shown_ = -1;
  bool chosen_ = false;
};

}  // namespace lanternfall
