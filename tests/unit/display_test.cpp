// The presenter's placement of the frame in the window, the pointer mapped back through it, the
// choice of scale, and the display settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics/Presenter.hpp"
#include "engine/platform/DisplaySettings.hpp"
#include "tests/unit/io_helpers.hpp"

using namespace varnel;

TEST(PlaceFrame, WholeFactorsCentredOrReducedToFit) {
  const struct {
    Point frame, drawable;
    Rect dest;
    int factor;
    bool fills;
  } cases[] = {
      // The window the frame asked for: drawn as it is.
      {{720, 576}, {720, 576}, {0, 0, 720, 576}, 1, true},
      // A 1920 x 1080 screen: the scale-5 frame centred on bars.
      {{1200, 960}, {1920, 1080}, {360, 60, 1200, 960}, 1, false},
      // Exactly three times in both directions, and one pixel short of it in width.
      {{240, 192}, {720, 576}, {0, 0, 720, 576}, 3, true},
      {{240, 192}, {719, 576}, {119, 96, 480, 384}, 2, false},
      // Odd leftovers go to the right and bottom bars.
      {{240, 192}, {483, 387}, {1, 1, 480, 384}, 2, false},
      // Smaller than the frame: reduced by the tighter side, aspect kept.
      {{1200, 960}, {1000, 700}, {62, 0, 875, 700}, 0, false},
      {{1200, 960}, {600, 900}, {0, 210, 600, 480}, 0, false},
      // A scale-3 frame on a 1920 x 1080 screen: 1080 / 576 is under 2, so it stays at 1.
      {{720, 576}, {1920, 1080}, {600, 252, 720, 576}, 1, false},
      // Nothing to draw into: the frame as it is.
      {{720, 576}, {0, 0}, {0, 0, 720, 576}, 1, true},
  };
  for (const auto& c : cases) {
    const FramePlacement p = PlaceFrame(c.frame, c.drawable);
    SCOPED_TRACE(testing::Message() << c.frame.x << "x" << c.frame.y << " in " << c.drawable.x << "x" << c.drawable.y);
    EXPECT_EQ(p.dest.x, c.dest.x);
    EXPECT_EQ(p.dest.y, c.dest.y);
    EXPECT_EQ(p.dest.w, c.dest.w);
    EXPECT_EQ(p.dest.h, c.dest.h);
    EXPECT_EQ(p.factor, c.factor);
    EXPECT_EQ(p.fillsWindow, c.fills);
  }
}

// A frame drawn as a whole multiple of its art keeps whole window pixels per art pixel when the
// window is too small for it: the largest whole multiple of the art that fits, centred.
TEST(PlaceFrame, AReducedFrameKeepsItsArtAtAWholeScale) {
  const struct {
    Point frame, drawable, base;
    Rect dest;
  } cases[] = {
      // The scale-5 frame in a 1000 x 700 window: the art three times over, not 875 x 700.
      {{1200, 960}, {1000, 700}, {240, 192}, {140, 62, 720, 576}},
      // Exactly room for the art twice.
      {{1200, 960}, {480, 384}, {240, 192}, {0, 0, 480, 384}},
      // Not even room for the art once: reduced to fit as before.
      {{1200, 960}, {200, 300}, {240, 192}, {0, 70, 200, 160}},
      // A frame that is not a whole multiple of the base, or the base itself: reduced to fit.
      {{1200, 960}, {1000, 700}, {250, 192}, {62, 0, 875, 700}},
      {{240, 192}, {200, 300}, {240, 192}, {0, 70, 200, 160}},
      // Room for the whole frame: the base changes nothing.
      {{1200, 960}, {1920, 1080}, {240, 192}, {360, 60, 1200, 960}},
  };
  for (const auto& c : cases) {
    const FramePlacement p = PlaceFrame(c.frame, c.drawable, c.base);
    SCOPED_TRACE(testing::Message() << c.frame.x << "x" << c.frame.y << " in " << c.drawable.x << "x" << c.drawable.y
                                    << " on " << c.base.x << "x" << c.base.y);
    EXPECT_EQ(p.dest.x, c.dest.x);
    EXPECT_EQ(p.dest.y, c.dest.y);
    EXPECT_EQ(p.dest.w, c.dest.w);
    EXPECT_EQ(p.dest.h, c.dest.h);
  }
  // The pointer follows the same placement: the window's (738, 486) is the frame's (997, 707).
  const MappedPointer m = MapPointerToFrame({738.5, 486.5}, {1000, 700}, {1000, 700}, {1200, 960}, {240, 192});
  EXPECT_TRUE(m.inside);
  EXPECT_EQ(static_cast<int>(m.pos.x), 997);
  EXPECT_EQ(static_cast<int>(m.pos.y), 707);
}

