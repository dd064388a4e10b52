// The line-script format: loading with its terminator and capacity rules, and reading paragraph
// by paragraph, in pieces and in pages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/support/LineScript.hpp"
#include "game_archive.hpp"

using namespace lanternfall;

namespace {

// Hands out lines like the engine's text reader: false and the line untouched at the end.
struct Lines {
  std::vector<String> lines;
  // Index of the next line to hand out. It stays at lines.size() once the end is reached, so
  // further reads keep returning false.
  std::size_t at = 0;
  bool readLine(String& line) {
    if (at >= lines.size()) return false;
    line = lines[at++];
    return true;
  }
};

// Builds a script through appendFrom, the path that applies the terminator and capacity rules. The
// reader is local, so whatever follows the terminator is dropped with it. Pass result only where
// the return value of appendFrom matters.
LineScript scriptOf(std::vector<String> lines, bool* result = nullptr) {
  LineScript script;
  Lines reader{std::move(lines)};
  const bool ok = script.appendFrom(reader);
  if (result) *result = ok;
  return script;
}

std::vector<String> numbered(int n) {
  std::vector<String> lines;
  for (int i = 0; i < n; ++i) lines.push_back(u"line " + varnel::Format(i));
  return lines;
}

}  // namespace

// The slots exist from the start, so lines.size() is the capacity, while count tells how many hold
// loaded lines.
TEST(LineScript, StartsEmpty) {
  LineScript script;
  EXPECT_EQ(script.capacity, 1000);
  EXPECT_EQ(script.count, 0);
  EXPECT_EQ(script.cursor, 0);
  EXPECT_EQ(script.lines.size(), 1000u);
  EXPECT_EQ(script.next(1), String());
}

TEST(LineScript, ThreeLinesThenNothing) {
  bool ok = false;
  LineScript script = scriptOf({u"a", u"b", u"c", u"tag:fin"}, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(script.count, 3);
  EXPECT_EQ(script.next(1), String(u"a"));
  EXPECT_EQ(script.next(1), String(u"b"));
  EXPECT_EQ(script.next(1), String(u"c"));
  EXPECT_EQ(script.next(1), String());
  EXPECT_EQ(script.cursor, 3);
}

// In the first case one call takes a and b, then steps over both blank lines, which puts the
// cursor at 4. In the second the limit of 3 cuts a paragraph in two, and the next call resumes at
// "4". An empty result alone does not mean the end: with a leading blank line the first call
// returns nothing, yet the cursor moves to 1 and the second call returns x.
TEST(LineScript, ParagraphsAndPieces) {
  const struct {
    std::vector<String> file;
    int maxLines;
    std::vector<String> calls;  // successive results
    std::vector<int> cursors;   // cursor after each call
  } cases[] = {
      {{u"a", u"b", u"", u"", u"c", u"tag:fin"}, 5, {u"a\nb", u"c", u""}, {4, 5, 5}},
      {{u"1", u"2", u"3", u"4", u"5", u"tag:fin"}, 3, {u"1\n2\n3", u"4\n5", u""}, {3, 5, 5}},
      // A leading empty line: the first call returns nothing and steps over it.
      {{u"", u"x", u"tag:fin"}, 3, {u"", u"x"}, {1, 2}},
      // Lines are taken verbatim, leading spaces included.
      {{u"   100", u" a ", u"tag:fin"}, 1, {u"   100", u" a "}, {1, 2}},
      // maxLines below 1 reads nothing.
      {{u"a", u"tag:fin"}, 0, {u"", u""}, {0, 0}},
  };
  for (const auto& c : cases) {
    LineScript script = scriptOf(c.file);
    // calls and cursors run in parallel and must have the same length. The messages read file[0],
    // so each case needs at least one line.
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(script.next(c.maxLines), c.calls[i]) << "call " << i << " of " << c.file[0].toUtf8();
      EXPECT_EQ(script.cursor, c.cursors[i]) << "call " << i << " of " << c.file[0].toUtf8();
    }
  }
}

