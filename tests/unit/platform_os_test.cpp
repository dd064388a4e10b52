// The system layer (engine/platform/Os.hpp) as the readers and writers use it, on whichever system
// the tests are built for: positional reads, the write modes, folders refused, paths outside
// ASCII, the executable's own path and a module that is not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Process.hpp"
#include "engine/io/BinaryReader.hpp"
#include "engine/io/BinaryWriter.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/TextEncoding.hpp"
#include "engine/platform/Os.hpp"
#include "tests/unit/io_helpers.hpp"

using namespace varnel;
using iotest::B;
using iotest::Bytes;

TEST(Os, PositionalReadsLeaveEachOtherAloneAndStopAtTheEnd) {
  iotest::ScratchDir dir;
  iotest::WriteFile(dir / "ten.bin", B("0123456789"));
  int64_t size = -1;
  const int fd = os::OpenForReading(dir / "ten.bin", size);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(size, 10);
  struct Case {
    int64_t pos, count;
    std::string expected;
  };
  const Case cases[] = {{7, 2, "78"}, {0, 3, "012"}, {8, 5, "89"}, {10, 4, ""}, {3, 0, ""}, {0, 10, "0123456789"}};
  for (const Case& c : cases) {
    char buffer[16] = {};
    const int64_t n = os::ReadAt(fd, buffer, c.pos, c.count);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.expected) << "at " << c.pos << ", " << c.count;
  }
  os::Close(fd);
}

TEST(Os, WriteModesTruncateKeepOrAppend) {
  iotest::ScratchDir dir;
  const auto file = dir / "modes.bin";
  struct Case {
    os::WriteMode mode;
    int64_t seekTo;  // -1: write where the file was opened
    std::string expected;
  };
  const Case cases[] = {
      {os::WriteMode::Truncate, -1, "ab"},     {os::WriteMode::Keep, -1, "ab23456"},
      {os::WriteMode::Keep, 2, "01ab456"},     {os::WriteMode::Append, -1, "0123456ab"},
      {os::WriteMode::Append, 0, "0123456ab"},  // appending ignores the position
  };
  for (const Case& c : cases) {
    iotest::WriteFile(file, B("0123456"));
    const int fd = os::OpenForWriting(file, c.mode);
    ASSERT_GE(fd, 0);
    if (c.seekTo >= 0) {
      EXPECT_EQ(os::Seek(fd, c.seekTo, SEEK_SET), c.seekTo);
    }
    EXPECT_EQ(os::WriteAll(fd, "ab", 2), 2);
    EXPECT_EQ(os::SizeOf(fd), static_cast<int64_t>(c.expected.size()));
    os::Close(fd);
    const Bytes got = iotest::ReadFile(file);
    EXPECT_EQ(std::string(got.begin(), got.end()), c.expected);
  }
}

TEST(Os, FoldersAndMissingFilesAreNotOpenedForReading) {
  iotest::ScratchDir dir;
  std::filesystem::create_directories(dir / "folder");
  int64_t size = 123;
  EXPECT_EQ(os::OpenForReading(dir / "folder", size), -1);
  EXPECT_EQ(os::OpenForReading(dir / "missing.bin", size), -1);
  EXPECT_EQ(os::OpenForWriting(dir / "no" / "such" / "folder.bin", os::WriteMode::Truncate), -1);
}

TEST(Os, PathsOutsideAsciiRoundTripThroughTheReadersAndWriters) {
  iotest::ScratchDir dir;
  // Japanese, Latin with accents and a character outside the BMP, in a folder and a file name.
  const std::string rel = "セーブ データ é/日記 🎐.bin";
  const String path = String::FromUtf8(PathUtf8(dir.root()) + "/" + rel);
  {
    BinaryWriter writer(path, OpenMode::Overwrite);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_EQ(writer.write("lantern", 7), 7);
  }
  EXPECT_TRUE(FileSystem::IsFile(path));
  EXPECT_EQ(FileSystem::FileSize(path), 7);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.root() / Utf8Path(rel)));
  BinaryReader reader(path);
  ASSERT_TRUE(reader.isOpen());
  char buffer[8] = {};
  EXPECT_EQ(reader.read(buffer, 8), 7);
  EXPECT_EQ(std::string(buffer), "lantern");
  EXPECT_EQ(PathUtf8(Utf8Path(rel)), rel);
}

TEST(Os, TheExecutableKnowsItsOwnPath) {
  const std::string exe = os::ExecutableFile();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(Utf8Path(exe)));
  EXPECT_EQ(ExecutablePath(), exe);
}

TEST(Os, AModuleThatIsNotThereIsRefusedWithTheSystemsReason) {
  iotest::ScratchDir dir;
  const std::string name = os::ModuleFileName("varnel_no_such_module");
  EXPECT_NE(name.find("varnel_no_such_module"), std::string::npos);
  std::string error;
  EXPECT_EQ(os::LoadModule(dir / name, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(os::ModuleSymbol(nullptr, "anything"), nullptr);
}

TEST(Os, Cp932RoundTripsTheCharactersOfTheGamesTexts) {
  // ASCII, the yen/backslash byte, half-width katakana, kanji, kana, a full-width digit and the
  // wave dash as code page 932 maps it (U+FF5E).
  const std::u16string text = u"Day 1 \\ ｶﾀｶﾅ 日記をつける、１２月２５日～";
  const std::string bytes = EncodeAnsi(text);
  EXPECT_EQ(bytes.substr(0, 8), "Day 1 \\ ");
  EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 0xB6);     // ｶ
  EXPECT_EQ(bytes.substr(13, 4), "\x93\xfa\x8b\x4c");  // 日記
  AnsiDecoder decoder;
  std::u16string back;
  EXPECT_EQ(decoder.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, back), bytes.size());
  EXPECT_EQ(back, text);
}

TEST(Os, Cp932MarksWhatItCannotEncodeOrDecode) {
  struct EncodeCase {
    std::u16string text;
    std::string expected;
  };
  const EncodeCase encodes[] = {
      {u"a🎐b", "a?b"},       // outside the BMP: one '?' for the pair
      {u"a\xD800z", "a?z"},  // a lone surrogate
      {u"ä", "?"},           // no code in 932 (and no best-fit 'a')
      {u"", ""},
  };
  for (const auto& c : encodes) EXPECT_EQ(EncodeAnsi(c.text), c.expected);

  AnsiDecoder decoder;
  std::u16string out;
  // A lead byte cut by the block's end waits for the next block...
  const uint8_t first[] = {'a', 0x93};
  EXPECT_EQ(decoder.decode(first, sizeof first, false, out), 1u);
  EXPECT_EQ(out, u"a");
  // ...and at the very end becomes U+FFFD.
  out.clear();
  EXPECT_EQ(decoder.decode(first, sizeof first, true, out), 2u);
  EXPECT_EQ(out, u"a\uFFFD");
  // A lead byte followed by a byte that cannot trail it: U+FFFD, and the next byte is read anew.
  out.clear();
  const uint8_t bad[] = {0x81, 0x20, 'b'};
  EXPECT_EQ(decoder.decode(bad, sizeof bad, true, out), 3u);
  EXPECT_EQ(out, u"\uFFFD b");
}
