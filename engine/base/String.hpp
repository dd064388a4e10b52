// Text as UTF-16 code units, the engine's one string type. Lengths and indices count code
// units; comparison is by code-unit value. Conversions to and from UTF-8 sit at the edges
// (file names, SDL, fmt) and never inside the engine's own text handling.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace varnel {

class String {
 public:
  using value_type = char16_t;
  static constexpr std::size_t npos = std::u16string::npos;

  String() = default;
  String(const char16_t* text) : s_(text ? text : u"") {}
  String(std::u16string text) : s_(std::move(text)) {}
  String(std::u16string_view text) : s_(text) {}
  String(std::size_t count, char16_t unit) : s_(count, unit) {}

  // Plain ASCII/UTF-8 literals are common in engine messages; they are decoded as UTF-8.
  static String FromUtf8(std::string_view utf8);
  std::string toUtf8() const;

  const std::u16string& str() const { return s_; }
  std::u16string& str() { return s_; }
  const char16_t* c_str() const { return s_.c_str(); }
  std::size_t length() const { return s_.size(); }
  std::size_t size() const { return s_.size(); }
  bool isEmpty() const { return s_.empty(); }
  bool empty() const { return s_.empty(); }
  void clear() { s_.clear(); }

  char16_t operator[](std::size_t i) const { return s_[i]; }
  char16_t& operator[](std::size_t i) { return s_[i]; }
  auto begin() const { return s_.begin(); }
  auto end() const { return s_.end(); }

  String& operator+=(const String& other) {
    s_ += other.s_;
    return *this;
  }
  String& operator+=(char16_t unit) {
    s_ += unit;
    return *this;
  }
  void push_back(char16_t unit) { s_.push_back(unit); }

  // Code units [start, start + count), the count clipped at the end; empty past the end.
  String substr(std::size_t start, std::size_t count = npos) const;
  // Index of the first occurrence at or after `from`, or -1.
  long long indexOf(const String& needle, std::size_t from = 0) const;
  bool startsWith(const String& prefix) const;
  bool endsWith(const String& suffix) const;
  // Positions where `needle` starts, overlapping ones included ("aaa" holds "aa" twice).
  std::size_t count(const String& needle) const;
  std::size_t count(char16_t unit) const;
  // Every non-overlapping occurrence, scanning left to right and resuming after each insert.
  String replaced(const String& from, const String& to) const;
  String& replace(const String& from, const String& to) { return *this = replaced(from, to); }

  friend bool operator==(const String& a, const String& b) = default;
  friend std::strong_ordering operator<=>(const String& a, const String& b) { return a.s_.compare(b.s_) <=> 0; }
  friend String operator+(String a, const String& b) {
    a += b;
    return a;
  }
  friend String operator+(String a, const char16_t* b) {
    a.s_ += b;
    return a;
  }
  friend String operator+(const char16_t* a, const String& b) { return String(a) + b; }

 private:
  std::u16string s_;
};

// Decimal text, '-' for negatives.
String Format(long long value);
// Leading white space, optional sign, then base from the text ("0x" hex, leading "0" octal,
// else decimal); digits until the first that is not one; no digits give 0; out-of-range values
// saturate to the 32-bit limits.
int ParseInt(const String& text);

// UTF-8 <-> UTF-16 helpers. Invalid UTF-8 becomes U+FFFD; lone surrogates become U+FFFD in UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace varnel

template <>
struct std::hash<varnel::String> {
  std::size_t operator()(const varnel::String& s) const noexcept { return std::hash<std::u16string>{}(s.str()); }
};
