// Text reading and writing: encoding detection, the line rules, whole-text reads, code page 932
// through iconv, and the writer's encodings, marks and append detection.
#include <gtest/gtest.h>

#include <random>

#include "engine/io/BinaryReader.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/io/TextReader.hpp"
#include "engine/io/TextWriter.hpp"
#include "tests/unit/io_helpers.hpp"

using namespace varnel;
using namespace iotest;

namespace {

// Feeds chosen byte sequences to the text reader and compares the exact bytes the text writer
// leaves on disk. Over puts a new TextReader on bytes in memory, and Lines drains a reader by
// calling readLine until it fails, so most reader tests need no file. Writer tests let an inner
// block destroy the writer, which finishes the file, before they look at it. Some then read the
// file back with detection on, so that writer and reader check each other.
std::vector<String> Lines(TextReader& reader) {
  std::vector<String> lines;
  for (String line; reader.readLine(line);) lines.push_back(line);
  return lines;
}

TextReader Over(const Bytes& bytes, CharacterEncoding e = CharacterEncoding::Detect) {
  return TextReader(std::make_shared<ByteArray>(bytes), e);
}

}  // namespace

TEST(TextReader, DetectsAndReadsLines) {
  const struct {
    const char* what;
    Bytes bytes;
    // Without a mark, bytes that could be UTF-8 count as UTF-8, plain ASCII and empty input
    // included, and others as Ansi. E3 81 cut off by the end still passes. E3 20 fails, since 20
    // is no continuation byte, and reads as U+FFFD and a space.
    CharacterEncoding encoding;
    int bom;
    // LF ends a line, but a last LF starts no new one: a, LF, LF, b is three lines, a and LF just
    // one.
    std::vector<String> lines;
    String all;
  } cases[] = {
      {"UTF-8 with mark and CR LF",
       B("\xEF\xBB\xBFone\r\ntwo\r\n"),
       CharacterEncoding::UTF8,
       3,
       {u"one", u"two"},
       u"one\ntwo\n"},
      {"Shift-JIS without mark", B("\x82\xA0"), CharacterEncoding::Ansi, 0, {u"あ"}, u"あ"},
      {"Shift-JIS lines",
       B("\x93\xFA\x96\x7B\r\n\x81\x60\x87\x40\n"),
       CharacterEncoding::Ansi,
       0,
       {u"日本", u"～①"},
       u"日本\n～①"},
      {"empty", B(""), CharacterEncoding::UTF8, 0, {}, u""},
      {"a, two LFs, b", B("a\n\nb"), CharacterEncoding::UTF8, 0, {u"a", u"", u"b"}, u"a\n\nb"},
      {"a and one LF", B("a\n"), CharacterEncoding::UTF8, 0, {u"a"}, u"a\n"},
      {"bare CR dropped anywhere", B("a\rb\r\n\rc"), CharacterEncoding::UTF8, 0, {u"ab", u"c"}, u"ab\nc"},
      {"4-byte UTF-8 reads as ?", B("x\xF0\x9F\x98\x80y"), CharacterEncoding::UTF8, 0, {u"x?y"}, u"x?y"},
      {"2 and 3 byte UTF-8", B("\xC3\xA9\xE3\x81\x82"), CharacterEncoding::UTF8, 0, {u"éあ"}, u"éあ"},
      {"UTF-16LE",
       B(std::string("\xFF\xFE"
                     "a\0\n\0\x42\x30",
                     8)),
       CharacterEncoding::UTF16LE,
       2,
       {u"a", u"あ"},
       u"a\nあ"},
      {"UTF-16BE",
       B(std::string("\xFE\xFF\0a\0\r\0\n\x30\x42", 10)),
       CharacterEncoding::UTF16BE,
       2,
       {u"a", u"あ"},
       u"a\nあ"},
      {"UTF-16 odd last byte",
       B(std::string("\xFF\xFE"
                     "a\0b",
                     5)),
       CharacterEncoding::UTF16LE,
       2,
       {u"a"},
       u"a"},
      {"sequence cut by the end passes as UTF-8", B("ok\xE3\x81"), CharacterEncoding::UTF8, 0, {u"ok"}, u"ok"},
      {"bad continuation is ANSI", B("\xE3\x20\x42"), CharacterEncoding::Ansi, 0, {u"\uFFFD B"}, u"\uFFFD B"},
      {"C0 lead is ANSI (half-width katakana)",
       B("\xC0\x80"),
       CharacterEncoding::Ansi,
       0,
       {u"\uFF80\uFFFD"},
       u"\uFF80\uFFFD"},
      {"FE is ANSI", B("a\xFE"), CharacterEncoding::Ansi, 0, {u"a\uFFFD"}, u"a\uFFFD"},
      {"lone Shift-JIS lead at the end", B("a\x82"), CharacterEncoding::Ansi, 0, {u"a\uFFFD"}, u"a\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader reader = Over(c.bytes);
    ASSERT_TRUE(reader.isOpened());
    EXPECT_EQ(reader.encoding(), c.encoding);
    EXPECT_EQ(reader.bomLength(), c.bom);
    EXPECT_EQ(Lines(reader), c.lines);
    EXPECT_TRUE(reader.isEnd());
    String untouched = u"keep";
    // A failed readLine must leave the caller's string as it was.
    EXPECT_FALSE(reader.readLine(untouched));
    EXPECT_EQ(untouched, String(u"keep"));
    // Whole-text reads on a fresh reader (for ANSI they join the remaining lines).
    TextReader again = Over(c.bytes);
    // A last LF survives in UTF-8 but not in Ansi, where the result is put together from lines:
    // compare the two cases that end in LF.
    EXPECT_EQ(again.readAll(), c.all);
  }
}

TEST(TextReader, GivenEncodingRulesTheBytes) {
  // A stray continuation byte ends a line (readChar gives 0); readAll stops there.
  TextReader utf8 = Over(B("ab\x80"
                           "cd\n"),
                         CharacterEncoding::UTF8);
  EXPECT_EQ(utf8.bomLength(), 0);
  // 80 cannot start a UTF-8 character, so it acts as a line end between ab and cd.
  EXPECT_EQ(Lines(utf8), (std::vector<String>{u"ab", u"cd"}));
  EXPECT_EQ(Over(B("ab\x80"
                   "cd\n"),
                 CharacterEncoding::UTF8)
                .readAll(),
            String(u"ab"));
  // A zero byte stops readAll too.
  EXPECT_EQ(Over(B(std::string("ab\0cd", 5)), CharacterEncoding::UTF8).readAll(), String(u"ab"));
  // The mark is skipped only when it matches the family of the given encoding.
  EXPECT_EQ(Over(B("\xEF\xBB\xBFx"), CharacterEncoding::UTF8).bomLength(), 3);
  // EF BB BF is no UTF-16 mark and is not skipped. FE FF is skipped even for UTF16LE, although it
  // is the big-endian mark.
  EXPECT_EQ(Over(B("\xEF\xBB\xBFx"), CharacterEncoding::UTF16LE).bomLength(), 0);
  EXPECT_EQ(Over(B("\xFE\xFFx"), CharacterEncoding::UTF16LE).bomLength(), 2);
  EXPECT_EQ(Over(B("\x82\xA0"), CharacterEncoding::Ansi).readAll(), String(u"あ"));
}

TEST(TextReader, ReadCharAndReadAllIgnoreLinesAlreadyRead) {
  TextReader reader = Over(B("\xEF\xBB\xBFxy\r\nz"));
  // readChar and readLine share one position: x is taken, so the line is just y. readAll then
  // starts again after the mark and gives the whole text.
  EXPECT_EQ(reader.readChar(), u'x');
  String line;
  EXPECT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, String(u"y"));
  EXPECT_EQ(reader.readAll(), String(u"xy\nz"));
  EXPECT_TRUE(reader.isEnd());
  EXPECT_EQ(reader.readChar(), 0);
}