TEST(MapPointerToFrame, FollowsTheBarsTheScaleAndThePixelDensity) {
  const struct {
    Vec2 window;
    Point windowSize, drawable, frame;
    Vec2 expected;
    bool inside;
  } cases[] = {
      // Window and frame alike: the identity, the far edge outside (half-open).
      {{0, 0}, {720, 576}, {720, 576}, {720, 576}, {0, 0}, true},
      {{719, 575}, {720, 576}, {720, 576}, {720, 576}, {719, 575}, true},
      {{720, 100}, {720, 576}, {720, 576}, {720, 576}, {720, 100}, false},
      {{-1, 100}, {720, 576}, {720, 576}, {720, 576}, {-1, 100}, false},
      // Fullscreen 1920 x 1080 at scale 5: the bars are 360 wide left and right, 60 high.
      {{360, 60}, {1920, 1080}, {1920, 1080}, {1200, 960}, {0, 0}, true},
      {{960, 723}, {1920, 1080}, {1920, 1080}, {1200, 960}, {600, 663}, true},
      {{359, 500}, {1920, 1080}, {1920, 1080}, {1200, 960}, {-1, 440}, false},
      {{1560, 500}, {1920, 1080}, {1920, 1080}, {1200, 960}, {1200, 440}, false},
      {{800, 1020}, {1920, 1080}, {1920, 1080}, {1200, 960}, {440, 960}, false},
      // Scale-3 frame enlarged twice in a 1440 x 1152 window.
      {{3, 5}, {1440, 1152}, {1440, 1152}, {720, 576}, {1.5, 2.5}, true},
      // A high-density display: 960 x 768 points over 1920 x 1536 pixels, frame 1920 x 1536.
      {{480, 384}, {960, 768}, {1920, 1536}, {1920, 1536}, {960, 768}, true},
      // Reduced: 1200 x 960 shown as 875 x 700 from x = 62.
      {{62, 0}, {1000, 700}, {1000, 700}, {1200, 960}, {0, 0}, true},
      {{937, 699}, {1000, 700}, {1000, 700}, {1200, 960}, {1200, 958.63}, false},
  };
  for (const auto& c : cases) {
    const MappedPointer m = MapPointerToFrame(c.window, c.windowSize, c.drawable, c.frame);
    SCOPED_TRACE(testing::Message() << "(" << c.window.x << ", " << c.window.y << ") in " << c.windowSize.x << "x"
                                    << c.windowSize.y << ", frame " << c.frame.x << "x" << c.frame.y);
    EXPECT_NEAR(m.pos.x, c.expected.x, 0.01);
    EXPECT_NEAR(m.pos.y, c.expected.y, 0.01);
    EXPECT_EQ(m.inside, c.inside);
  }
}

