/*
 * Turns the bytes of an IReader into UTF-16 code units, one at a time, and builds lines and whole
 * texts from them. Both open overloads end in start, which settles the encoding and the mark
 * length before anything is decoded. From there fill reads blocks into buffer_, nextByte hands
 * them out to the UTF-8 and UTF-16 decoders, and readChar picks the decoder. Ansi takes another
 * path: whole blocks go through the system converter into decoded_, so pos_ runs ahead of the
 * characters handed out.
 */
#include "engine/io/TextReader.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/BinaryReader.hpp"

namespace varnel {

namespace {
const char16_t* const kArchivedName = u"(Archived File)";
}

TextReader::TextReader() = default;
TextReader::~TextReader() = default;
TextReader::TextReader(TextReader&&) noexcept = default;
TextReader& TextReader::operator=(TextReader&&) noexcept = default;

TextReader::TextReader(const String& path, CharacterEncoding encoding) { open(path, encoding); }

TextReader::TextReader(ReaderPtr reader, CharacterEncoding encoding) { open(std::move(reader), encoding); }

bool TextReader::open(const String& path, CharacterEncoding encoding) {
  close();
  name_ = path;
  auto file = std::make_shared<BinaryReader>(path);
  if (!file->isOpen()) {
    Log::Message(LogLevel::Fail, 23, path);
    return false;
  }
  reader_ = std::move(file);
  return start(encoding);
}

bool TextReader::open(ReaderPtr reader, CharacterEncoding encoding) {
  close();
  name_ = kArchivedName;
  if (!reader || !reader->isOpen()) {
    Log::Message(LogLevel::Fail, 23, name_);
    return false;
  }
  reader_ = std::move(reader);
  return start(encoding);
}

// Needs reader_ set and the state cleared by close; opened_ is set last, once the encoding, size
// and position are in place.
bool TextReader::start(CharacterEncoding encoding) {
  if (encoding == CharacterEncoding::Detect) {
    const DetectedEncoding d = DetectEncoding(*reader_);
    encoding_ = d.encoding;
    bomLength_ = d.bomLength;
  } else {
    encoding_ = encoding;
    bomLength_ = ByteOrderMarkLength(*reader_, encoding);
  }
  // Made anew for each opening, because the converter keeps state; readCharAnsi uses it without a
  // null check.
  if (encoding_ == CharacterEncoding::Ansi) ansi_ = std::make_unique<AnsiDecoder>();
  size_ = reader_->size();
  reader_->skip(bomLength_);
  rewind(std::min<int64_t>(bomLength_, size_));
  opened_ = true;
  return true;
}

void TextReader::close() {
  reader_.reset();
  ansi_.reset();
  buffer_.clear();
  index_ = 0;
  decoded_.clear();
  decodedIndex_ = 0;
  pending_.clear();
  size_ = pos_ = 0;
  bomLength_ = 0;
  encoding_ = CharacterEncoding::UTF8;
  opened_ = false;
}

void TextReader::rewind(int64_t pos) {
  pos_ = pos;
  buffer_.clear();
  index_ = 0;
  decoded_.clear();
  decodedIndex_ = 0;
  pending_.clear();
}

// Called when buffer_ is used up, so pos_ is then the source offset of the next block. A source of
// 20000 bytes without a mark comes in as 16384 and then 3616.
bool TextReader::fill() {
  buffer_.resize(ReadAhead);
  index_ = 0;
  const int64_t want = std::min<int64_t>(static_cast<int64_t>(ReadAhead), size_ - pos_);
  const int64_t n = want > 0 ? reader_->readAt(buffer_.data(), pos_, want) : 0;
  buffer_.resize(static_cast<std::size_t>(std::max<int64_t>(n, 0)));
  // A source that yields less than it promised ends here, so the reading loops end too.
  if (n <= 0) size_ = pos_;
  return n > 0;
}

int TextReader::nextByte() {
  if (index_ == buffer_.size() && !fill()) return -1;
  ++pos_;
  return buffer_[index_++];
}

bool TextReader::isEnd() const {
  if (!opened_) return true;
  // pos_ reaches size_ as soon as the last block goes to the decoder, while its characters may
  // still wait in decoded_ or its last bytes in pending_.
  if (encoding_ == CharacterEncoding::Ansi && (decodedIndex_ < decoded_.size() || !pending_.empty())) return false;
  return pos_ >= size_;
}

char16_t TextReader::readChar() {
  if (!opened_) return 0;
  switch (encoding_) {
    case CharacterEncoding::UTF16LE:
    case CharacterEncoding::UTF16BE:
      return readCharUtf16();
    case CharacterEncoding::Ansi:
      return readCharAnsi();
    default:
      return readCharUtf8();
  }
}

char16_t TextReader::readCharUtf8() {
  const int lead = nextByte();
  if (lead < 0) return 0;
  if (lead < 0x80) return static_cast<char16_t>(lead);
  if (lead < 0xC0) return 0;  // a continuation byte cannot start a character
  // All the bytes of a sequence are consumed before the result is chosen, so after a '?' the next
  // call starts at the following character.
  const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
  int rest[5] = {};
  for (int i = 0; i < length - 1; ++i)
    if ((rest[i] = nextByte()) < 0) return 0;  // cut by the end
  // Beyond the Basic Multilingual Plane: not represented.
  if (length >= 4) return u'?';
  if (length == 2) return static_cast<char16_t>(((lead & 0x1F) << 6) | (rest[0] & 0x3F));
  // E3 81 82 gives 3 << 12 | 1 << 6 | 2, which is 0x3042.
  return static_cast<char16_t>(((lead & 0x0F) << 12) | ((rest[0] & 0x3F) << 6) | (rest[1] & 0x3F));
}

char16_t TextReader::readCharUtf16() {
  const int a = nextByte();
  // The second byte is not asked for when the first is missing; an odd byte at the end is consumed
  // and gives 0.
  const int b = a < 0 ? -1 : nextByte();
  if (b < 0) return 0;
  return encoding_ == CharacterEncoding::UTF16LE ? static_cast<char16_t>(a | (b << 8))
                                                 : static_cast<char16_t>((a << 8) | b);
}

char16_t TextReader::readCharAnsi() {
  // Loops because one pass may yield no character, for example when the block holds just the first
  // byte of a two-byte one.
  while (decodedIndex_ == decoded_.size()) {
    decoded_.clear();
    decodedIndex_ = 0;
    if (index_ == buffer_.size() && !fill()) {
      if (pending_.empty()) return 0;
      // No more bytes will come, so final makes the decoder use up the cut character. The loop
      // then hands out what it produced, or returns 0 on the next pass because pending_ is empty.
      ansi_->decode(pending_.data(), pending_.size(), true, decoded_);
      pending_.clear();
      continue;
    }
    // Hand the whole read-ahead block to the decoder; a character cut at its end waits.
    pending_.insert(pending_.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(index_), buffer_.end());
    pos_ += static_cast<int64_t>(buffer_.size() - index_);
    index_ = buffer_.size();
    // Unused bytes stay at the front of pending_, and the next block is appended behind them,
    // which joins the halves of a split character.
    const std::size_t used = ansi_->decode(pending_.data(), pending_.size(), false, decoded_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  }
  return decoded_[decodedIndex_++];
}

bool TextReader::readLine(String& line) {
  // Tested before the clear so that the caller's line survives the end. "a\r\nb" gives "a", then
  // "b", then false.
  if (isEnd()) return false;
  line.clear();
  for (char16_t c; (c = readChar()) != u'\n' && c != 0;)
    if (c != u'\r') line.push_back(c);
  return true;
}

String TextReader::readAll() {
  String text;
  if (!opened_) return text;
  if (encoding_ == CharacterEncoding::Ansi) {
    // The remaining lines, joined with LF.
    String line;
    for (bool first = true; readLine(line); first = false) {
      if (!first) text.push_back(u'\n');
      text += line;
    }
    return text;
  }
  // From the first character after the mark, whatever was read before; the reader ends at its end.
  rewind(std::min<int64_t>(bomLength_, size_));
  for (char16_t c; (c = readChar()) != 0;)
    if (c != u'\r') text.push_back(c);
  // Drops the read-ahead and puts pos_ at size_, so isEnd is true and a following readLine returns
  // false.
  rewind(size_);
  return text;
}

}  // namespace varnel
