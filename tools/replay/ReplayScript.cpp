/*
 * Turns the text of a replay script into input steps grouped by frame. ParseReplayScript cuts a
 * line into words, checks its frame number and hands the rest to a LineParser that lives for that
 * line alone. The parsers of all lines write into the same two schedules, one for the releases
 * that a command puts off to the next frame and one for everything else, and these are joined only
 * after the last line has been accepted. The name lookups report an unknown name by their return
 * value; the parser turns that into a LineError, which ParseReplayScript catches and words as a
 * message with the line number.
 */
#include "tools/replay/ReplayScript.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <sstream>
#include <utility>

namespace lanternfall::replay {
namespace {

constexpr uint8_t kLeftButton = 0x01;
// Far enough below the uint32_t limit that the release at `frame + 1` cannot wrap, even for a
// click on the last frame.
constexpr long long kLastFrame = 1000000000;

// The whole text must be the number: "12x" stops at the 'x' and is refused, as are an empty text,
// a leading '+' and a value too large for long long. A leading '-' is accepted. `value` may
// already be changed when the result is false, so read it only after true.
bool parseInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Thrown by LineParser::fail and caught in ParseReplayScript, which puts the line number in front
// of the text.
struct LineError {
  std::string text;
};

// Both schedules are held by reference and belong to the caller, so steps added before a later
// word of the same line fails stay in them. That does no harm because ParseReplayScript drops both
// on an error.
class LineParser {
 public:
  LineParser(int line, ReplaySchedule& releases, ReplaySchedule& steps)
      : line_(line), releases_(releases), steps_(steps) {}

