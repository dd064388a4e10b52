/*
 * Writes text to a file descriptor, converting each piece to the file's encoding first. open
 * settles the encoding, opens the file and writes the mark; write then converts according to
 * encoding_ and passes the bytes to writeBytes, which does nothing without an open file. The
 * object owns the descriptor: -1 means closed, and close, moves and the destructor keep to that.
 */
#include "engine/io/TextWriter.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/BinaryReader.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {

TextWriter::TextWriter(const String& path, OpenMode mode, CharacterEncoding encoding, bool byteOrderMark) {
  open(path, mode, encoding, byteOrderMark);
}

TextWriter::~TextWriter() { close(); }

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      encoding_(other.encoding_),
      byteOrderMark_(other.byteOrderMark_),
      path_(std::move(other.path_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far would be lost if it were overwritten without closing.
    close();
    fd_ = std::exchange(other.fd_, -1);
    encoding_ = other.encoding_;
    byteOrderMark_ = other.byteOrderMark_;
    path_ = std::move(other.path_);
  }
  return *this;
}

bool TextWriter::open(const String& path, OpenMode mode, CharacterEncoding encoding, bool byteOrderMark) {
  close();
  path_ = path;
  byteOrderMark_ = byteOrderMark;
  // The encoding argument is ignored here. The reader used for detection goes out of scope before
  // the file is opened for writing.
  if (mode == OpenMode::Append) {
    // Appended text must match what the file already holds.
    encoding = CharacterEncoding::UTF8;
    if (!IsResourcePath(path) && FileSystem::IsFile(path) && FileSystem::FileSize(path) > 0) {
      BinaryReader existing(path);
      if (existing.isOpen()) encoding = DetectEncoding(existing).encoding;
    }
  }
  // A file about to be overwritten offers nothing to detect.
  if (encoding == CharacterEncoding::Detect) encoding = CharacterEncoding::UTF8;
  encoding_ = encoding;
  CreateParentFolder(path);
  // Resource paths cannot be written, so they get -1 and take the same failure branch as a file
  // that did not open.
  fd_ = IsResourcePath(path) ? -1
                             : os::OpenForWriting(NativePath(path), mode == OpenMode::Append ? os::WriteMode::Append
                                                                                             : os::WriteMode::Truncate);
  if (fd_ < 0) {
    Log::Message(LogLevel::Fail, 27, path);
    return false;
  }
  // Asked after opening, when an overwritten file is already truncated; an append to a file with
  // content therefore adds no second mark in its middle.
  const bool empty = os::SizeOf(fd_) == 0;
  if (byteOrderMark && empty) {
    static const uint8_t kUtf8[] = {0xEF, 0xBB, 0xBF}, kLe[] = {0xFF, 0xFE}, kBe[] = {0xFE, 0xFF};
    if (encoding_ == CharacterEncoding::UTF8) writeBytes(kUtf8, sizeof kUtf8);
    if (encoding_ == CharacterEncoding::UTF16LE) writeBytes(kLe, sizeof kLe);
    if (encoding_ == CharacterEncoding::UTF16BE) writeBytes(kBe, sizeof kBe);
  }
  return true;
}

void TextWriter::close() {
  os::Close(fd_);
  fd_ = -1;
}

void TextWriter::writeBytes(const void* data, std::size_t size) {
  if (fd_ >= 0) os::WriteAll(fd_, data, static_cast<int64_t>(size));
}

void TextWriter::write(const String& text) {
  if (fd_ < 0 || text.isEmpty()) return;
  switch (encoding_) {
    case CharacterEncoding::UTF16LE:
    case CharacterEncoding::UTF16BE: {
      // The place of the high byte in each pair: 0x3042 becomes 30 42 in big-endian order and 42
      // 30 in little-endian.
      const int hi = encoding_ == CharacterEncoding::UTF16BE ? 0 : 1;
      std::string bytes(text.length() * 2, '\0');
      for (std::size_t i = 0; i < text.length(); ++i) {
        bytes[2 * i + static_cast<std::size_t>(hi)] = static_cast<char>(text[i] >> 8);
        bytes[2 * i + static_cast<std::size_t>(1 - hi)] = static_cast<char>(text[i] & 0xFF);
      }
      writeBytes(bytes.data(), bytes.size());
      break;
    }
    case CharacterEncoding::Ansi: {
      std::u16string crlf;
      crlf.reserve(text.length());
      for (std::size_t i = 0; i < text.length(); ++i) {
        // "a\nb" becomes "a\r\nb", while an LF already behind a CR stays as it is, so the line end
        // from writeln is not doubled. The test sees this text alone; a CR and its LF belong in
        // one call.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) crlf.push_back(u'\r');
        crlf.push_back(text[i]);
      }
      const std::string bytes = EncodeAnsi(crlf);
      writeBytes(bytes.data(), bytes.size());
      break;
    }
    default: {
      const std::string bytes = text.toUtf8();
      writeBytes(bytes.data(), bytes.size());
      break;
    }
  }
}

void TextWriter::writeln(const String& text) { write(text + u"\r\n"); }

}  // namespace varnel