TEST(LineScript, TerminatorRules) {
  const struct {
    std::vector<String> file;
    bool result;
    int count;
  } cases[] = {
      {{u"a", u"tag:finished and more", u"b"}, true, 1},  // a line beginning with the tag ends it
      {{u"a", u"Tag:fin", u"tag:fin"}, true, 2},          // the tag is case-sensitive
      {{u"tag:fin", u"a"}, true, 0},
      {{u"a", u"b"}, true, 1000},  // no terminator: filled up with empty lines
      {{}, true, 1000},            // an empty or missing entry
  };
  for (const auto& c : cases) {
    bool ok = false;
    LineScript script = scriptOf(c.file, &ok);
    EXPECT_EQ(ok, c.result);
    EXPECT_EQ(script.count, c.count);
    // A full script has no terminator slot: with count at 1000, lines[count] would lie past the
    // last element.
    if (c.count < 1000) {
      EXPECT_TRUE(script.lines[c.count].isEmpty()) << "the terminator's slot is emptied";
    }
  }
}

TEST(LineScript, CapacityEdge) {
  const struct {
    const char16_t* line1001;  // nullptr: the file has exactly 1000 lines
    bool result;
  } cases[] = {{u"one too many", false}, {u"tag:fin", true}, {u"", true}, {nullptr, true}};
  for (const auto& c : cases) {
    std::vector<String> file = numbered(1000);
    if (c.line1001) file.push_back(c.line1001);
    // Starts as the opposite of the expected result, so the check cannot pass unless scriptOf
    // really writes to it.
    bool ok = !c.result;
    LineScript script = scriptOf(file, &ok);
    EXPECT_EQ(ok, c.result) << (c.line1001 ? String(c.line1001).toUtf8() : "none");
    EXPECT_EQ(script.count, 1000);
    EXPECT_EQ(script.lines[999], String(u"line 999"));
  }
}

// The first file leaves count at 2, so the blank first line of the second goes into slot 2, where
// the terminator was, and c into slot 3. That blank line is what keeps the two files' paragraphs
// apart.
TEST(LineScript, AppendingContinuesOverTheTerminatorSlot) {
  LineScript script = scriptOf({u"a", u"b", u"tag:fin"});
  Lines extra{{u"", u"c", u"tag:fin"}};
  EXPECT_TRUE(script.appendFrom(extra));
  EXPECT_EQ(script.count, 4);
  EXPECT_EQ(script.allText(), String(u"a\nb\n\nc\n"));
  EXPECT_EQ(script.next(3), String(u"a\nb"));
  EXPECT_EQ(script.next(3), String(u"c"));

  // Directly following lines join the previous file's last paragraph.
  LineScript joined = scriptOf({u"a", u"tag:fin"});
  Lines more{{u"b", u"tag:fin"}};
  joined.appendFrom(more);
  EXPECT_EQ(joined.next(3), String(u"a\nb"));
}

TEST(LineScript, PeekDoesNotMove) {
  LineScript script = scriptOf({u"a", u"", u"b", u"tag:fin"});
  EXPECT_EQ(script.peek(), String(u"a"));
  EXPECT_EQ(script.cursor, 0);
  EXPECT_EQ(script.next(1), String(u"a"));
  // The call before has already stepped over the blank line after a, so peek sees b at cursor 2.
  EXPECT_EQ(script.peek(), String(u"b"));
  EXPECT_EQ(script.cursor, 2);
  EXPECT_EQ(script.next(1), String(u"b"));
  EXPECT_EQ(script.peek(), String());
}

TEST(LineScript, AllTextIgnoresTheCursorAndCopiesAreIndependent) {
  LineScript script = scriptOf({u"a", u"", u"b", u"tag:fin"});
  script.next(1);
  // Unlike next, allText ends each line with a line feed, the last one included, and keeps the
  // blank lines.
  EXPECT_EQ(script.allText(), String(u"a\n\nb\n"));
  LineScript copy = script;
  // The copy took over cursor 2 along with the lines. Rewinding it must leave the cursor of the
  // first script where it was.
  copy.cursor = 0;
  EXPECT_EQ(copy.next(1), String(u"a"));
  EXPECT_EQ(script.cursor, 2);
  EXPECT_EQ(script.next(1), String(u"b"));
}

// The figures fit a quota of count divided by the argument, rounded up to a whole paragraph: 10 /
// 2 = 5 lines reaches "4", and the page runs on through "6" and the blank line after it, so 8
// slots are used. With one line, 1 / 2 gives 0.
TEST(LineScript, PagesOfTheTenSlotScript) {
  LineScript script = scriptOf({u"1", u"2", u"3", u"", u"4", u"5", u"6", u"", u"7", u"8", u"tag:fin"});
  ASSERT_EQ(script.count, 10);
  EXPECT_EQ(script.nextPage(2), String(u"1\n2\n3\n\n4\n5\n6\n\n"));
  EXPECT_EQ(script.cursor, 8);
  EXPECT_EQ(script.nextPage(2), String(u"7\n8\n"));
  EXPECT_EQ(script.cursor, 10);

  LineScript small = scriptOf({u"a", u"tag:fin"});
  EXPECT_EQ(small.nextPage(2), String());  // quota 0: nothing consumed
  EXPECT_EQ(small.nextPage(0), String());
  EXPECT_EQ(small.cursor, 0);
}