TEST(TextReader, ShiftJisAcrossReadAheadBlocks) {
  // Two-byte characters placed so that one straddles every read-ahead boundary.
  std::string bytes = "a";
  std::u16string expected = u"a";
  for (int i = 0; i < 40000; ++i) {
    // The leading a puts the pairs at odd offsets, 1, 3, 5 and so on, and the two bytes of CR LF
    // keep it that way. A block of even length therefore ends inside a pair or between CR and LF.
    bytes += "\x82\xA0";
    expected += u'あ';
    if (i % 1000 == 999) {
      bytes += "\r\n";
      expected += u'\n';
    }
  }
  TextReader reader = Over(B(bytes));
  EXPECT_EQ(reader.encoding(), CharacterEncoding::Ansi);
  String all;
  for (String line; reader.readLine(line);) {
    // LF goes before each line but the first; this works because no line here is empty.
    if (!all.isEmpty()) all += u'\n';
    all += line;
  }
  EXPECT_EQ(all, String(expected.substr(0, expected.size() - 1)));  // no LF after the last line
}

TEST(TextReader, OneHugeLine) {
  std::string text(3'000'000, 'q');
  text[1'500'000] = '\xC3';  // a valid two-byte character in the middle
  text[1'500'001] = '\xA9';
  TextReader reader = Over(B(text));
  EXPECT_EQ(reader.encoding(), CharacterEncoding::UTF8);
  String line;
  ASSERT_TRUE(reader.readLine(line));
  // The one pair makes 3,000,000 bytes into 2,999,999 characters. It keeps its byte index, as
  // single bytes alone come before it.
  EXPECT_EQ(line.length(), 2'999'999u);
  EXPECT_EQ(line[1'500'000], u'é');
  EXPECT_FALSE(reader.readLine(line));
}