TEST(LargestScaleThatFits, TakesTheTighterSideAndNeverGoesBelowTheMinimum) {
  const struct {
    Point area;
    int scale;
  } cases[] = {
      {{800, 600}, 3},     // the replay driver's default display: 720 x 576 as always
      {{1366, 728}, 3},    // a laptop less its panel
      {{1920, 1040}, 5},   // 1200 x 960 under a 40-pixel panel
      {{1920, 1080}, 5},   // fullscreen
      {{3840, 2160}, 11},  // 4K: limited by the height
      {{2560, 1440}, 7},   //
      {{479, 383}, 2},     // smaller than the minimum window
      {{0, 0}, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LargestScaleThatFits({240, 192}, c.area, 2), c.scale) << c.area.x << "x" << c.area.y;
}

TEST(DisplaySettingsFile, ParsesOnlyWhatItWrites) {
  DisplaySettings written;
  written.fullScreen = true;
  written.windowScale = 5;
  DisplaySettings read;
  std::string why;
  ASSERT_TRUE(DisplaySettings::Parse(written.format(), read, why)) << why;
  EXPECT_EQ(read, written);

  const struct {
    const char* text;
    bool good;
    bool fullScreen;
    int scale;
  } cases[] = {
      {"[Display]\nFullScreen=0\nWindowScale=3\n", true, false, 3},
      {"[Display]\r\nFullScreen = 1\r\n; note\r\nWindowScale = 0\r\n", true, true, 0},
      {"\n# first\n[Display]\nWindowScale=64\nFullScreen=1", true, true, 64},
      {"", false, false, 0},
      {"FullScreen=1\nWindowScale=3\n", false, false, 0},                       // no section
      {"[Display]\nFullScreen=1\n", false, false, 0},                           // a key missing
      {"[Display]\nFullScreen=2\nWindowScale=3\n", false, false, 0},            // out of range
      {"[Display]\nFullScreen=1\nWindowScale=1\n", false, false, 0},            // below 2
      {"[Display]\nFullScreen=1\nWindowScale=65\n", false, false, 0},           // above the largest
      {"[Display]\nFullScreen=1\nWindowScale=3x\n", false, false, 0},           // not a number
      {"[Display]\nFullScreen=1\nWindowScale=3\nVolume=4\n", false, false, 0},  // unknown key
      {"[Display]\nFullScreen=1\nFullScreen=0\nWindowScale=3\n", false, false, 0},
      {"[Display]\nFullScreen\nWindowScale=3\n", false, false, 0},
      {"\x89PNG\r\n\x1a\n", false, false, 0},
  };
  for (const auto& c : cases) {
    DisplaySettings s;
    s.windowScale = 99;
    why.clear();
    EXPECT_EQ(DisplaySettings::Parse(c.text, s, why), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(s.fullScreen, c.fullScreen) << c.text;
      EXPECT_EQ(s.windowScale, c.scale) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
      EXPECT_EQ(s.windowScale, 99) << "a refused file leaves the settings alone: " << c.text;
    }
  }
}

TEST(DisplaySettingsFile, MissingDamagedAndUnwritableFiles) {
  iotest::ScratchDir dir;
  iotest::LogRecorder log;
  const String path = dir.path("Save/settings.ini");
  DisplaySettings s;
  s.windowScale = 7;

  // Missing: the defaults, nothing logged, nothing written.
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Missing);
  EXPECT_EQ(s, DisplaySettings{});
  EXPECT_FALSE(std::filesystem::exists(dir / "Save/settings.ini"));

  // Saved (the folder made on the way) and read back; no temporary file left behind.
  DisplaySettings saved;
  saved.fullScreen = true;
  saved.windowScale = 4;
  ASSERT_TRUE(saved.save(path));
  EXPECT_FALSE(std::filesystem::exists(dir / "Save/settings.ini.tmp"));
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Loaded);
  EXPECT_EQ(s, saved);

  // Damaged: logged, the defaults used and written over it.
  for (const char* damaged :
       {"[Display]\nFullScreen=1\nWindowScale=3\n\x01\x02", "garbage\0\xff", "[Display]\nWindowScale=9"}) {
    iotest::WriteFile(dir / "Save/settings.ini", iotest::B(damaged));
    log.clear();
    EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Replaced) << damaged;
    EXPECT_EQ(s, DisplaySettings{});
    bool logged = false;
    for (const auto& e : log.entries())
      logged |= e.level == LogLevel::Warning && e.text.startsWith(u"Display settings");
    EXPECT_TRUE(logged) << damaged;
    EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Loaded) << "replaced by the defaults";
  }
  // A file far larger than any settings file is not read at all.
  iotest::WriteFile(dir / "Save/settings.ini", iotest::Bytes(100000, 'x'));
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Replaced);

  // A folder in the file's place: defaults, logged, the folder left alone and saving refused
  // without touching it.
  std::filesystem::remove(dir / "Save/settings.ini");
  std::filesystem::create_directories(dir / "Save/settings.ini");
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Replaced);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Save/settings.ini"));
  EXPECT_FALSE(saved.save(path));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Save/settings.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Save/settings.ini.tmp"));
}

