// The game's line scripts (diary pages, tips, story texts): loading any file, then paging through
// it the ways the scenes do.
#include "engine/io/TextReader.hpp"
#include "game/support/LineScript.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  lanternfall::LineScript script;
  varnel::TextReader reader(fuzz::ReaderOf(data, size));
  script.appendFrom(reader);
  if (script.count < 0 || script.count > script.capacity) __builtin_trap();
  (void)script.allText();
  for (int32_t i = 0; i <= script.capacity && script.cursor < script.count; ++i) {
    (void)script.peek();
    (void)script.next(1 + i % 3);
  }
  script.cursor = 0;
  for (int32_t page = 0; page < 12; ++page) (void)script.nextPage(1 + (size % 11));
  return 0;
}