TEST(TextReader, FailuresLogAndLeaveItClosed) {
  ScratchDir dir;
  LogRecorder log;
  TextReader missing(dir.path("none.txt"));
  EXPECT_FALSE(missing.isOpened());
  EXPECT_EQ(log.count(14), 1);
  // One failure logs twice: 14, as BinaryReader does for a missing file, and 23 as well.
  EXPECT_EQ(log.count(23), 1);
  EXPECT_TRUE(missing.isEnd());
  String line = u"keep";
  EXPECT_FALSE(missing.readLine(line));
  EXPECT_EQ(missing.readAll(), String());
  EXPECT_EQ(missing.readChar(), 0);

  log.clear();
  TextReader closed(std::make_shared<ByteArray>());
  // A default ByteArray is not open, so neither is the text reader on it. With no path to show,
  // the message carries a fixed text.
  EXPECT_FALSE(closed.isOpened());
  EXPECT_TRUE(log.has(u"TextReader \"(Archived File)\" のオープンに失敗しました。"));
}

TEST(TextReader, ReadsFilesAndResources) {
  ScratchDir dir;
  WriteFile(dir / "t.txt", B("\xEF\xBB\xBFline 1\r\nline 2\r\n"));
  TextReader file(dir.path("t.txt"));
  EXPECT_EQ(file.name(), dir.path("t.txt"));
  EXPECT_EQ(Lines(file), (std::vector<String>{u"line 1", u"line 2"}));
  // The message table: UTF-16LE with a mark, 154 lines.
  TextReader table(u"/64000");
  ASSERT_TRUE(table.isOpened());
  EXPECT_EQ(table.encoding(), CharacterEncoding::UTF16LE);
  const std::vector<String> lines = Lines(table);
  ASSERT_EQ(lines.size(), 154u);
  EXPECT_EQ(lines[38], String(u"アーカイブされたファイル \"{}\" が見つかりません。"));
}

