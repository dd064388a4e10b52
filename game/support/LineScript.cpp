/*
 * Loads text lines into a fixed number of slots and hands them out by moving one shared cursor.
 * next() copies up to an empty line and then skips the empty ones; peek() and nextPage() are built
 * on it, while allText() ignores the cursor.
 */
#include "game/support/LineScript.hpp"

#include "engine/io/FileArchive.hpp"
#include "engine/io/TextReader.hpp"

namespace lanternfall {

bool LineScript::load(const varnel::FileArchive& archive, const String& path) {
  if (count >= capacity) return false;
  if (!path.endsWith(u".txt")) return false;
  varnel::TextReader reader(archive.load(path));
  return appendFrom(reader);
}

String LineScript::next(int32_t maxLines) {
  if (maxLines < 1) return String();
  if (cursor >= capacity) return String();
  String text;
  for (int32_t taken = 0; cursor != count && !lines[cursor].isEmpty() && taken < maxLines; ++taken) {
    if (taken > 0) text += u'\n';
    text += lines[cursor];
    ++cursor;
  }
  // Step over the separator so the next call starts on the next paragraph.
  while (cursor < capacity && cursor != count && lines[cursor].isEmpty()) ++cursor;
  return text;
}

String LineScript::peek() {
  const int32_t saved = cursor;
  String text = next(1);
  cursor = saved;
  return text;
}

String LineScript::allText() const {
  String text;
  for (int32_t i = 0; i < count; ++i) {
    text += lines[i];
    text += u'\n';
  }
  return text;
}

String LineScript::nextPage(int32_t pageCount) {
  if (pageCount < 1) return String();
  const int32_t start = cursor;
  // 30 lines in 4 pages give a quota of 7 slots, separators included. It is checked only between
  // paragraphs, so a page can overrun it.
  const int32_t quota = count / pageCount;
  if (quota < 1) return String();
  String text;
  for (;;) {
    text += next(quota);
    text += u'\n';
    if (cursor >= count) break;
    text += u'\n';
    if (cursor - start >= quota) break;
  }
  return text;
}

}  // namespace lanternfall