// Through the archive and the engine's text reader, as the game loads its files.

TEST(LineScriptFile, LoadsAndAppendsArchiveEntries) {
  const varnel::FileArchive archive = gametest::ArchiveOf({
      {"EngAssets/Diary/0.txt", gametest::TextFile({"It snowed.", "Mum was late.", "", "I waited.", "tag:fin"})},
      {"EngAssets/Diary/movedShelf.txt", gametest::TextFile({"", "The shelf moved.", "tag:fin"})},
      {"EngAssets/bare.txt", "a\nb\ntag:fin\nnever read"},
  });
  LineScript diary;
  EXPECT_TRUE(diary.load(archive, u"EngAssets/Diary/0.txt"));
  EXPECT_EQ(diary.count, 4);
  // A second load appends: 4 lines and 2 more make 6. The entry's own blank first line starts a
  // new paragraph.
  EXPECT_TRUE(diary.load(archive, u"EngAssets/Diary/movedShelf.txt"));
  EXPECT_EQ(diary.count, 6);
  EXPECT_EQ(diary.next(3), String(u"It snowed.\nMum was late."));
  EXPECT_EQ(diary.next(3), String(u"I waited."));
  EXPECT_EQ(diary.next(3), String(u"The shelf moved."));
  EXPECT_EQ(diary.next(3), String());

  LineScript bare;  // bare LF line ends and no byte-order mark read the same
  EXPECT_TRUE(bare.load(archive, u"EngAssets/bare.txt"));
  EXPECT_EQ(bare.allText(), String(u"a\nb\n"));
}

TEST(LineScriptFile, ExtensionMustBeLowerCaseTxt) {
  // ArchiveOf stores names in lower case. A missing entry would load as true with 1000 lines, so
  // false with a count of 0 shows that the path itself was refused.
  const varnel::FileArchive archive = gametest::ArchiveOf({{"EngAssets/a.TXT", gametest::TextFile({"x", "tag:fin"})}});
  for (const char16_t* path :
       {u"EngAssets/a.TXT", u"EngAssets/a.Txt", u"EngAssets/a.txt ", u"EngAssets/a.tx", u"txt"}) {
    LineScript script;
    EXPECT_FALSE(script.load(archive, path)) << String(path).toUtf8();
    EXPECT_EQ(script.count, 0) << String(path).toUtf8();
  }
}

// A missing entry acts like an empty file and fills all 1000 slots with blank lines. The later
// load then has no room for "x" and fails. A single next steps over the whole blank run, hence
// cursor 1000.
TEST(LineScriptFile, MissingEntryFillsTheScriptAndBlocksAppending) {
  const varnel::FileArchive archive = gametest::ArchiveOf({{"EngAssets/x.txt", gametest::TextFile({"x", "tag:fin"})}});
  LineScript script;
  EXPECT_TRUE(script.load(archive, u"EngAssets/missing.txt"));
  EXPECT_EQ(script.count, 1000);
  EXPECT_FALSE(script.load(archive, u"EngAssets/x.txt"));
  EXPECT_EQ(script.next(1), String());
  EXPECT_EQ(script.cursor, 1000);
}

TEST(LineScriptFile, ShippedTipsSettingsGiveSize13AtScale3) {
  // The settings file as shipped, from the source tree's assets.
  std::ifstream in(std::string(LANTERNFALL_SOURCE_DIR) + "/assets/EngAssets/Tips/config.txt", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const varnel::FileArchive shipped = gametest::ArchiveOf({{"EngAssets/Tips/config.txt", bytes}});
  LineScript config;
  ASSERT_TRUE(config.load(shipped, u"EngAssets/Tips/config.txt"));
  // The values are the second and fourth reads; the reads before them are discarded.
  config.next(1);
  EXPECT_EQ(varnel::ParseInt(config.next(1)), 51);
  config.next(1);
  // Multiplying before the integer division matters, as 576 / 480 alone would give 1. A value of
  // 11 gives 6336 / 480 = 13.2, cut to 13.
  EXPECT_EQ(varnel::ParseInt(config.next(1)) * 576 / 480, 13);
}
