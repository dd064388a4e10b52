// The logging calls every engine service uses. They forward to the logger service when it is
// up and do nothing before or after it, so any code may log at any time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/String.hpp"

namespace varnel {

enum class LogLevel : int { Error = 0, Fail = 1, Warning = 2, Script = 3, App = 4, Info = 5, Debug = 6 };

namespace detail {
inline std::string LogArgText(const String& s) { return s.toUtf8(); }
inline std::string LogArgText(const char16_t* s) { return String(s).toUtf8(); }
inline std::string LogArgText(std::string_view s) { return std::string(s); }
inline std::string LogArgText(const char* s) { return s; }
inline std::string LogArgText(const std::string& s) { return s; }
template <typename T>
requires std::is_arithmetic_v<T> std::string LogArgText(T v) {
  if constexpr (std::is_same_v<T, bool>)
    return v ? "true" : "false";
  else
    return std::to_string(v);
}
// Fills the "{}" placeholders in order; extra placeholders stay as they are.
String FillPlaceholders(const String& pattern, const std::vector<std::string>& args);
}  // namespace detail

namespace Log {

void Write(LogLevel level, const String& text);
void Write(LogLevel level, std::string_view utf8);
void WriteOnce(LogLevel level, const String& text, int key);
void WriteRaw(const String& text);
void WriteRaw(std::string_view utf8);
// Sees every entry written through these calls, whether or not the logger runs (tests use it).
void SetObserver(std::function<void(LogLevel, const String&)> observer);
// Line `number` of the message table (line 0 for a number past its end).
String MessageText(int number);

// log(level, message number, arguments...)
template <typename... Args>
void Message(LogLevel level, int number, const Args&... args) {
  Write(level, detail::FillPlaceholders(MessageText(number), {detail::LogArgText(args)...}));
}

// Literal text with "{}" placeholders.
template <typename... Args>
void Format(LogLevel level, std::string_view pattern, const Args&... args) {
  Write(level, detail::FillPlaceholders(String::FromUtf8(pattern), {detail::LogArgText(args)...}));
}

}  // namespace Log
}  // namespace varnel
