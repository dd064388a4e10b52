// Text files: encoding detection and decoding, line by line, whole and character by character.
// The first byte picks the encoding the reader is asked for; the rest is the file.
#include "engine/io/TextReader.hpp"
#include "tests/fuzz/FuzzInput.hpp"

using varnel::CharacterEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr CharacterEncoding kAsked[] = {CharacterEncoding::Detect, CharacterEncoding::Ansi,
                                                 CharacterEncoding::UTF8, CharacterEncoding::UTF16LE,
                                                 CharacterEncoding::UTF16BE};
  const CharacterEncoding asked = kAsked[data[0] % 5];
  ++data;
  --size;

  varnel::TextReader lines(fuzz::ReaderOf(data, size), asked);
  varnel::String line;
  std::size_t total = 0;
  while (lines.readLine(line)) {
    total += line.size();
    if (total > 8 * size + 64) __builtin_trap();  // more text than bytes can hold
  }
  varnel::TextReader whole(fuzz::ReaderOf(data, size), asked);
  (void)whole.readAll();
  varnel::TextReader chars(fuzz::ReaderOf(data, size), asked);
  for (std::size_t i = 0; i <= size + 1 && !chars.isEnd(); ++i) (void)chars.readChar();
  return 0;
}
