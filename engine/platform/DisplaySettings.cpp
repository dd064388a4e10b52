/*
 * Keeps the player's display and sound settings in a small text file and brings them back at the
 * next start. Load checks the file's kind and size, then gives its text to Parse, which is strict
 * about [Display] and lenient about [Player]: a bad line in the first fails the whole text, one in
 * the second becomes a note. Depending on the outcome, Load leaves the file alone or calls save,
 * which writes the text from format. Parse must accept whatever format produces, so a new key has
 * to be added to both.
 */
#include "engine/platform/DisplaySettings.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {
namespace {

constexpr std::string_view kSection = "[Display]";
constexpr std::string_view kPlayerSection = "[Player]";
// Indexed by the number of a TextSpeed, in format and in parsePlayerLine, so the order must be
// that of the enum.
constexpr std::string_view kTextSpeeds[] = {"slow", "normal", "fast", "instant"};
// Anything larger is not a settings file of ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;

// Dropping a CR at the back lets files with CR LF line ends parse, since Parse splits at LF.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// from_chars stops at the first character that does not fit, so the end is compared too: "12x" is
// refused, as are an empty text, a leading plus sign and a number too large for int.
bool parseWhole(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string DisplaySettings::format() const {
  std::ostringstream out;
  // [Display] has to come first, as Parse refuses a file that starts with anything but blank
  // lines, comments or that header. Flags are written as 1 and 0, the two values it takes for
  // them.
  out << kSection << "\nFullScreen=" << (fullScreen ? 1 : 0) << "\nWindowScale=" << windowScale << "\n";
  out << kPlayerSection << "\nMusicVolume=" << musicVolume << "\nEffectsVolume=" << effectsVolume
      << "\nMute=" << (muted ? 1 : 0) << "\nTextSpeed=" << kTextSpeeds[static_cast<int>(textSpeed)] << "\n";
  return out.str();
}

namespace {

// One line of [Player]: the value stored when it can be used, else a note of why not.
void parsePlayerLine(std::string_view key, std::string_view value, DisplaySettings& s, std::string& problem) {
  const auto volume = [&](int& field) {
    int v = 0;
    // 70 is stored; 75 leaves a remainder of 5 and is refused, as is 110 for its range.
    if (!parseWhole(value, v) || v < 0 || v > 100 || v % DisplaySettings::kVolumeStep != 0)
      problem = "should be 0 to 100 in steps of 10";
    else
      field = v;
  };
  if (key == "MusicVolume") {
    volume(s.musicVolume);
  } else if (key == "EffectsVolume") {
    volume(s.effectsVolume);
  } else if (key == "Mute") {
    int v = 0;
    if (!parseWhole(value, v) || (v != 0 && v != 1))
      problem = "should be 0 or 1";
    else
      s.muted = v == 1;
  } else if (key == "TextSpeed") {
    // Set in advance and cleared by a match, so a word that matches no entry leaves the note
    // standing. The comparison is case-sensitive.
    problem = "should be slow, normal, fast or instant";
    for (int i = 0; i < 4; ++i) {
      if (value == kTextSpeeds[i]) {
        s.textSpeed = static_cast<DisplaySettings::TextSpeed>(i);
        problem.clear();
      }
    }
  } else {
    problem = "unknown";
  }
}

}  // namespace

bool DisplaySettings::Parse(std::string_view text, DisplaySettings& out, std::string& why,
                            std::vector<std::string>* repaired) {
  // Filled apart from out, which is assigned after the last check; a failed parse leaves the
  // caller's settings as they were.
  DisplaySettings s;
  bool sawSection = false, sawFullScreen = false, sawScale = false, inPlayer = false;
  std::vector<std::string> notes;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    // Without an LF the rest of the text is the last line, and emptying text ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (!sawSection) {
      if (line != kSection) {
        why = at + "no [Display] section first";
        return false;
      }
      sawSection = true;
      continue;
    }
    // Once inside [Player] the section does not end. A second [Player] header, or a later
    // [Display], falls through and is noted as not being a key=value line.
    if (line == kPlayerSection && !inPlayer) {
      inPlayer = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (inPlayer) {
      std::string problem;
      if (eq == std::string_view::npos)
        problem = "not a key=value line";
      else
        parsePlayerLine(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), s, problem);
      if (!problem.empty()) notes.push_back(at + std::string(line) + ": " + problem);
      continue;
    }
    if (eq == std::string_view::npos) {
      why = at + "not a key=value line";
      return false;
    }
    const std::string_view key = trim(line.substr(0, eq));
    int value = 0;
    if (!parseWhole(trim(line.substr(eq + 1)), value)) {
      why = at + "the value of " + std::string(key) + " is not a whole number";
      return false;
    }
    // The saw flags make a repeated key fail here just like an unknown one.
    if (key == "FullScreen" && !sawFullScreen && (value == 0 || value == 1)) {
      s.fullScreen = value == 1;
      sawFullScreen = true;
    } else if (key == "WindowScale" && !sawScale && (value == 0 || (value >= kMinScale && value <= kMaxScale))) {
      s.windowScale = value;
      sawScale = true;
    } else {
      why = at + "unknown, repeated or out of range: " + std::string(line);
      return false;
    }
  }
  if (!sawFullScreen || !sawScale) {
    why = "FullScreen and WindowScale are both needed";
    return false;
  }
  out = s;
  if (repaired) *repaired = std::move(notes);
  return true;
}

