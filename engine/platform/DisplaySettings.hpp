// The display settings a player expects to find again at the next start: fullscreen or not, and
// the scale the window was last laid out at. A small text file, rewritten whole through a
// temporary file so a crash mid-write never leaves half of one; a damaged or unknown file is
// logged and replaced by the defaults, never fatal.
#pragma once

#include <string>

#include "engine/base/String.hpp"

namespace varnel {

struct DisplaySettings {
  static constexpr int kMinScale = 2;
  static constexpr int kMaxScale = 64;

  bool fullScreen = false;
  // 0: none remembered yet (the first start picks one).
  int windowScale = 0;

  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;

  // The file's text.
  std::string format() const;
  // Reads the file's text; false (with `why`) when it is not one this program wrote.
  static bool Parse(std::string_view text, DisplaySettings& out, std::string& why);

  enum class LoadResult { Missing, Loaded, Replaced };
  // Missing: no file, defaults. Replaced: the file was damaged or unknown; it is logged, the
  // defaults are used and written over it.
  static LoadResult Load(const String& path, DisplaySettings& out);
  // Temporary file beside it, then renamed over it. False (and logged) when it could not be
  // written; the previous file then stays as it was.
  bool save(const String& path) const;
};

}  // namespace varnel