TEST(DisplaySettingsFile, AFailedSaveKeepsThePreviousFile) {
  iotest::ScratchDir dir;
  iotest::LogRecorder log;
  const String path = dir.path("settings.ini");
  DisplaySettings first;
  first.windowScale = 3;
  ASSERT_TRUE(first.save(path));
  // The temporary file's name taken by a folder: the write fails before the rename.
  std::filesystem::create_directories(dir / "settings.ini.tmp");
  DisplaySettings second;
  second.fullScreen = true;
  second.windowScale = 6;
  EXPECT_FALSE(second.save(path));
  DisplaySettings read;
  EXPECT_EQ(DisplaySettings::Load(path, read), DisplaySettings::LoadResult::Loaded);
  EXPECT_EQ(read, first);
}

// The player's part of the file: an old file without it loads with its defaults, and a value that
// cannot be used is logged and takes its default alone, the rest of the file kept.
TEST(DisplaySettingsFile, PlayerValuesOldDamagedAndOutOfRange) {
  DisplaySettings written;
  written.windowScale = 3;
  written.musicVolume = 30;
  written.effectsVolume = 0;
  written.muted = true;
  written.textSpeed = DisplaySettings::TextSpeed::Instant;
  DisplaySettings read;
  std::string why;
  ASSERT_TRUE(DisplaySettings::Parse(written.format(), read, why)) << why;
  EXPECT_EQ(read, written);

  const struct {
    const char* player;
    int music, effects;
    bool muted;
    DisplaySettings::TextSpeed speed;
    int notes;
  } cases[] = {
      {"", 100, 100, false, DisplaySettings::TextSpeed::Normal, 0},  // a file from before
      {"[Player]\nMusicVolume=40\nTextSpeed=fast\n", 40, 100, false, DisplaySettings::TextSpeed::Fast, 0},
      {"[Player]\nMusicVolume=110\nEffectsVolume=-10\nMute=1\n", 100, 100, true, DisplaySettings::TextSpeed::Normal,
       2},  // out of range
      {"[Player]\nMusicVolume=35\nEffectsVolume=20\n", 100, 20, false, DisplaySettings::TextSpeed::Normal, 1},
      {"[Player]\nMusicVolume=loud\nMute=2\nTextSpeed=warp\n", 100, 100, false, DisplaySettings::TextSpeed::Normal, 3},
      {"[Player]\nEffectsVolume=50\ngarbage\nColour=3\n", 100, 50, false, DisplaySettings::TextSpeed::Normal, 2},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("[Display]\nFullScreen=1\nWindowScale=4\n") + c.player;
    std::vector<std::string> notes;
    DisplaySettings s;
    ASSERT_TRUE(DisplaySettings::Parse(text, s, why, &notes)) << text << why;
    EXPECT_TRUE(s.fullScreen) << text;
    EXPECT_EQ(s.windowScale, 4) << text;
    EXPECT_EQ(s.musicVolume, c.music) << text;
    EXPECT_EQ(s.effectsVolume, c.effects) << text;
    EXPECT_EQ(s.muted, c.muted) << text;
    EXPECT_EQ(s.textSpeed, c.speed) << text;
    EXPECT_EQ(static_cast<int>(notes.size()), c.notes) << text;
  }

  // Loading a file with an unusable value logs it, keeps the rest and writes the repaired file.
  iotest::ScratchDir dir;
  iotest::LogRecorder log;
  const String path = dir.path("Save/settings.ini");
  iotest::WriteFile(dir / "Save/settings.ini",
                    iotest::B("[Display]\nFullScreen=0\nWindowScale=5\n[Player]\nMusicVolume=300\nEffectsVolume=70\n"));
  DisplaySettings s;
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Repaired);
  EXPECT_EQ(s.windowScale, 5);
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 70);
  bool logged = false;
  for (const auto& e : log.entries()) logged |= e.level == LogLevel::Warning && e.text.indexOf(u"MusicVolume=300") >= 0;
  EXPECT_TRUE(logged);
  EXPECT_EQ(DisplaySettings::Load(path, s), DisplaySettings::LoadResult::Loaded) << "written back repaired";
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 70);
}
