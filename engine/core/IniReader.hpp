// A small INI reader: [section] headers, key = value lines, ';' or '#' comments. Keys are
// looked up as "Section.key". Anything it cannot make sense of is skipped, never fatal.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/String.hpp"

namespace varnel {

class IniReader {
 public:
  IniReader() = default;
  // Parses UTF-8 text (a leading byte-order mark is skipped).
  static IniReader Parse(std::string_view text);
  // Reads and parses a file; returns false (and an empty reader) when it cannot be read.
  bool load(const std::string& path);

  std::optional<String> get(const String& dottedKey) const;
  // Trimmed, lower-cased A-Z, "true" or "false"; anything else is not set.
  std::optional<bool> getBool(const String& dottedKey) const;
  const std::map<String, String>& values() const { return values_; }

 private:
  std::map<String, String> values_;
};

}  // namespace varnel
