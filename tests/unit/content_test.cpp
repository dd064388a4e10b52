// The game archive as the build embeds it: every text in its format, every picture at its size
// and frame grid, every sound decodable at its rate and length, and every character the game
// draws present in the font that draws it.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <set>
#include <string>

#include "engine/audio/Wave.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/io/TextReader.hpp"
#include "game/scenes/StoryText.hpp"
#include "game/support/LineScript.hpp"

using namespace varnel;

namespace {

// The archive is mounted on the first call and kept for the rest of the run, so all the tests read
// through one shared mount.
const FileArchive& archive() {
  static const FileArchive a(u"/1010");
  return a;
}

// Gives the entry's raw bytes with nothing decoded, so a test can check the byte order mark and
// line ends. The buffer is sized from the reader first, because readAt fills memory that must
// already exist.
std::vector<uint8_t> bytesOf(const String& entry) {
  const ReaderPtr r = archive().load(entry);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(r->size()));
  r->readAt(bytes.data(), 0, r->size());
  return bytes;
}

String readAll(const String& entry) { return TextReader(archive().load(entry)).readAll(); }

// Pads to at least two digits, as the frame pictures' names need: 1 gives "01" and 28 stays "28".
String numbered(const char16_t* prefix, int i, const char16_t* suffix) {
  String n = Format(i);
  if (n.length() < 2) n = u"0" + n;
  return prefix + n + suffix;
}

}  // namespace

TEST(Content, ArchiveMountsWithEveryEntry) {
  ASSERT_TRUE(archive().isOpen());
  EXPECT_GT(archive().entryCount(), 120u);
}

TEST(Content, LineScriptFilesEndWithTheTerminatorAndNoLineEnd) {
  std::vector<String> files = {u"EngAssets/Tips/config.txt",      u"EngAssets/Diary/brokenRadio1to4.txt",
                               u"EngAssets/Diary/movedShelf.txt", u"EngAssets/trueend/ending.txt",
                               u"EngAssets/badend/delay.txt",     u"EngAssets/trueend/delay.txt"};
  for (int d = 0; d <= 6; ++d) files.push_back(u"EngAssets/Diary/" + Format(d) + u".txt");
  for (const String& f : files) {
    const auto bytes = bytesOf(f);
    // Ten bytes are the three of the UTF-8 mark plus the seven of "tag:fin". A shorter file must
    // stop the test here, or the iterator arithmetic below would leave the buffer.
    ASSERT_GE(bytes.size(), 10u) << f.toUtf8();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "\xEF\xBB\xBF") << f.toUtf8();
    // The terminator has to be the very last thing in the file: even one line end after it shifts
    // these seven bytes and fails the check.
    EXPECT_EQ(std::string(bytes.end() - 7, bytes.end()), "tag:fin") << f.toUtf8();
    // Every LF needs a CR just before it. The i > 0 test comes first so that an LF at the start of
    // the file is not compared with a byte before the buffer.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << f.toUtf8() << " has a bare LF";
      }
    }
    lanternfall::LineScript script;
    EXPECT_TRUE(script.load(archive(), f)) << f.toUtf8();
    // A count that reaches 1000 is taken to mean that loading ran past the end without recognising
    // the terminator.
    EXPECT_LT(script.count, 1000) << f.toUtf8() << " lost its terminator";
  }
}

TEST(Content, ExtraDiaryParagraphsStartWithAnEmptyLine) {
  for (const char16_t* f : {u"EngAssets/Diary/brokenRadio1to4.txt", u"EngAssets/Diary/movedShelf.txt"}) {
    lanternfall::LineScript script;
    ASSERT_TRUE(script.load(archive(), f));
    EXPECT_TRUE(script.lines[0].isEmpty()) << String(f).toUtf8();
  }
}

TEST(Content, TipsSettingsAndTimingScripts) {
  lanternfall::LineScript config;
  ASSERT_TRUE(config.load(archive(), u"EngAssets/Tips/config.txt"));
  // These four calls depend on their order: the first and third results are passed over, the
  // second must parse as 51 and the fourth as 11.
  config.next(1);
  EXPECT_EQ(ParseInt(config.next(1)), 51);
  config.next(1);
  EXPECT_EQ(ParseInt(config.next(1)), 11);

  lanternfall::LineScript bad;
  ASSERT_TRUE(bad.load(archive(), u"EngAssets/badend/delay.txt"));
  int timed = 0;
  for (int i = 0; i < bad.count; ++i) {
    const String& line = bad.lines[i];
    // Empty lines carry no timing and are left out of the count.
    if (line.isEmpty()) continue;
    ++timed;
    // indexOf is negative when nothing is found, so requiring more than 0 asks both for a space
    // and for some text before it. In a line such as "5 40" the space is at 1 and the delay is
    // read from "40".
    const long long space = line.indexOf(u" ");
    ASSERT_GT(space, 0);
    const int delay = ParseInt(line.substr(space + 1));
    EXPECT_GE(delay, 10);
    EXPECT_LE(delay, 200);
  }
  // One timed entry for each of the 28 badend pictures checked in
  // PicturesHaveTheirSizesAndFrameGrids; the two numbers have to change together.
  EXPECT_EQ(timed, 28);

  // This script is searched as plain text because some of its entries hold the words "stop" or
  // "blank", which the numeric check above would not accept.
  const String trueScript = readAll(u"EngAssets/trueend/delay.txt");
  for (const char16_t* stop : {u"23 stop", u"52 stop", u"55 stop"}) EXPECT_GE(trueScript.indexOf(stop), 0);
  EXPECT_EQ(trueScript.count(u"blank"), 8u);
}

