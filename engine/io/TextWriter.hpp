// Writes UTF-16 text to a file as UTF-8, UTF-16 of either byte order or code page 932 (Ansi,
// with CR LF line ends). Each `write` reaches the file at once.
#pragma once

#include "engine/base/String.hpp"
#include "engine/io/BinaryWriter.hpp"
#include "engine/io/TextEncoding.hpp"

namespace varnel {

class TextWriter {
 public:
  TextWriter() = default;
  // See `open`.
  explicit TextWriter(const String& path, OpenMode mode = OpenMode::Overwrite,
                      CharacterEncoding encoding = CharacterEncoding::UTF8, bool byteOrderMark = true);
  ~TextWriter();
  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Closes first if open. Append mode keeps the encoding detected in an existing non-empty file
  // (UTF-8 otherwise). Creates missing parent folders; writes the byte-order mark when wanted and
  // the file is empty (never for Ansi). Failure logs message 27 at level fail.
  bool open(const String& path, OpenMode mode = OpenMode::Overwrite,
            CharacterEncoding encoding = CharacterEncoding::UTF8, bool byteOrderMark = true);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool isOpened() const { return isOpen(); }
  CharacterEncoding encoding() const { return encoding_; }
  const String& path() const { return path_; }

  void write(const String& text);
  // text + CR LF
  void writeln(const String& text);

 private:
  void writeBytes(const void* data, std::size_t size);

  int fd_ = -1;
  CharacterEncoding encoding_ = CharacterEncoding::UTF8;
  bool byteOrderMark_ = true;
  String path_;
};

}  // namespace varnel
