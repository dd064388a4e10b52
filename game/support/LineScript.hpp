// The game's line-oriented text files (tips settings, diary entries, the closing text, frame
// timings): lines up to a "tag:fin" line, empty lines between paragraphs. A script holds up to
// 1000 lines, possibly from several files appended one after another, and hands them out
// paragraph by paragraph.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/String.hpp"

namespace varnel {
class FileArchive;
}

namespace lanternfall {

using varnel::String;

class LineScript {
 public:
  static constexpr int32_t DefaultCapacity = 1000;

  std::vector<String> lines = std::vector<String>(DefaultCapacity);
  int32_t capacity = DefaultCapacity;
  // The next line `next` hands out; callers may read it and, on a copy, set it.
  int32_t cursor = 0;
  // Lines loaded so far.
  int32_t count = 0;

  LineScript() = default;

  // Appends the lines of the archive entry `path`, which must end in ".txt". False when the
  // script is already full, for another extension, or when the file holds more lines than fit.
  // An entry without a terminator (a missing one included) fills the script up with empty
  // lines, so nothing can be appended after it.
  bool load(const varnel::FileArchive& archive, const String& path);

  // The loader's loop over any reader with `bool readLine(String&)` that leaves the line
  // untouched at the end of its text (`load` runs it over a TextReader on the entry).
  template <typename LineReader>
  bool appendFrom(LineReader& reader);

  // The next paragraph, or its next `maxLines` lines when it is longer, joined by "\n".
  String next(int32_t maxLines);
  // What next(1) would return, without moving.
  String peek();
  // Every loaded line followed by "\n".
  String allText() const;
  // The next of about `pageCount` pages: whole paragraphs (each cut to count / pageCount lines)
  // separated by an empty line, until that many slots were passed or the script ends.
  String nextPage(int32_t pageCount);

 private:
  static bool isTerminator(const String& line) { return line.startsWith(u"tag:fin"); }
};

template <typename LineReader>
bool LineScript::appendFrom(LineReader& reader) {
  while (count < capacity) {
    // Past the end of the text the slot stays empty and the loop goes on: a script without a
    // terminator fills up with empty lines.
    reader.readLine(lines[count]);
    if (isTerminator(lines[count])) {
      lines[count].clear();
      return true;
    }
    ++count;
  }
  String extra;
  reader.readLine(extra);
  return isTerminator(extra) || extra.isEmpty();
}

}  // namespace lanternfall
