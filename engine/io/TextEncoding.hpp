// Character encodings of text files and the detection shared by `TextReader` and `TextWriter`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/Reader.hpp"

namespace varnel {

// Ansi is the multibyte code page of the game's text (code page 932, Shift-JIS), decoded and
// encoded by the system's conversion (iconv on Linux, the code page tables on Windows) whatever
// the process locale is.
enum class CharacterEncoding : int { Detect = -1, Ansi = 0, UTF8 = 1, UTF16LE = 2, UTF16BE = 3 };

struct DetectedEncoding {
  CharacterEncoding encoding = CharacterEncoding::UTF8;
  int bomLength = 0;  // bytes of the byte-order mark at the start (0, 2 or 3)
};

// A byte-order mark decides; without one the whole source is scanned (with peekAt, so the
// position is untouched) and counts as UTF-8 unless a byte sequence is impossible in UTF-8.
// An empty source is UTF-8 without a mark.
DetectedEncoding DetectEncoding(IReader& reader);

// The mark length when the encoding is given: 3 for UTF-8 starting EF BB BF, 2 for UTF-16 of
// either order starting FF FE or FE FF, else 0.
int ByteOrderMarkLength(IReader& reader, CharacterEncoding encoding);

// Code page 932 to UTF-16, fed block by block (a character may straddle two blocks). Bytes that
// are not code page 932 become U+FFFD, one per byte.
class AnsiDecoder {
 public:
  AnsiDecoder();
  ~AnsiDecoder();
  AnsiDecoder(const AnsiDecoder&) = delete;
  AnsiDecoder& operator=(const AnsiDecoder&) = delete;

  // Appends the characters of bytes[0, size) to out and returns the bytes used; the rest (the
  // start of a character cut by the block's end) is to be passed again with the next block.
  // With final set everything is used.
  std::size_t decode(const uint8_t* bytes, std::size_t size, bool final, std::u16string& out);

 private:
  void* cd_;  // the system converter's state (engine/platform/Os.hpp)
};

// UTF-16 to code page 932; characters it has no code for become '?'.
std::string EncodeAnsi(std::u16string_view text);

}  // namespace varnel
