/*
 * Wraps std::u16string for searching, cutting and replacing by code unit, and converts to and from
 * numbers and UTF-8. The member conversions hand over to Utf8ToUtf16 and Utf16ToUtf8, which put
 * U+FFFD in place of malformed input instead of failing. ParseInt also gives a result for any
 * text, so a caller that must tell "0" from text without a number has to look at the text itself.
 */
#include "engine/base/String.hpp"

#include <climits>

namespace varnel {

String String::FromUtf8(std::string_view utf8) { return String(Utf8ToUtf16(utf8)); }

std::string String::toUtf8() const { return Utf16ToUtf8(s_); }

String String::substr(std::size_t start, std::size_t count) const {
  // std::u16string::substr throws when start lies past the end; this test turns that case into an
  // empty result.
  if (start >= s_.size()) return String();
  return String(s_.substr(start, count));
}

long long String::indexOf(const String& needle, std::size_t from) const {
  const auto at = s_.find(needle.s_, from);
  return at == std::u16string::npos ? -1 : static_cast<long long>(at);
}

bool String::startsWith(const String& prefix) const { return s_.starts_with(prefix.s_); }

bool String::endsWith(const String& suffix) const { return s_.ends_with(suffix.s_); }

std::size_t String::count(const String& needle) const {
  if (needle.isEmpty()) return 0;
  std::size_t n = 0;
  // Stepping on by one unit, not by the needle's length, is what finds overlapping matches.
  for (auto at = s_.find(needle.s_); at != std::u16string::npos; at = s_.find(needle.s_, at + 1)) ++n;
  return n;
}

std::size_t String::count(char16_t unit) const {
  std::size_t n = 0;
  for (char16_t c : s_) n += (c == unit);
  return n;
}

String String::replaced(const String& from, const String& to) const {
  // An empty `from` matches at every position without moving pos forward, so the loop below would
  // not end.
  if (from.isEmpty()) return *this;
  std::u16string out;
  out.reserve(s_.size());
  std::size_t pos = 0;
  for (auto at = s_.find(from.s_); at != std::u16string::npos; at = s_.find(from.s_, pos)) {
    out.append(s_, pos, at - pos);
    out += to.s_;
    // The search resumes in the source behind the match, so inserted text is never searched:
    // replacing "aa" by "b" in "aaa" gives "ba".
    pos = at + from.s_.size();
  }
  out.append(s_, pos, std::u16string::npos);
  return String(std::move(out));
}

String Format(long long value) {
  const std::string digits = std::to_string(value);
  return String(std::u16string(digits.begin(), digits.end()));
}

int ParseInt(const String& text) {
  const auto& s = text.str();
  std::size_t i = 0;
  auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  while (i < s.size() && isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = (s[i++] == u'-');
  int base = 10;
  if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < s.size() && s[i] == u'0') {
    // The zero is not skipped, being an octal digit itself: "0" gives 0, "010" gives 8, and "08"
    // stops at the 8 and gives 0.
    base = 8;
  }
  auto digitOf = [base](char16_t c) -> int {
    int d = -1;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    return d < base ? d : -1;
  };
  // Accumulate in 64 bits and stop growing once past the 32-bit range: saturation only needs
  // to know that the limit was crossed.
  long long value = 0;
  for (; i < s.size(); ++i) {
    const int d = digitOf(s[i]);
    if (d < 0) break;
    // From at most 2^32, one more step stays below 2^37 even in base 16, so neither this nor the
    // negation below can overflow. Later digits are walked over without effect.
    if (value <= 0x100000000LL) value = value * base + d;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const unsigned char b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
    }
    // The length test comes first so that the loop never reads past the end; len is still 0 for a
    // byte that cannot start a sequence.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char b = static_cast<unsigned char>(utf8[i + k]);
      if ((b & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses values written in more bytes than they need, values above U+10FFFF and encoded
    // surrogates.
    if (ok &&
        ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is given up, so decoding can pick up again at the very next one. A text
      // ending in the cut-off sequence E3 81 yields two U+FFFD.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high surrogate counts only with a low one right behind it; the pair is then consumed
    // together. Any other surrogate falls to the next branch.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace varnel
