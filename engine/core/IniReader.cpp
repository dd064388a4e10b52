/*
 * Turns INI text into a sorted map from dotted key to value. load reads the file into a buffer and
 * hands it to Parse, which works line by line on views into that buffer and copies only what it
 * stores; the getters then read the map.
 */
#include "engine/core/IniReader.hpp"

#include <fstream>
#include <sstream>

namespace varnel {
namespace {

std::string_view trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// An INI file is a handful of lines; anything far larger is not ours and is ignored.
constexpr std::size_t kMaxIniBytes = 1 << 20;

}  // namespace

IniReader IniReader::Parse(std::string_view text) {
  IniReader ini;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string section;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    // A last line without a newline takes all the remaining text, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // "[]" returns to keys without a section; a header lacking its ']' leaves the previous
      // section in force.
      if (close != std::string_view::npos) section = std::string(trim(line.substr(1, close - 1)));
      continue;
    }
    // The first '=' divides the line, so "a=b=c" gives key "a" and value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const auto key = trim(line.substr(0, eq));
    auto value = trim(line.substr(eq + 1));
    // Quotes come off after trimming, so spaces inside them survive. The size test keeps a lone
    // quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (key.empty()) continue;
    const std::string dotted = section.empty() ? std::string(key) : section + "." + std::string(key);
    // A key that appears twice keeps its last value.
    ini.values_[String::FromUtf8(dotted)] = String::FromUtf8(value);
  }
  return ini;
}

bool IniReader::load(const std::string& path) {
  values_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text(kMaxIniBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of the file before the buffer is full sets the fail and eof bits but not bad,
  // so a short file is no error here; gcount tells how much arrived.
  if (in.bad()) return false;
  text.resize(static_cast<std::size_t>(in.gcount()));
  *this = Parse(text);
  return true;
}

std::optional<String> IniReader::get(const String& dottedKey) const {
  const auto it = values_.find(dottedKey);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> IniReader::getBool(const String& dottedKey) const {
  const auto v = get(dottedKey);
  if (!v) return std::nullopt;
  std::string s = v->toUtf8();
  // Parse has trimmed already, but a quoted value such as " True " still carries its inner spaces.
  s = std::string(trim(s));
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

}  // namespace varnel
