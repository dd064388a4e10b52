// Fonts: family names from the name tables, creation and its messages, layout (line feeds,
// tabs, first-glyph shift, widths), rendering into images, and the glyph atlas's shelves and
// growth. Runs with no GPU: the atlas keeps its CPU copy and drawing only records.
#include "engine/font/Font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/font/FontFace.hpp"
#include "engine/font/FontService.hpp"
#include "engine/font/GlyphAtlas.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/TextureManager.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/io/EmbeddedResources.hpp"

using namespace varnel;

namespace {

const String kGothic = String::FromUtf8("源真ゴシック Normal");
const String kYomogi = String::FromUtf8("よもぎフォント");
const String kLeslie = u"LesliesHand";

std::string FontPath(const char* file) {
  return std::string(LANTERNFALL_SOURCE_DIR) + "/assets/EngAssets/Font/" + file;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> BuiltInFace() {
  const EmbeddedResource* r = FindEmbeddedResource(64600);
  return r ? std::vector<uint8_t>(r->data, r->data + r->size) : std::vector<uint8_t>();
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<VarnelEngine>();
    ASSERT_TRUE(VarnelEngine::GetFont()->init());
    Log::SetObserver([this](LogLevel level, const String& text) { logged_.push_back({level, text.toUtf8()}); });
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    engine_.reset();
  }
  void registerGameFonts() {
    for (const char* file : {"GenShinGothic-Normal.ttf", "YomogiFont.ttf", "LesliesHand.ttf"}) {
      ByteArray reader(ReadFile(FontPath(file)));
      ASSERT_TRUE(FontManager::Register(reader)) << file;
    }
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& [level, text] : logged_) out.push_back(text);
    return out;
  }

  std::unique_ptr<VarnelEngine> engine_;
  std::vector<std::pair<LogLevel, std::string>> logged_;
};

// Columns and rows of the image that carry ink (alpha above 0).
struct Ink {
  int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
};
Ink InkIn(const Image& image, int y0 = 0, int y1 = -1) {
  Ink ink;
  if (y1 < 0) y1 = image.height();
  for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y).a > 0) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

}  // namespace