TEST(Content, TipTextsAreReadWhole) {
  for (int i = 0; i < 10; ++i) {
    const String entry = u"EngAssets/Tips/" + Format(i) + u".txt";
    const auto bytes = bytesOf(entry);
    ASSERT_GE(bytes.size(), 3u) << i;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "\xEF\xBB\xBF") << i;
    const String text = readAll(entry);
    EXPECT_GT(text.length(), 80u) << i;
    // Unlike the line scripts, a tip file has no terminator.
    EXPECT_LT(text.indexOf(u"tag:fin"), 0) << i;
  }
  EXPECT_GE(readAll(u"EngAssets/Tips/2.txt").indexOf(u"♪"), 0);  // the radio show's notes
}

TEST(Content, PicturesHaveTheirSizesAndFrameGrids) {
  // A frameW of 0 marks a picture without a frame grid.
  const struct {
    const char16_t* entry;
    int w, h;
    int frameW, frameH;
  } pictures[] = {
      {u"EngAssets/circleLogo.png", 480, 480, 0, 0},    {u"EngAssets/titleLogo.png", 1000, 670, 0, 0},
      {u"EngAssets/returnButton.png", 30, 24, 0, 0},    {u"EngAssets/calendar.png", 96, 140, 0, 0},
      {u"EngAssets/room.png", 240, 152, 0, 0},          {u"EngAssets/furniture a1.png", 462, 730, 33, 73},
      {u"EngAssets/character1.png", 297, 657, 33, 73},  {u"EngAssets/neighbor/0315rinjin1.png", 288, 160, 48, 32},
      {u"EngAssets/stuffed_roll.png", 240, 2160, 0, 0}, {u"EngAssets/trueend/waku.png", 192, 132, 0, 0},
  };
  for (const auto& p : pictures) {
    const Image image(*archive().load(p.entry));
    EXPECT_EQ(image.width(), p.w) << String(p.entry).toUtf8();
    EXPECT_EQ(image.height(), p.h) << String(p.entry).toUtf8();
    // Skipping pictures without a grid also avoids a remainder by zero. A 462 x 730 sheet of 33 x
    // 73 frames divides evenly into 14 columns and 10 rows.
    if (p.frameW) {
      EXPECT_EQ(image.width() % p.frameW, 0) << String(p.entry).toUtf8();
      EXPECT_EQ(image.height() % p.frameH, 0) << String(p.entry).toUtf8();
    }
  }
  for (int i = 1; i <= 28; ++i) {
    const Image frame(*archive().load(numbered(u"EngAssets/badend/badend", i, u".png")));
    EXPECT_EQ(frame.size(), Point(192, 132)) << "badend " << i;
  }
  for (int i = 1; i <= 60; ++i) {
    const Image frame(*archive().load(numbered(u"EngAssets/trueend/trueend", i, u".png")));
    EXPECT_EQ(frame.size(), Point(192, 132)) << "trueend " << i;
  }
}