  // Schedules one command (without its frame) at `frame`; throws LineError when malformed.
  void command(uint32_t frame, const std::vector<std::string>& words) {
    if (words.empty()) fail("a command is missing after the frame");
    const std::string& name = words[0];
    const std::size_t argc = words.size() - 1;
    auto expectArgs = [&](std::size_t n, const char* usage) {
      if (argc != n) fail("\"" + name + "\" takes " + usage);
    };
    if (name == "move") {
      expectArgs(2, "X Y");
      add(steps_, frame, move(words[1], words[2]));
    } else if (name == "down" || name == "up") {
      expectArgs(0, "no arguments");
      add(steps_, frame, key(name == "down" ? ReplayStep::Kind::KeyDown : ReplayStep::Kind::KeyUp, kLeftButton));
    } else if (name == "click") {
      expectArgs(2, "X Y");
      // The move has to come before the press: the driver sends a mouse button with the cursor
      // position it holds at that moment. "10 click 5 6" gives Move and KeyDown at frame 10 and
      // KeyUp at frame 11.
      add(steps_, frame, move(words[1], words[2]));
      add(steps_, frame, key(ReplayStep::Kind::KeyDown, kLeftButton));
      add(releases_, frame + 1, key(ReplayStep::Kind::KeyUp, kLeftButton));
    } else if (name == "tap") {
      // Pressed and released before the game looks, as a touchpad's tap comes.
      expectArgs(2, "X Y");
      add(steps_, frame, move(words[1], words[2]));
      add(steps_, frame, key(ReplayStep::Kind::KeyDown, kLeftButton));
      // The release goes to steps_, not releases_: merged as a release it would come ahead of its
      // own press in this frame.
      add(steps_, frame, key(ReplayStep::Kind::KeyUp, kLeftButton));
    } else if (name == "keytap") {
      expectArgs(1, "a key name");
      const uint8_t code = keyCode(words[1]);
      add(steps_, frame, key(ReplayStep::Kind::KeyDown, code));
      add(steps_, frame, key(ReplayStep::Kind::KeyUp, code));
    } else if (name == "key") {
      expectArgs(1, "a key name");
      const uint8_t code = keyCode(words[1]);
      add(steps_, frame, key(ReplayStep::Kind::KeyDown, code));
      add(releases_, frame + 1, key(ReplayStep::Kind::KeyUp, code));
    } else if (name == "keydown" || name == "keyup") {
      // A key held across frames, such as Ctrl under another key.
      expectArgs(1, "a key name");
      const uint8_t code = keyCode(words[1]);
      add(steps_, frame, key(name == "keydown" ? ReplayStep::Kind::KeyDown : ReplayStep::Kind::KeyUp, code));
    } else if (name == "button") {
      expectArgs(1, "a button name");
      const uint8_t code = button(words[1]);
      add(steps_, frame, key(ReplayStep::Kind::ButtonDown, code));
      add(releases_, frame + 1, key(ReplayStep::Kind::ButtonUp, code));
    } else if (name == "buttondown" || name == "buttonup") {
      expectArgs(1, "a button name");
      add(steps_, frame,
          key(name == "buttondown" ? ReplayStep::Kind::ButtonDown : ReplayStep::Kind::ButtonUp, button(words[1])));
    } else if (name == "axis") {
      expectArgs(2, "an axis name and a value");
      ReplayStep s = step(ReplayStep::Kind::Axis);
      s.axis = AxisFromName(words[1]);
      if (s.axis < 0) fail("unknown axis \"" + words[1] + "\"");
      // The range is that of int16_t, to which the driver narrows the value when it sets the axis.
      s.value = static_cast<int>(number(words[2], -32768, 32767, "the axis value"));
      add(steps_, frame, s);
    } else if (name == "wheel") {
      expectArgs(1, "a number of notches");
      ReplayStep s = step(ReplayStep::Kind::Wheel);
      s.notches = static_cast<int>(number(words[1], -1000, 1000, "notches"));
      add(steps_, frame, s);
    } else if (name == "shot" || name == "windowshot") {
      expectArgs(1, "a name");
      const std::string& shot = words[1];
      // The parameter is unsigned char because std::isalnum is undefined for negative values,
      // which a plain char can give for non-ASCII bytes.
      const bool plain = std::all_of(shot.begin(), shot.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
      });
      // The name becomes the file name of the picture in the output folder, so path separators are
      // refused. front() is valid here because words split by the stream are never empty.
      if (!plain || shot.front() == '.') fail("a shot name is letters, digits, '-', '_' and '.'");
      ReplayStep s = step(name == "shot" ? ReplayStep::Kind::Shot : ReplayStep::Kind::WindowShot);
      s.name = shot;
      add(steps_, frame, s);
    } else if (name == "resize") {
      expectArgs(2, "W H");
      ReplayStep s = step(ReplayStep::Kind::Resize);
      s.x = static_cast<int>(number(words[1], 1, 16384, "W"));
      s.y = static_cast<int>(number(words[2], 1, 16384, "H"));
      add(steps_, frame, s);
    } else if (name == "close") {
      expectArgs(0, "no arguments");
      add(steps_, frame, step(ReplayStep::Kind::Close));
    } else if (name == "repeat") {
      if (argc < 3) fail("\"repeat\" takes COUNT EVERY COMMAND [ARGS]");
      // This keeps the recursion below to a single level, and with it the number of steps one line
      // can make.
      if (words[3] == "repeat") fail("\"repeat\" cannot repeat itself");
      const long long count = number(words[1], 1, 1000000, "COUNT");
      const long long every = number(words[2], 1, 1000000, "EVERY");
      // Worked out in long long, where the largest case, about 10^12, fits; after this check the
      // narrowing cast below loses nothing. "100 repeat 3 20 click 5 6" ends at 100 + 2 * 20 = 140
      // and clicks at frames 100, 120 and 140.
      if (frame + (count - 1) * every > kLastFrame) fail("\"repeat\" runs past frame " + std::to_string(kLastFrame));
      const std::vector<std::string> inner(words.begin() + 3, words.end());
      // Each round parses the inner command again, so a mistake in it fails in the first round.
      // All the steps carry the same script line, which is why the driver tells shots apart by
      // line and frame together.
      for (long long i = 0; i < count; ++i) command(frame + static_cast<uint32_t>(i * every), inner);
    } else {
      fail("unknown command \"" + name + "\"");
    }
  }

