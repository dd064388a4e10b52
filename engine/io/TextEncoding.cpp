/*
 * Decides how a text's bytes are to be read, and converts between code page 932 and UTF-16 through
 * the system's converter. Detection peeks at the first three bytes for a mark; finding none, it
 * checks the source block by block against the UTF-8 byte pattern, and a mismatch means Ansi.
 * AnsiDecoder owns one converter handle from construction to destruction, so a copy would close it
 * twice.
 */
#include "engine/io/TextEncoding.hpp"

#include <vector>

#include "engine/platform/Os.hpp"

namespace varnel {

namespace {

constexpr int64_t kScanBlock = 65536;

// Continuation bytes a UTF-8 lead byte announces, or -1 for a byte that cannot lead.
int Utf8Continuations(uint8_t b) {
  if (b < 0x80) return 0;
  // 0x80 to 0xBF can only continue a sequence, and 0xC0 and 0xC1 could only start an overlong form
  // of an ASCII character.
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
      // E3 81 82 passes: E3 sets pending to 2, and the two bytes of the form 10xxxxxx bring it
      // back to 0.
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
  // The caller's encoding stands even when the mark has the other byte order; only the length to
  // skip is worked out here.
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

AnsiDecoder::AnsiDecoder() : cd_(os::OpenCp932Decoder()) {}

AnsiDecoder::~AnsiDecoder() { os::CloseCp932Decoder(cd_); }

std::size_t AnsiDecoder::decode(const uint8_t* bytes, std::size_t size, bool final, std::u16string& out) {
  return os::DecodeCp932(cd_, bytes, size, final, out);
}

std::string EncodeAnsi(std::u16string_view text) { return os::EncodeCp932(text); }

}  // namespace varnel
