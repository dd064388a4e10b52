// The frame player's timing script (delay.txt): any file played to its end, resuming whenever a
// stop entry pauses it. No frame pictures exist, so only the timing runs.
#include "engine/io/FileArchive.hpp"
#include "engine/io/TextReader.hpp"
#include "game/support/MyMovie.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const varnel::FileArchive archive;
  lanternfall::MyMovie movie(archive, u"EngAssets/badend/", u"badend", u"png", varnel::Vec2(360, 288));
  varnel::TextReader reader(fuzz::ReaderOf(data, size));
  movie.script.appendFrom(reader);
  // Every entry takes at least one call; huge delays are skipped over by counting down fast.
  for (int calls = 0; calls < 4 * lanternfall::LineScript::DefaultCapacity + 16 && !movie.isFinished(); ++calls) {
    movie.advance();
    if (movie.frameDelay < 1) __builtin_trap();
    if (movie.paused) movie.resume();
    if (movie.frameCounter < movie.frameDelay - 2) movie.frameCounter = movie.frameDelay - 2;
  }
  return 0;
}