TEST(TextWriter, EncodingsAndMarks) {
  ScratchDir dir;
  const String text = u"a\nあ";
  const struct {
    const char* what;
    CharacterEncoding encoding;
    // Only a request: the Ansi case passes true and still gets no mark.
    bool bom;
    Bytes bytes;
  } cases[] = {
      {"UTF-8 with mark", CharacterEncoding::UTF8, true,
       B("\xEF\xBB\xBF"
         "a\n\xE3\x81\x82")},
      {"UTF-8 without mark", CharacterEncoding::UTF8, false, B("a\n\xE3\x81\x82")},
      {"UTF-16LE", CharacterEncoding::UTF16LE, true,
       B(std::string("\xFF\xFE"
                     "a\0\n\0\x42\x30",
                     8))},
      {"UTF-16BE", CharacterEncoding::UTF16BE, true, B(std::string("\xFE\xFF\0a\0\n\x30\x42", 8))},
      {"ANSI: CR LF, no mark", CharacterEncoding::Ansi, true, B("a\r\n\x82\xA0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TextWriter w(dir.path("out.txt"), OpenMode::Overwrite, c.encoding, c.bom);
      ASSERT_TRUE(w.isOpen());
      w.write(text);
    }
    EXPECT_EQ(ReadFile(dir / "out.txt"), c.bytes);
    // What was written reads back.
    TextReader r(dir.path("out.txt"));
    // No encoding is passed, so this is what detection finds. The case without a mark is known by
    // its valid UTF-8, the Ansi one by 82, which cannot start a UTF-8 character.
    EXPECT_EQ(r.encoding(), c.encoding);
    EXPECT_EQ(Lines(r), (std::vector<String>{u"a", u"あ"}));
  }
}

TEST(TextWriter, AnsiLineEndsAndUnmappable) {
  ScratchDir dir;
  {
    TextWriter w(dir.path("ansi.txt"), OpenMode::Overwrite, CharacterEncoding::Ansi);
    // LF gains a CR only where none stands before it, so the first line end is not doubled.
    w.write(u"x\r\ny\n");
    // The first character is a surrogate pair, two UTF-16 units, but gives a single question mark.
    w.writeln(u"\U0001F600é");  // no code in 932 for either: '?' each
  }
  EXPECT_EQ(ReadFile(dir / "ansi.txt"), B("x\r\ny\r\n??\r\n"));
}

TEST(TextWriter, AppendKeepsTheFilesEncoding) {
  ScratchDir dir;
  {
    TextWriter w(dir.path("log/le.txt"), OpenMode::Overwrite, CharacterEncoding::UTF16LE);
    w.write(u"a");
  }
  {
    TextWriter w(dir.path("log/le.txt"), OpenMode::Append, CharacterEncoding::UTF8, true);
    // The FF FE in the file outweighs the UTF8 asked for; otherwise the file would hold two
    // encodings.
    EXPECT_EQ(w.encoding(), CharacterEncoding::UTF16LE);
    w.write(u"b");  // no second mark
  }
  EXPECT_EQ(ReadFile(dir / "log/le.txt"), B(std::string("\xFF\xFE"
                                                        "a\0b\0",
                                                        6)));
  {
    TextWriter w(dir.path("log/new.txt"), OpenMode::Append, CharacterEncoding::UTF16BE, true);
    EXPECT_EQ(w.encoding(), CharacterEncoding::UTF8);  // nothing to keep: UTF-8
    w.writeln(u"z");
  }
  // writeln ends in CR LF in UTF-8 too, though write leaves an LF inside the text bare.
  EXPECT_EQ(ReadFile(dir / "log/new.txt"), B("\xEF\xBB\xBFz\r\n"));
  WriteFile(dir / "log/sjis.txt", B("\x82\xA0"));
  {
    TextWriter w(dir.path("log/sjis.txt"), OpenMode::Append);
    // There is no mark to go by: 82 A0 fails as UTF-8, so the file is Ansi and the appended LF
    // becomes CR LF.
    EXPECT_EQ(w.encoding(), CharacterEncoding::Ansi);
    w.write(u"\nい");
  }
  EXPECT_EQ(ReadFile(dir / "log/sjis.txt"), B("\x82\xA0\r\n\x82\xA2"));
}

TEST(TextWriter, FailureLogsAndWritesNothing) {
  ScratchDir dir;
  WriteFile(dir / "plain", B("file"));
  LogRecorder log;
  TextWriter w(dir.path("plain/x.txt"));
  EXPECT_FALSE(w.isOpen());
  EXPECT_EQ(log.count(27), 1);
  w.write(u"nothing");
}

TEST(TextReader, RandomBytesAlwaysEnd) {
  // Whatever the bytes and the encoding, reading lines ends, consumes everything and yields no
  // more characters than there are bytes.
  std::mt19937 rng(77);
  const CharacterEncoding encodings[] = {CharacterEncoding::Detect, CharacterEncoding::Ansi, CharacterEncoding::UTF8,
                                         CharacterEncoding::UTF16LE, CharacterEncoding::UTF16BE};
  for (int i = 0; i < 2000; ++i) {
    Bytes bytes(rng() % 64);
    // About one byte in four is drawn from LF, CR, 82 and E3, so that line ends and broken
    // multi-byte sequences come up often.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? "\n\r\x82\xE3"[rng() % 4] : rng());
    for (CharacterEncoding e : encodings) {
      TextReader reader = Over(bytes, e);
      std::size_t units = 0, lines = 0;
      for (String line; reader.readLine(line); ++lines) {
        units += line.length();
        // Checked inside the loop so that a reader that never ends fails the test instead of
        // hanging it.
        ASSERT_LE(lines, bytes.size());
      }
      // One byte gives at most one UTF-16 unit, and UTF-16 input needs two bytes for each.
      EXPECT_LE(units, bytes.size());
      EXPECT_TRUE(reader.isEnd());
      // Needs a fresh reader: for Ansi, readAll gives just the lines still left, and the loop has
      // used them up.
      EXPECT_LE(Over(bytes, e).readAll().length(), bytes.size());
    }
  }
}
