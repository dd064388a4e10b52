// The settings a player expects to find again at the next start: fullscreen or not and the scale
// the window was last laid out at ([Display]), and the player's volumes, mute and text speed
// ([Player]). A small text file, rewritten whole through a temporary file so a crash mid-write
// never leaves half of one. A damaged or unknown [Display] section is logged and the whole file
// replaced by the defaults; a [Player] value that is damaged or out of range is logged and only
// that value takes its default; a file written before [Player] existed loads with its defaults.
#pragma once

#include <string>
#include <vector>

#include "engine/base/String.hpp"

namespace varnel {

struct DisplaySettings {
  static constexpr int kMinScale = 2;
  static constexpr int kMaxScale = 64;

  bool fullScreen = false;
  // 0: none remembered yet (the first start picks one).
  int windowScale = 0;

  static constexpr int kVolumeStep = 10;
  // Percent, 0..100 in steps of kVolumeStep.
  int musicVolume = 100;
  int effectsVolume = 100;
  bool muted = false;
  // How fast texts are revealed: slow, normal, fast, or whole at once.
  enum class TextSpeed { Slow = 0, Normal = 1, Fast = 2, Instant = 3 };
  TextSpeed textSpeed = TextSpeed::Normal;

  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;

  // The file's text.
  std::string format() const;
  // Reads the file's text; false (with `why`) when it is not one this program wrote. [Player]
  // values that cannot be used take their defaults, each noted in `repaired` when given.
  static bool Parse(std::string_view text, DisplaySettings& out, std::string& why,
                    std::vector<std::string>* repaired = nullptr);

  enum class LoadResult { Missing, Loaded, Replaced, Repaired };
  // Missing: no file, defaults. Replaced: the file was damaged or unknown; it is logged, the
  // defaults are used and written over it. Repaired: some [Player] values were unusable; each is
  // logged, takes its default and the file is written again.
  static LoadResult Load(const String& path, DisplaySettings& out);
  // Temporary file beside it, then renamed over it. False (and logged) when it could not be
  // written; the previous file then stays as it was.
  bool save(const String& path) const;
};

}  // namespace varnel