TEST(FontRegistry, FindsFamiliesByEveryNameTheyDeclare) {
  auto registry = CreateFontRegistry();
  ASSERT_TRUE(registry->addMemory(ReadFile(FontPath("GenShinGothic-Normal.ttf"))));
  ASSERT_TRUE(registry->addMemory(ReadFile(FontPath("YomogiFont.ttf"))));
  ASSERT_TRUE(registry->addFile(String::FromUtf8(FontPath("LesliesHand.ttf"))));
  EXPECT_FALSE(registry->addMemory({1, 2, 3, 4}));
  EXPECT_FALSE(registry->addFile(u"/nonexistent/font.ttf"));
  EXPECT_EQ(registry->fileCount(), 3u);
  const struct {
    String name;
    bool found;
  } cases[] = {
      {kGothic, true},        {kYomogi, true},         {kLeslie, true},
      {u"lesliesHAND", true},  // ASCII letters compare without case
      {u"LesliesHan", false}, {u"DejaVu Sans", false}, {String::FromUtf8("よもぎ"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(registry->hasFamily(c.name), c.found) << c.name.toUtf8();
}

TEST_F(FontTest, RegisteredFamiliesAreFoundAndUnknownOnesFallBack) {
  const String sample = u"Hello, world 0123";
  const int fallbackWidth = Font(20, u"No Such Family")(sample).region().w;
  EXPECT_EQ(Font(20, u"DejaVu Sans")(sample).region().w, fallbackWidth);
  EXPECT_EQ(Font(20, kLeslie)(sample).region().w, fallbackWidth);  // not registered yet
  registerGameFonts();
  // Two texts of different letters, so that two faces can hardly measure alike in both.
  const String other = u"mwMW iljt";
  std::set<std::pair<int, int>> widths{{fallbackWidth, Font(20, u"No Such Family")(other).region().w}};
  for (const String& name : {kGothic, kYomogi, kLeslie}) {
    const Font font(20, name);
    EXPECT_NE(font.id(), 0u) << name.toUtf8();
    EXPECT_EQ(font.size(), 20);
    EXPECT_EQ(font.height(), 40);
    EXPECT_GT(font.ascent(), 20);
    EXPECT_LT(font.ascent(), 40);
    widths.insert({font(sample).region().w, font(other).region().w});
  }
  EXPECT_EQ(widths.size(), 4u);  // three faces of their own, none of them the fallback
  EXPECT_TRUE(logged_.empty());
}

TEST_F(FontTest, InvalidRequestsGiveTheNullFontWithTheirMessages) {
  const std::string failed = "CFont: Font の作成に失敗しました。";
  const struct {
    int size;
    String name;
    std::vector<std::string> expected;
  } cases[] = {
      {0, kLeslie, {"Font のサイズは 1 以上 128 以下にしてください。", failed}},
      {129, kLeslie, {"Font のサイズは 1 以上 128 以下にしてください。", failed}},
      {-5, kLeslie, {"Font のサイズは 1 以上 128 以下にしてください。", failed}},
      {20, String(32, u'x'), {"フォントの名前が長すぎるため、Font の作成に失敗しました。", failed}},
      {20, String(), {"CFont: 空のフォント名です。"}},
  };
  for (const auto& c : cases) {
    logged_.clear();
    const Font font(c.size, c.name);
    EXPECT_EQ(font.id(), 0u);
    EXPECT_EQ(messages(), c.expected) << c.size;
    // The null font: the built-in face at size 24.
    EXPECT_EQ(font.size(), 24);
    EXPECT_EQ(font.height(), 48);
  }
  logged_.clear();
  EXPECT_NE(Font(20, String(31, u'x')).id(), 0u);  // 31 units is still a name
  EXPECT_NE(Font(1, kLeslie).id(), 0u);
  EXPECT_NE(Font(128, kLeslie).id(), 0u);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(FontTest, RegistrationByReaderAndByPath) {
  const String path = String::FromUtf8(FontPath("YomogiFont.ttf"));
  const struct {
    bool ok;
    std::string message;
    bool (*call)(const String&);
  } steps[] = {
      {true, "", [](const String& p) { return FontManager::Register(p); }},
      {true, "フォント \"" + path.toUtf8() + "\" はすでにシステムに登録されています。",
       [](const String& p) { return FontManager::Register(p); }},
      {false, "システムに登録しようとしたフォント \"/no/such.ttf\" が見つかりませんでした。",
       [](const String&) { return FontManager::Register(String(u"/no/such.ttf")); }},
      {true, "", [](const String&) { return FontManager::Register(String(u"/64600")); }},
      {true, "フォント \"/64600\" はすでにシステムに登録されています。",
       [](const String&) { return FontManager::Register(String(u"/64600")); }},
      {false, "IReader からのフォントのシステム登録に失敗しました。",
       [](const String&) { return FontManager::Register(String(u"/64999")); }},
      {false, "IReader からのフォントのシステム登録に失敗しました。",
       [](const String&) {
         ByteArray closed;
         return FontManager::Register(closed);
       }},
      {false, "IReader からのフォントのシステム登録に失敗しました。",
       [](const String&) { return FontManager::Register(ReaderPtr()); }},
      {false, "IReader からのフォントのシステム登録に失敗しました。",
       [](const String&) {
         ByteArray notAFont(std::vector<uint8_t>(64, 7));
         return FontManager::Register(notAFont);
       }},
  };
  for (const auto& s : steps) {
    logged_.clear();
    EXPECT_EQ(s.call(path), s.ok) << s.message;
    EXPECT_EQ(messages(), s.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.message});
  }
  EXPECT_NE(Font(16, kYomogi)(u"abc").region().w, Font(16, u"DejaVu Sans")(u"abc").region().w);
}

TEST_F(FontTest, LinesSpacesAndTabs) {
  registerGameFonts();
  const Font font(20, kLeslie);
  const int space = font(u" ").region().w;
  ASSERT_GT(space, 0);
  const struct {
    const char16_t* text;
    double lineHeight;
    int width;  // -1: not checked
    int height;
  } cases[] = {
      {u"    ", 1.0, 4 * space, 40},  // spaces measure the sum of their advances
      {u"\t", 1.0, 8 * space, 40},    // a tab is eight spaces
      {u"\t\t", 1.0, 16 * space, 40},
      {u"ab\t", 1.0, 8 * space, 40},  // to the next stop, not eight spaces further
      {u"A\nB", 1.0, -1, 80},         // two line spacings
      {u"A\nB", 1.5, -1, 120},
      {u"A\n", 1.0, -1, 40},  // a final line feed starts no line
      {u"\n\n", 1.0, 0, 80},  // lines are counted at the unit after a line feed
      {u"", 1.0, 0, 40},
  };
  for (const auto& c : cases) {
    const Rect r = font(c.text).region({3, 4}, c.lineHeight);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 4);
    if (c.width >= 0) {
      EXPECT_EQ(r.w, c.width) << String(c.text).toUtf8();
    }
    EXPECT_EQ(r.h, c.height) << String(c.text).toUtf8();
  }
  // Drawing lays out the same way and returns the same size.
  const RectF drawn = font(u"Tab\there\nand two lines").draw(10.0, 20.0);
  const Rect measured = font(u"Tab\there\nand two lines").region();
  EXPECT_EQ(drawn, RectF(10, 20, measured.w, measured.h));
}

TEST_F(FontTest, OverwriteShiftsTheFirstGlyphAndClipsAtTheEdge) {
  registerGameFonts();
  const Font font(20, kLeslie);
  const int spacing = font.height();
  const Color ink(200, 100, 50, 255);

  Image image(200, 120, Color(0, 0, 0, 0));
  const Rect r = font(u"A\nB").overwrite(image, {30, 10}, ink);
  EXPECT_EQ(r, Rect(30, 10, font(u"A\nB").region().w, 2 * spacing));
  const Ink first = InkIn(image, 10, 10 + spacing);
  const Ink second = InkIn(image, 10 + spacing, 10 + 2 * spacing);
  EXPECT_EQ(first.left, 30);  // each line's ink starts at the position, whatever the bearing
  EXPECT_EQ(second.left, 30);
  EXPECT_GE(second.top, 10 + spacing);
  // Pixels under a glyph take the colour, coverage in alpha; nothing is blended.
  EXPECT_EQ(image.at(first.left, first.bottom).r, 200);
  EXPECT_EQ(image.at(first.left, first.bottom).b, 50);

  // A leading tab moves the pen exactly eight spaces; after a space the glyph is not shifted
  // by its bearing either, so the two inks lie seven spaces apart.
  Image tabbed(400, 60, Color(0, 0, 0, 0)), spaced(400, 60, Color(0, 0, 0, 0));
  font(u"\tB").overwrite(tabbed, {0, 0}, ink);
  font(u" B").overwrite(spaced, {0, 0}, ink);
  const int space = font(u" ").region().w;
  EXPECT_EQ(InkIn(tabbed).left - InkIn(spaced).left, 7 * space);

  // At the right edge the glyphs are clipped, not refused.
  Image narrow(40, 50, Color(9, 9, 9, 9));
  const Rect clipped = font(u"WWWW").overwrite(narrow, {30, 0}, ink);
  EXPECT_GT(clipped.w, 10);
  const Ink edge = InkIn(narrow);
  EXPECT_EQ(edge.right, 39);
  EXPECT_EQ(narrow.at(0, 0), Color(9, 9, 9, 9));  // outside every box: untouched
}

TEST_F(FontTest, OverwriteKeepsTheInkOfAGlyphWhoseBoxTheNextOneOverlaps) {
  registerGameFonts();
  // At the game's small sizes a glyph with a left overhang ('t', 'j') starts its box inside the
  // glyph before it; the empty corner of its box must not wipe that glyph's last column.
  const Color ink(237, 226, 209, 255);
  for (int size : {7, 9, 11}) {
    const Font font(size, kLeslie);
    for (const String pair : {u"ot", u"nj", u"rt", u"o t"}) {
      Image alone(80, 40, Color(0, 0, 0, 0)), both(80, 40, Color(0, 0, 0, 0));
      font(String(1, pair[0])).overwrite(alone, {2, 2}, ink);
      font(pair).overwrite(both, {2, 2}, ink);
      for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
          ASSERT_GE(both.at(x, y).a, alone.at(x, y).a)
              << "size " << size << ", \"" << pair.toUtf8() << "\" at " << x << "," << y;
    }
  }
}

TEST_F(FontTest, BitmapStylesHaveNoSmoothingAndBoldIsWider) {
  registerGameFonts();
  const auto render = [](const Font& font) {
    Image image(300, 60, Color(0, 0, 0, 0));
    font(u"Sway&go").overwrite(image, {0, 0}, Color(255, 255, 255, 255));
    return image;
  };
  const auto levels = [&](const Font& font) {
    const Image image = render(font);
    std::set<int> seen;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) seen.insert(image.at(x, y).a);
    return seen;
  };
  EXPECT_EQ(levels(Font(20, kLeslie, FontStyle::Bitmap)), (std::set<int>{0, 255}));
  EXPECT_GT(levels(Font(20, kLeslie)).size(), 10u);
  const String text = u"Holding the lantern";
  EXPECT_GT(Font(20, kLeslie, FontStyle::Bold)(text).region().w, Font(20, kLeslie)(text).region().w);
  // Slanted: the tops of the glyphs lean to the right of their feet.
  const Ink upright = InkIn(render(Font(20, kLeslie)), 0, 20);
  const Ink slanted = InkIn(render(Font(20, kLeslie, FontStyle::Italic)), 0, 20);
  EXPECT_GT(slanted.right, upright.right);
}

// The body and label fonts ask (in their 'gasp' table) for one level, fitted to the pixel grid,
// at both windows' sizes, the menu's included, and for smooth greys in the fullscreen frame.
TEST_F(FontTest, TheGameFontsAreDrawnInOneLevelAtTheWindowsSizes) {
  registerGameFonts();
  const auto levels = [](const Font& font) {
    Image image(300, 60, Color(0, 0, 0, 0));
    font(u"Sway&go, lanternfall").overwrite(image, {0, 0}, Color(255, 255, 255, 255));
    std::set<int> seen;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) seen.insert(image.at(x, y).a);
    return seen;
  };
  const struct {
    const String& family;
    int small;       // the size at a window 384 pixels high
    int large;       // the size at a window 576 pixels high
    int fullscreen;  // the size in a frame 960 pixels high
  } cases[] = {{kLeslie, 7, 11, 19}, {kGothic, 8, 12, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(levels(Font(c.small, c.family)), (std::set<int>{0, 255})) << c.family.toUtf8();
    EXPECT_EQ(levels(Font(c.large, c.family)), (std::set<int>{0, 255})) << c.family.toUtf8();
    EXPECT_GT(levels(Font(c.fullscreen, c.family)).size(), 10u) << c.family.toUtf8();
  }
  EXPECT_EQ(levels(Font(14, kLeslie)), (std::set<int>{0, 255}));  // the larger window's menu
  EXPECT_EQ(levels(Font(15, kLeslie)), (std::set<int>{0, 255}));  // and its tip reader
  EXPECT_GT(levels(Font(24, kLeslie)).size(), 10u);               // the fullscreen frame's menu
  EXPECT_GT(levels(Font(6, kYomogi)).size(), 10u);                // too fine to fit the grid: always smooth
}

TEST_F(FontTest, DrawCenterUsesIntegerHalves) {
  registerGameFonts();
  const Font font(20, kLeslie);
  // Find a text of odd width, so that the integer halving shows.
  String text = u"i";
  while (font(text).region().w % 2 == 0) text += u'i';
  const Rect r = font(text).region();
  const RectF drawn = font(text).drawCenter(100.0, 50.0);
  EXPECT_EQ(drawn.x, 100 - r.w / 2);
  EXPECT_EQ(drawn.y, 50 - r.h / 2);
  const RectF centred = font(text).regionCenter({100.0, 50.0});
  EXPECT_DOUBLE_EQ(centred.x, 100 - r.w / 2.0);
  EXPECT_DOUBLE_EQ(centred.w, r.w);
}

// FreeType's one-level renderer gives a space a 1 x 1 bitmap; the space must still have no black
// box, or a text ending in spaces would measure short at the small window's sizes.
TEST_F(FontTest, SpacesHaveNoBoxAtOneLevelSizesEither) {
  registerGameFonts();
  const struct {
    const String& family;
    int size;
    FontStyle style;
  } cases[] = {
      {kLeslie, 7, FontStyle::Regular},  // one level by the font's 'gasp' table
      {kGothic, 8, FontStyle::Regular},
      {kLeslie, 20, FontStyle::Bitmap},   // one level by style
      {kLeslie, 19, FontStyle::Regular},  // smooth
  };
  for (const auto& c : cases) {
    const Font font(c.size, c.family, c.style);
    const int space = font(u" ").region().w;
    EXPECT_GT(space, 1) << c.family.toUtf8() << " " << c.size;
    EXPECT_EQ(font(u"\t").region().w, 8 * space) << c.family.toUtf8() << " " << c.size;
    EXPECT_EQ(font(u"ab  ").region().w, font(u"ab").region().w + 2 * space) << c.family.toUtf8() << " " << c.size;
    EXPECT_EQ(font(u"ab  \n").region().w, font(u"ab").region().w + 2 * space) << c.family.toUtf8() << " " << c.size;
  }
}

// The body font carries hand-drawn glyphs for its size at the small window (10 pixels per em),
// which the rasteriser takes in place of the outlines there, and only there: there the "c" is
// open on its right (fitted from the outline it closed into an "o").
TEST_F(FontTest, TheSmallWindowsBodyGlyphsComeFromTheFontsOwnBitmaps) {
  registerGameFonts();
  const auto rows = [](const Font& font, const String& text) {
    Image image(4 * font.height(), 2 * font.height(), Color(0, 0, 0, 0));
    font(text).overwrite(image, {0, 0}, Color(255, 255, 255, 255));
    const Ink ink = InkIn(image);
    std::vector<std::string> out;
    for (int y = ink.top; y <= ink.bottom; ++y) {
      std::string row;
      for (int x = ink.left; x <= ink.right; ++x) row += image.at(x, y).a > 0 ? '#' : '.';
      out.push_back(row);
    }
    return out;
  };
  EXPECT_EQ(rows(Font(7, kLeslie), u"c"), (std::vector<std::string>{".###", "#...", "#...", "#...", ".###"}));
  // One size up the outlines serve again: the same letter, larger.
  EXPECT_GT(rows(Font(8, kLeslie), u"c").size(), 5u);
}

// The tip announcement centres "♪" and 27 spaces of the decoration font over the centred title
// of tip 2 in the body font: the note must land in the title's four leading spaces (at most a
// pixel into the margin), clear of its "H", at the small and large windows and at full screen.
TEST_F(FontTest, TheTipAnnouncementsNoteStandsClearOfTheTitle) {
  registerGameFonts();
  const String title = u"    Hanabira Rin's Anything Hour!";
  const String note = String(u"♪") + String(title.length() - 6, u' ');
  const Color ink(255, 255, 255, 255);
  for (const auto& [w, h] : {std::pair{480, 384}, std::pair{720, 576}, std::pair{1920, 1080}}) {
    const Font body(static_cast<int>(9.5 * h / 480.0), kLeslie);
    const Font decoration(static_cast<int>(8.5 * h / 480.0), kYomogi);
    const int cx = w / 2;
    const int titleX = static_cast<int>(cx - body(title).region().w / 2.0);  // a centred text box
    const int noteX = cx - decoration(note).region().w / 2;                  // drawCenter
    Image titleImage(w, 3 * body.height(), Color(0, 0, 0, 0)), noteImage(w, 3 * body.height(), Color(0, 0, 0, 0));
    body(title).overwrite(titleImage, {titleX, 0}, ink);
    decoration(note).overwrite(noteImage, {noteX, 0}, ink);
    const Ink letters = InkIn(titleImage), mark = InkIn(noteImage);
    // In the title's leading spaces; at 576 the grid-fitted title starts a pixel right of the note.
    EXPECT_GE(mark.left, titleX - 1) << h;
    EXPECT_GE(letters.left - mark.right - 1, 3)
        << h << ": note ends at " << mark.right << ", \"H\" begins at " << letters.left;
  }
}

// ---- the atlas ----------------------------------------------------------------------------------

namespace {

class RecordingTexture final : public IAtlasTexture {
 public:
  bool isEmpty() const override { return sizes.empty(); }
  bool create(int32_t w, int32_t h) override {
    sizes.push_back({w, h});
    uploads.clear();
    return true;
  }
  bool upload(const Rect& rect, const uint8_t*, int32_t stride) override {
    uploads.push_back(rect);
    EXPECT_EQ(stride, GlyphAtlas::kWidth);
    return true;
  }
  std::vector<Point> sizes;
  std::vector<Rect> uploads;  // since the last create
};

// The built-in face sized to a cell height, with the registry that holds its bytes.
struct BuiltIn {
  explicit BuiltIn(int32_t cellHeight) {
    registry->addMemory(BuiltInFace());
    FaceRequest request;
    request.family = u"DejaVu Sans";
    request.cellHeight = cellHeight;
    face = registry->open(request);
  }
  std::unique_ptr<IFontRegistry> registry = CreateFontRegistry();
  std::unique_ptr<ISizedFace> face;
};

bool Overlap(const Glyph& a, const Glyph& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(GlyphAtlas, InitialHeightsBySize) {
  for (auto [size, height] :
       {std::pair{1, 160}, {16, 160}, {17, 256}, {32, 256}, {33, 384}, {64, 384}, {65, 512}, {128, 512}})
    EXPECT_EQ(GlyphAtlas::InitialHeight(size), height) << size;
}

TEST(GlyphAtlas, GrowsByHalfAndCachesTheWholeTextInOneCall) {
  const BuiltIn builtIn(256);
  ASSERT_TRUE(builtIn.face);
  ISizedFace* face = builtIn.face.get();
  auto texture = std::make_unique<RecordingTexture>();
  RecordingTexture& recorded = *texture;
  GlyphAtlas atlas(*face, 128, std::move(texture));

  const String text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  atlas.cache(text);
  // 52 large glyphs need far more than the first 1024 x 512.
  ASSERT_GE(recorded.sizes.size(), 2u);
  for (std::size_t i = 0; i < recorded.sizes.size(); ++i) {
    const int expected = i == 0 ? 512 : recorded.sizes[i - 1].y + recorded.sizes[i - 1].y / 2;
    EXPECT_EQ(recorded.sizes[i], Point(1024, expected));
  }
  EXPECT_EQ(atlas.height(), recorded.sizes.back().y);
  EXPECT_EQ(atlas.glyphCount(), std::set<char16_t>(text.begin(), text.end()).size());

  // Every glyph is in the atlas, uploaded alone, not overlapping another, with its pixels.
  std::vector<Glyph> placed;
  GlyphBitmap bitmap;
  for (char16_t unit : text) {
    const Glyph* g = atlas.find(unit);
    ASSERT_TRUE(g && g->hasBitmap);
    EXPECT_NE(std::find(recorded.uploads.begin(), recorded.uploads.end(), Rect(g->x, g->y, g->w, g->h)),
              recorded.uploads.end());
    for (const Glyph& other : placed) EXPECT_FALSE(Overlap(*g, other));
    placed.push_back(*g);
    ASSERT_TRUE(face->render(unit, bitmap));
    ASSERT_EQ(bitmap.metrics.boxWidth, g->w);
    for (int y = 0; y < g->h; ++y)
      for (int x = 0; x < g->w; ++x)
        ASSERT_EQ(atlas.pixels()[std::size_t(g->y + y) * atlas.width() + g->x + x], bitmap.coverage[y * g->w + x]);
  }
  EXPECT_EQ(recorded.uploads.size(), placed.size());

  // Once cached, nothing is rasterised or uploaded again.
  const uint64_t rasterised = atlas.rasterisedCount();
  const std::size_t uploads = recorded.uploads.size();
  atlas.cache(text);
  EXPECT_EQ(atlas.rasterisedCount(), rasterised);
  EXPECT_EQ(recorded.uploads.size(), uploads);
}

TEST(GlyphAtlas, ShelvesAndControlUnits) {
  const BuiltIn builtIn(40);
  ASSERT_TRUE(builtIn.face);
  ISizedFace* face = builtIn.face.get();
  GlyphAtlas atlas(*face, 20, nullptr);
  atlas.cache(u"\t\n\x01 AB");
  for (char16_t unit : {u'\t', u'\n', u'\x01', u' '}) {
    ASSERT_TRUE(atlas.find(unit));
    EXPECT_FALSE(atlas.find(unit)->hasBitmap);
    EXPECT_EQ(atlas.find(unit)->w, 0);
  }
  const Glyph a = *atlas.find(u'A');
  const Glyph b = *atlas.find(u'B');
  EXPECT_EQ(a.x, 0);  // the first glyph of a shelf at its left edge
  EXPECT_EQ(b.x, a.x + a.w + 1 + 2);
  // Same shelf, same baseline: the box tops differ by the difference of the origins.
  EXPECT_EQ(a.y - a.yOffset, b.y - b.yOffset);
  // A shelf holds what fits in 1024 pixels, then the next starts one cell lower.
  String many;
  for (char16_t c = u'!'; c < 0x7F; ++c) many += c;
  atlas.cache(many + many);
  int lowest = 0;
  for (char16_t c : many) lowest = std::max(lowest, atlas.find(c)->y - atlas.find(c)->yOffset);
  EXPECT_EQ(lowest % face->cellHeight(), 0);
  EXPECT_GE(lowest, face->cellHeight());
}

// ---- drawing through the 2D batch, with the null GPU ---------------------------------------------

namespace {

class FontDrawTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    textures = dynamic_cast<CTextureD3D11*>(VarnelEngine::GetTexture());
    ASSERT_NE(textures, nullptr);
    textures->setDevice(CreateNullTextureDevice());
    ASSERT_TRUE(textures->init());
    renderer = dynamic_cast<CD3D11Renderer2D*>(VarnelEngine::GetRenderer2D());
    ASSERT_NE(renderer, nullptr);
    renderer->setBackend(CreateNullRenderer2DBackend(gpu));
    ASSERT_TRUE(renderer->init());
    renderer->setTargetSize(640, 480);
    registerGameFonts();
    logged_.clear();
  }

  // The recorded glyph quads as they would land on a transparent target: every quad replaces
  // its pixels with the vertex colour and the atlas's coverage as alpha.
  Image composite(int width, int height) const {
    Image out(width, height, Color(0, 0, 0, 0));
    uint32_t atlasId = 0;
    for (const auto& c : renderer->commands())
      if (c.kind == Renderer2DCommandKind::SetPSTexture && c.payload[0] != 0) atlasId = c.payload[0];
    const Image atlas = textures->read(atlasId);
    EXPECT_FALSE(atlas.isEmpty());
    const auto vertices = renderer->batch().segmentVertices(0);
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
      const Vertex2D& tl = vertices[q];
      const Vertex2D& br = vertices[q + 3];
      const int u0 = int(std::lround(tl.u * atlas.width())), v0 = int(std::lround(tl.v * atlas.height()));
      for (int y = int(tl.y); y < int(br.y); ++y)
        for (int x = int(tl.x); x < int(br.x); ++x) {
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const uint8_t a = atlas.at(u0 + x - int(tl.x), v0 + y - int(tl.y)).a;
          out.at(x, y) = Color(tl.color.r, tl.color.g, tl.color.b, uint8_t(a * tl.color.a / 255));
        }
    }
    return out;
  }

  std::shared_ptr<NullBackendLog> gpu = std::make_shared<NullBackendLog>();
  CTextureD3D11* textures = nullptr;
  CD3D11Renderer2D* renderer = nullptr;
};

}  // namespace

