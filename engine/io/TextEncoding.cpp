#include "engine/io/TextEncoding.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace varnel {

namespace {

constexpr int64_t kScanBlock = 65536;
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Continuation bytes a UTF-8 lead byte announces, or -1 for a byte that cannot lead.
int Utf8Continuations(uint8_t b) {
  if (b < 0x80) return 0;
  if (b < 0xC2) return -1;
  if (b < 0xE0) return 1;
  if (b < 0xF0) return 2;
  if (b < 0xF8) return 3;
  if (b < 0xFC) return 4;
  if (b < 0xFE) return 5;
  return -1;
}

bool IsUtf8(IReader& reader) {
  std::vector<uint8_t> block(static_cast<std::size_t>(kScanBlock));
  int pending = 0;  // continuation bytes still expected; sequences may cross blocks
  for (int64_t pos = 0;;) {
    const int64_t n = reader.peekAt(block.data(), pos, kScanBlock);
    if (n <= 0) return true;  // a sequence cut by the end still passes
    for (int64_t i = 0; i < n; ++i) {
      const uint8_t b = block[static_cast<std::size_t>(i)];
      if (pending > 0) {
        if ((b & 0xC0) != 0x80) return false;
        --pending;
      } else if ((pending = Utf8Continuations(b)) < 0) {
        return false;
      }
    }
    pos += n;
  }
}

}  // namespace

DetectedEncoding DetectEncoding(IReader& reader) {
  uint8_t head[3] = {};
  const int64_t n = reader.peekAt(head, 0, 3);
  if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return {CharacterEncoding::UTF8, 3};
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE) return {CharacterEncoding::UTF16LE, 2};
  if (n >= 2 && head[0] == 0xFE && head[1] == 0xFF) return {CharacterEncoding::UTF16BE, 2};
  return {IsUtf8(reader) ? CharacterEncoding::UTF8 : CharacterEncoding::Ansi, 0};
}

int ByteOrderMarkLength(IReader& reader, CharacterEncoding encoding) {
  uint8_t head[3] = {};
  const int64_t n = reader.peekAt(head, 0, 3);
  switch (encoding) {
    case CharacterEncoding::UTF8:
      return n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 3 : 0;
    case CharacterEncoding::UTF16LE:
    case CharacterEncoding::UTF16BE:
      return n >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)) ? 2 : 0;
    default:
      return 0;
  }
}

AnsiDecoder::AnsiDecoder() : cd_(iconv_open("UTF-16LE", "CP932")) {}

AnsiDecoder::~AnsiDecoder() {
  if (cd_ != kNoIconv) iconv_close(static_cast<iconv_t>(cd_));
}

std::size_t AnsiDecoder::decode(const uint8_t* bytes, std::size_t size, bool final, std::u16string& out) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t inLeft = size;
  char units[8192];
  const auto take = [&](const char* end) {
    for (const char* p = units; p + 1 < end; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)));
  };
  while (inLeft > 0) {
    if (cd_ == kNoIconv) {  // no converter at all: keep ASCII, mark the rest
      out.push_back(static_cast<uint8_t>(*in) < 0x80 ? static_cast<char16_t>(*in) : u'\uFFFD');
      ++in;
      --inLeft;
      continue;
    }
    char* o = units;
    std::size_t outLeft = sizeof units;
    const std::size_t r = iconv(static_cast<iconv_t>(cd_), &in, &inLeft, &o, &outLeft);
    take(o);
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EINVAL && !final) break;  // a character cut by the block's end: wait for more
    // An impossible byte, or a cut character at the very end.
    out.push_back(u'\uFFFD');
    ++in;
    --inLeft;
  }
  return size - inLeft;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string out;
  const iconv_t cd = iconv_open("CP932", "UTF-16LE");
  std::vector<char> units;
  units.reserve(text.size() * 2);
  for (char16_t c : text) {
    units.push_back(static_cast<char>(c & 0xFF));
    units.push_back(static_cast<char>(c >> 8));
  }
  char* in = units.data();
  std::size_t inLeft = units.size();
  char bytes[8192];
  while (inLeft > 0) {
    if (cd == kNoIconv) {
      const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      in += 2;
      inLeft -= 2;
      continue;
    }
    char* o = bytes;
    std::size_t outLeft = sizeof bytes;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(bytes, static_cast<std::size_t>(o - bytes));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // No code for this character (or a lone surrogate): '?' for its code units.
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
    const bool pair = c >= 0xD800 && c < 0xDC00 && inLeft >= 4 && (static_cast<uint8_t>(in[3]) & 0xFC) == 0xDC;
    const std::size_t skip = std::min<std::size_t>(pair ? 4 : 2, inLeft);
    out.push_back('?');
    in += skip;
    inLeft -= skip;
  }
  if (cd != kNoIconv) iconv_close(cd);
  return out;
}

}  // namespace varnel