  // Both bounds are inclusive. Public because ParseReplayScript also uses it for the frame number.
  long long number(const std::string& text, long long low, long long high, const char* what) {
    long long v = 0;
    if (!parseInt(text, v)) fail(std::string(what) + " \"" + text + "\" is not a whole number");
    if (v < low || v > high)
      fail(std::string(what) + " " + text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    return v;
  }

  static uint8_t keyCode(const std::string& name) {
    const uint8_t code = KeyCodeFromName(name);
    if (!code) fail("unknown key \"" + name + "\"");
    return code;
  }

  // Tested for a negative result rather than for zero as in keyCode, since 0 is a valid button,
  // "A".
  static uint8_t button(const std::string& name) {
    const int code = ButtonFromName(name);
    if (code < 0) fail("unknown button \"" + name + "\"");
    return static_cast<uint8_t>(code);
  }

  [[noreturn]] static void fail(const std::string& text) { throw LineError{text}; }

 private:
  ReplayStep step(ReplayStep::Kind kind) const {
    ReplayStep s;
    s.kind = kind;
    s.line = line_;
    return s;
  }
  ReplayStep key(ReplayStep::Kind kind, uint8_t code) const {
    ReplayStep s = step(kind);
    s.key = code;
    return s;
  }
  // Negative and oversized coordinates are allowed, so a script can take the pointer out of the
  // window; the driver then marks the cursor as outside.
  ReplayStep move(const std::string& x, const std::string& y) {
    ReplayStep s = step(ReplayStep::Kind::Move);
    s.x = static_cast<int>(number(x, -100000, 100000, "X"));
    s.y = static_cast<int>(number(y, -100000, 100000, "Y"));
    return s;
  }
  static void add(ReplaySchedule& to, uint32_t frame, const ReplayStep& s) { to[frame].push_back(s); }

  int line_;
  ReplaySchedule& releases_;
  ReplaySchedule& steps_;
};

}  // namespace

// Only one-character names ignore case: "a" and "A" both give 0x41, while "esc" is unknown and
// gives 0.
uint8_t KeyCodeFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint8_t>(c);
    return 0;
  }
  if (name == "ESC") return 0x1B;
  if (name == "PRINTSCREEN") return 0x2C;
  if (name == "SPACE") return 0x20;
  if (name == "ENTER") return 0x0D;
  if (name == "CTRL") return 0x11;
  static const std::pair<const char*, uint8_t> kNamed[] = {
      {"BACKSPACE", 0x08}, {"TAB", 0x09},  {"SHIFT", 0x10}, {"ALT", 0x12}, {"PAGEUP", 0x21}, {"PAGEDOWN", 0x22},
      {"END", 0x23},       {"HOME", 0x24}, {"LEFT", 0x25},  {"UP", 0x26},  {"RIGHT", 0x27},  {"DOWN", 0x28},
  };
  for (const auto& [known, code] : kNamed)
    if (name == known) return code;
  if (name.size() >= 2 && name[0] == 'F') {
    long long n = 0;
    // F1 gives 0x70 and F12 gives 0x7B; F0 and F13 fall through to 0. A bare "F" was already taken
    // as the letter above.
    if (parseInt(name.substr(1), n) && n >= 1 && n <= 12) return static_cast<uint8_t>(0x70 + n - 1);
  }
  return 0;
}

// The position in the table is the result, so the order must stay as it is: START is 6, and a name
// inserted before it would shift it and all that follow.
int ButtonFromName(const std::string& name) {
  static const char* const kButtons[] = {"A",
                                         "B",
                                         "X",
                                         "Y",
                                         "BACK",
                                         "GUIDE",
                                         "START",
                                         "LEFTSTICK",
                                         "RIGHTSTICK",
                                         "LEFTSHOULDER",
                                         "RIGHTSHOULDER",
                                         "DPAD_UP",
                                         "DPAD_DOWN",
                                         "DPAD_LEFT",
                                         "DPAD_RIGHT"};
  for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
    if (name == kButtons[i]) return i;
  return -1;
}

int AxisFromName(const std::string& name) {
  static const char* const kAxes[] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"};
  for (int i = 0; i < static_cast<int>(std::size(kAxes)); ++i)
    if (name == kAxes[i]) return i;
  return -1;
}

// `schedule` is replaced only on success and keeps its old content on an error; `error` is written
// only on failure. A script with no commands succeeds with an empty schedule.
bool ParseReplayScript(std::istream& in, ReplaySchedule& schedule, std::string& error) {
  ReplaySchedule releases, steps;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so messages match the line numbers of an
    // editor.
    ++line;
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;
    LineParser parser(line, releases, steps);
    try {
      const long long frame = parser.number(tokens[0], 1, kLastFrame, "FRAME");
      parser.command(static_cast<uint32_t>(frame), std::vector<std::string>(tokens.begin() + 1, tokens.end()));
    } catch (const LineError& e) {
      error = "line " + std::to_string(line) + ": " + e.text;
      return false;
    }
  }
  schedule.clear();
  // Releases go in first, whatever the order of the script's lines. With clicks at frames 10 and
  // 11, frame 11 holds KeyUp, Move, KeyDown; were the release last, it would end the new press at
  // once.
  for (auto* part : {&releases, &steps})
    for (auto& [frame, list] : *part) {
      auto& to = schedule[frame];
      to.insert(to.end(), list.begin(), list.end());
    }
  return true;
}

}  // namespace lanternfall::replay