TEST(Content, EverySoundDecodesAtItsRateAndLength) {
  // The length is in sample frames, one left and right pair each, so 26460 frames at 22050 Hz last
  // 1.2 seconds.
  const struct {
    const char16_t* entry;
    uint32_t rate;
    std::size_t frames;
  } sounds[] = {
      {u"EngAssets/sound/original/original/tsuki.mp3", 44100, 2860857},
      {u"EngAssets/sound/original/original/oyasumi.mp3", 44100, 2822841},
      {u"EngAssets/sound/original/original/one_week.mp3", 44100, 2351673},
      {u"EngAssets/sound/original/original/estate.mp3", 44100, 2540601},
      {u"EngAssets/sound/original/original/r.mp3", 44100, 1808100},
      {u"EngAssets/sound/original/original/kaze.wav", 44100, 1323441},
      {u"EngAssets/sound/se_old_pack00/paper01.wav", 44100, 34398},
      {u"EngAssets/sound/freeSound/game01/game01/button01b.mp3", 44100, 39690},
      {u"EngAssets/sound/se_old_pack00/puu40.wav", 22050, 26460},
      {u"EngAssets/sound/se_old_pack00/drag01.wav", 44100, 50714},
      {u"EngAssets/sound/se_old_pack00/crash14.wav", 44100, 70560},
      {u"EngAssets/sound/original/SE/gatyan2.wav", 44100, 28665},
      {u"EngAssets/sound/original/SE/osiire.wav", 44100, 50714},
      {u"EngAssets/sound/pocketsound/soundlogo38.mp3", 44100, 114660},
      {u"EngAssets/sound/freeSound/game01/game01/button03b.mp3", 44100, 9702},
      {u"EngAssets/sound/pocketsound/cancel7.mp3", 44100, 149940},
  };
  for (const auto& s : sounds) {
    const Wave wave = DecodeWave(archive().load(s.entry));
    EXPECT_EQ(wave.sampleRate(), s.rate) << String(s.entry).toUtf8();
    // The match is exact, so a decoder that keeps or trims a different amount of MP3 padding fails
    // here even if the sound seems the same.
    EXPECT_EQ(wave.size(), s.frames) << String(s.entry).toUtf8();
  }
}

TEST(Content, EveryCharacterIsInTheFontThatDrawsIt) {
  FT_Library ft = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  // Returns the characters the font lacks as UTF-8. An empty result means full coverage, and a
  // failed comparison prints the very characters that are absent.
  const auto missing = [&](const char16_t* fontEntry, const std::vector<String>& texts) {
    // FreeType does not copy a memory font, so these bytes must stay alive until FT_Done_Face.
    const auto bytes = bytesOf(fontEntry);
    FT_Face face = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion returns no value and this lambda must
    // return a string.
    EXPECT_EQ(FT_New_Memory_Face(ft, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    // A set, so a character missing from many texts is reported once.
    std::set<char16_t> absent;
    // Control characters such as line ends are skipped because they need no glyph.
    // FT_Get_Char_Index gives 0 when the font has no glyph for a character.
    for (const String& text : texts)
      for (char16_t c : text)
        if (c >= 0x20 && c != 0x7F && FT_Get_Char_Index(face, c) == 0) absent.insert(c);
    FT_Done_Face(face);
    String out;
    for (char16_t c : absent) out += c;
    return out.toUtf8();
  };

  // Only what is put into this list is checked against the body font. The literals are copies that
  // must be kept up by hand, while the story tables and text files added below follow their
  // sources.
  std::vector<String> body = {u"You never woke up again.",
                              u"Please choose a Tip to display.",
                              u"what should I do today?",
                              u"should I choose the ?",
                              u"Tip was unlocked.",
                              u"0123456789 Locked",
                              u"Start Tips Quit",
                              u"123  EeAaTtiosnr",
                              u"mondaytuesdaywednesdaythursdayfridaysaturdaysunday, december"};
  for (const char16_t* t : story::kItemNames) body.push_back(t);
  for (const char16_t* t : story::kItemDescriptions) body.push_back(t);
  for (const char16_t* t : story::kNeighbourLines) body.push_back(t);
  for (const char16_t* t : story::kMonologue) body.push_back(t);
  for (int d = 0; d <= 6; ++d) body.push_back(readAll(u"EngAssets/Diary/" + Format(d) + u".txt"));
  body.push_back(readAll(u"EngAssets/Diary/brokenRadio1to4.txt"));
  body.push_back(readAll(u"EngAssets/Diary/movedShelf.txt"));
  body.push_back(readAll(u"EngAssets/trueend/ending.txt"));
  std::vector<String> tips;
  for (int i = 0; i < 10; ++i) tips.push_back(readAll(u"EngAssets/Tips/" + Format(i) + u".txt"));
  // The tip texts' notes are drawn in the decoration font, the rest in the body font.
  for (String t : tips) body.push_back(t.replaced(u"♪", u""));

  EXPECT_EQ(missing(u"EngAssets/Font/LesliesHand.ttf", body), "");
  // The wide space between "Yes" and "[X]" is U+3000, not an ASCII space, so this font needs a
  // glyph for it too.
  EXPECT_EQ(missing(u"EngAssets/Font/GenShinGothic-Normal.ttf",
                    {u"LOG", u"[Z]: Yes　[X]:No", u"Do you want to return to the main menu?",
                     u"Do you want to skip the credits?",
                     u"mondaytuesdaywednesdaythursdayfridaysaturdaysunday, december 0123456789"}),
            "");
  EXPECT_EQ(missing(u"EngAssets/Font/YomogiFont.ttf", {u"Presented by Tidewell", u"♪   "}), "");
  // Each call of missing has already released its own face, so only the library is left to close.
  FT_Done_FreeType(ft);
}
