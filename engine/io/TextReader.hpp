// Reads text from a file, a resource or any `IReader` (an archive entry) as UTF-16 lines or as
// a whole, detecting the encoding from a byte-order mark or from the bytes themselves.
//   TextReader reader(archive.load(u"EngAssets/Diary/0.txt"));
//   for (String line; reader.readLine(line);) ...
#pragma once

#include <memory>
#include <vector>

#include "engine/base/String.hpp"
#include "engine/io/Reader.hpp"
#include "engine/io/TextEncoding.hpp"

namespace varnel {

class TextReader {
 public:
  TextReader();
  // Opens a path (file or resource path); failure logs message 23 at level fail.
  explicit TextReader(const String& path, CharacterEncoding encoding = CharacterEncoding::Detect);
  // Reads from the reader (shared); messages name it "(Archived File)".
  explicit TextReader(ReaderPtr reader, CharacterEncoding encoding = CharacterEncoding::Detect);
  ~TextReader();
  TextReader(TextReader&&) noexcept;
  TextReader& operator=(TextReader&&) noexcept;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool open(const String& path, CharacterEncoding encoding = CharacterEncoding::Detect);
  bool open(ReaderPtr reader, CharacterEncoding encoding = CharacterEncoding::Detect);
  void close();

  // The next line without CR and LF; false (line untouched) at the end. A final line feed adds
  // no empty line.
  bool readLine(String& line);
  // The whole text after the byte-order mark, CRs dropped, LFs kept, whatever lines were read.
  String readAll();
  // The next UTF-16 code unit, 0 at the end. UTF-8 sequences of 4 bytes or more give '?'.
  char16_t readChar();
  // Not open, or every byte consumed.
  bool isEnd() const;
  bool isOpened() const { return opened_; }
  bool isOpen() const { return opened_; }

  CharacterEncoding encoding() const { return encoding_; }
  int bomLength() const { return bomLength_; }
  const String& name() const { return name_; }

 private:
  bool start(CharacterEncoding encoding);
  void rewind(int64_t pos);  // drops what was read ahead and continues at pos
  bool fill();               // reads ahead from pos_; false at the end of the source
  int nextByte();            // -1 at the end
  char16_t readCharUtf8();
  char16_t readCharUtf16();
  char16_t readCharAnsi();

  static constexpr std::size_t ReadAhead = 16384;

  ReaderPtr reader_;
  CharacterEncoding encoding_ = CharacterEncoding::UTF8;
  int bomLength_ = 0;
  int64_t size_ = 0;             // of the source at opening
  int64_t pos_ = 0;              // bytes consumed, counted from the start of the source
  std::vector<uint8_t> buffer_;  // bytes read ahead; buffer_[index_] is the byte at pos_
  std::size_t index_ = 0;
  // Ansi: decoded characters not handed out yet, and bytes of a character cut by a block end.
  std::unique_ptr<AnsiDecoder> ansi_;
  std::u16string decoded_;
  std::size_t decodedIndex_ = 0;
  std::vector<uint8_t> pending_;
  String name_;
  bool opened_ = false;
};

}  // namespace varnel
