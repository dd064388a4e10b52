/*
 * Keeps a table of settings, each a text with an optional validator. Keys enter through
 * registerKey; after that the typed setters and the values from the file all pass through set,
 * where the validator may refuse a text or copy its parsed value to the owner's variable. The
 * functions in namespace Config forward to the engine's CConfig and give an empty text or false
 * when there is none.
 */
#include "engine/core/Config.hpp"

#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"

namespace varnel {

std::optional<bool> ParseConfigBool(const String& text) {
  std::u16string s = text.str();
  const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  while (!s.empty() && isSpace(s.back())) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && isSpace(s[b])) ++b;
  s.erase(0, b);
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  if (s == u"true") return true;
  if (s == u"false") return false;
  return std::nullopt;
}

// The returned validator keeps the raw pointer, so `store` must outlive it; null means check only.
// With the range 0 to 9, "010" is read as octal and stores 8, while "0x10" is 16 and is refused.
ConfigValidator IntRangeValidator(int lo, int hi, int* store) {
  return [lo, hi, store](const String& text) {
    // ParseInt gives 0 for text without digits; only accept text that starts like a number.
    const auto& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return false;
    const int v = ParseInt(text);
    if (v < lo || v > hi) return false;
    if (store) *store = v;
    return true;
  };
}

ConfigValidator BoolValidator(bool* store) {
  return [store](const String& text) {
    const auto b = ParseConfigBool(text);
    if (!b) return false;
    if (store) *store = *b;
    return true;
  };
}

// Only keys already registered take a value from the file, so registration has to come before this
// call. A refused value leaves the setting as it was.
void CConfig::load() {
  std::error_code ec;
  // The error_code overload reports a missing folder as false instead of throwing.
  if (std::filesystem::is_regular_file(kFileName, ec)) {
    if (!ini_.load(kFileName)) Log::Message(LogLevel::Warning, 75, kFileName);
  } else {
    ini_ = IniReader();
  }
  // Values in the file override registered settings, through their validators.
  for (const auto& [key, value] : ini_.values())
    if (entries_.contains(key) && !set(key, value)) Log::Message(LogLevel::Warning, 74, key, value);
}

// An unknown key and a setting whose text is empty look the same to the caller.
String CConfig::get(const String& key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? String() : it->second.value;
}

bool CConfig::setInt(const String& key, int value) { return set(key, Format(value)); }

bool CConfig::setDouble(const String& key, double value) { return set(key, String::FromUtf8(std::to_string(value))); }

bool CConfig::setBool(const String& key, bool value) { return set(key, value ? u"true" : u"false"); }

bool CConfig::set(const String& key, const String& text) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  // Validation comes before the assignment, so a refused text changes nothing in the table. An
  // accepted one is kept as written, untrimmed.
  if (it->second.validator && !it->second.validator(text)) return false;
  it->second.value = text;
  return true;
}

void CConfig::registerKey(const String& key, const String& defaultText, ConfigValidator validator) {
  entries_[key] = Entry{defaultText, validator};
  // Run for its side effect: it puts the default into the owner's variable. The result is not
  // looked at.
  if (validator) validator(defaultText);
}

namespace Config {
String Get(const String& key) {
  auto* c = VarnelEngine::GetConfig();
  return c ? c->get(key) : String();
}
bool Set(const String& key, const String& text) {
  auto* c = VarnelEngine::GetConfig();
  return c && c->set(key, text);
}
bool SetInt(const String& key, int value) {
  auto* c = VarnelEngine::GetConfig();
  return c && c->setInt(key, value);
}
bool SetBool(const String& key, bool value) {
  auto* c = VarnelEngine::GetConfig();
  return c && c->setBool(key, value);
}
}  // namespace Config

}  // namespace varnel