DisplaySettings::LoadResult DisplaySettings::Load(const String& path, DisplaySettings& out) {
  // Set before any check, so a missing file leaves defaults in out and not the caller's old
  // values.
  out = DisplaySettings{};
  const std::filesystem::path native = NativePath(path);
  std::error_code ec;
  if (!std::filesystem::exists(native, ec)) return LoadResult::Missing;
  std::string why;
  std::vector<std::string> repaired;
  bool good = false;
  if (!std::filesystem::is_regular_file(native, ec)) {
    why = "not a file";
  } else if (std::filesystem::file_size(native, ec) > kMaxFileBytes || ec) {
    why = ec ? "cannot be read" : "too large";
  } else if (std::ifstream in(native, std::ios::binary); !in) {
    why = "cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    good = Parse(text.str(), out, why, &repaired);
  }
  if (good && repaired.empty()) return LoadResult::Loaded;
  if (good) {
    for (const std::string& note : repaired)
      Log::Format(LogLevel::Warning, "Settings: {} {}; the default replaces it", path, note);
    // Writes the accepted values together with the defaults for the refused ones, so the next Load
    // finds nothing to repair.
    out.save(path);
    return LoadResult::Repaired;
  }
  out = DisplaySettings{};
  Log::Format(LogLevel::Warning, "Display settings: {} is damaged or unknown ({}); the defaults replace it", path, why);
  // A folder in the file's place is left alone; a file is overwritten.
  if (std::filesystem::is_regular_file(native, ec) || !std::filesystem::exists(native, ec)) out.save(path);
  return LoadResult::Replaced;
}

bool DisplaySettings::save(const String& path) const {
  const std::filesystem::path native = NativePath(path);
  // Sits in the same folder as the target, so the rename stays within one file system.
  const std::filesystem::path temporary = native.string() + ".tmp";
  CreateParentFolder(path);
  std::error_code ec;
  {
    // The inner block closes the stream before the rename; Windows would refuse to rename a file
    // still open here.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = format();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // Tested after the flush, because a full disk may show up only when the buffered bytes are
    // really written.
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      Log::Format(LogLevel::Fail, "Display settings: {} could not be written", path);
      return false;
    }
  }
  std::filesystem::rename(temporary, native, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    Log::Format(LogLevel::Fail, "Display settings: {} could not be written", path);
    return false;
  }
  // Reached only after the rename has succeeded, when the new text is in place under its final
  // name.
  os::Persist();
  return true;
}

}  // namespace varnel
