// The replay script: one command per line, "FRAME COMMAND [ARGS]", read whole before the run
// and turned into the input changes of each frame (a click becomes a press and, one frame
// later, a release).
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace lanternfall::replay {

struct ReplayStep {
  enum class Kind { Move, KeyDown, KeyUp, Wheel, Shot, Close, Resize, WindowShot, ButtonDown, ButtonUp, Axis };
  Kind kind = Kind::Move;
  int x = 0, y = 0;         // Move; Resize: the window's new size
  uint8_t key = 0;          // KeyDown / KeyUp: a virtual-key code (1 is the left button); Button*: a button
  int axis = 0, value = 0;  // Axis: which, and where to
  int notches = 0;          // Wheel, positive toward the user
  std::string name;         // Shot, WindowShot
  int line = 0;             // where it came from, for messages
};

// Steps by the frame they apply to, in the order they apply within that frame: the releases
// that end the previous frame's clicks and key presses come first, then the frame's own steps
// in script order.
using ReplaySchedule = std::map<uint32_t, std::vector<ReplayStep>>;

// Virtual-key code for a key name of the script (F1-F12, ESC, PRINTSCREEN, SPACE, ENTER, CTRL,
// ALT, the arrows, BACKSPACE, PAGEUP, ..., one letter or digit); 0 when the name is not known.
uint8_t KeyCodeFromName(const std::string& name);

// A controller button's number (SDL's game-controller numbering) for its script name (A, B,
// START, DPAD_RIGHT, ...); -1 when the name is not known.
int ButtonFromName(const std::string& name);
// A controller axis's number for its script name (LEFTX, ..., TRIGGERRIGHT); -1 when not known.
int AxisFromName(const std::string& name);

// Reads a whole script. On a malformed line nothing is scheduled and `error` says
// "line N: what is wrong".
bool ParseReplayScript(std::istream& in, ReplaySchedule& schedule, std::string& error);

}  // namespace lanternfall::replay