TEST_F(FontDrawTest, GlyphRunsOfOneFontMergeIntoOneDraw) {
  const Font font(16, kLeslie);
  const Color color(40, 30, 20, 255);
  font(u"The lantern").draw(10, 10, color);
  font(u"falls").draw(10, 50, color);
  font(u"tonight.").draw(10, 90, color);
  const Image drawn = composite(640, 480);
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 1u);
  EXPECT_EQ(gpu->draws[0].pixelKind, 2u);  // colour times the atlas's alpha
  const int inked = int(String(u"Thelanternfallstonight.").length());
  EXPECT_EQ(gpu->draws[0].indexCount, uint32_t(6 * inked));

  // What the quads show is what rendering into an image gives.
  Image expected(640, 480, Color(0, 0, 0, 0));
  font(u"The lantern").overwrite(expected, {10, 10}, color);
  font(u"falls").overwrite(expected, {10, 50}, color);
  font(u"tonight.").overwrite(expected, {10, 90}, color);
  EXPECT_TRUE(drawn == expected);

  // Three fonts are three atlases, so three draws.
  gpu->draws.clear();
  Font(16, kGothic)(u"one").draw(0, 0);
  Font(16, kYomogi)(u"two").draw(0, 40);
  font(u"three").draw(0, 80);
  renderer->flush();
  EXPECT_EQ(gpu->draws.size(), 3u);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(FontDrawTest, AFullAtlasGrowsAndTheSameDrawIsCorrect) {
  const Font font(128, kLeslie);
  String text;
  for (char16_t c = u'A'; c <= u'Z'; ++c) text += c;
  const Color color(255, 255, 255, 200);
  const RectF r = font(text).draw(0, 0, color);
  EXPECT_EQ(r.h, 256);
  const Image drawn = composite(int(r.w) + 1, 256);
  Image expected(int(r.w) + 1, 256, Color(0, 0, 0, 0));
  font(text).overwrite(expected, {0, 0}, color);
  EXPECT_TRUE(drawn == expected);
  // The atlas texture bound last is taller than the first one for size 128 (512).
  uint32_t atlasId = 0;
  for (const auto& c : renderer->commands())
    if (c.kind == Renderer2DCommandKind::SetPSTexture && c.payload[0] != 0) atlasId = c.payload[0];
  EXPECT_GE(textures->size(atlasId).y, 768);
  EXPECT_EQ(textures->format(atlasId), TextureFormat::A8_Unorm);
  EXPECT_TRUE(logged_.empty());
}
