// The frame-sequence player's timing: which frame is on screen in each call, stop entries and
// their held times, hold entries, delays parsed with base detection, and the shipped scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/RenderState.hpp"
#include "game/support/MyMovie.hpp"
#include "game_archive.hpp"
#include "game_engine.hpp"

using namespace lanternfall;

namespace {

// Ends the script with "tag:fin", so the cases list only their own entries. The caller owns the
// returned movie, and the tests hold it in a unique_ptr.
MyMovie* movieOf(const std::vector<std::string>& delayLines) {
  std::vector<std::string> lines = delayLines;
  lines.push_back("tag:fin");
  static varnel::FileArchive archive;  // the movie keeps its own handle
  archive = gametest::ArchiveOf({{"EngAssets/badend/delay.txt", gametest::TextFile(lines)}});
  return new MyMovie(archive, u"EngAssets/badend/", u"badend", u"png", Vec2(360, 288));
}

// The frame on screen after each of `calls` calls ("" before the first frame), and "P" added
// when the movie is paused after the call.
std::vector<std::string> play(MyMovie& movie, int calls) {
  std::vector<std::string> seen;
  for (int i = 0; i < calls; ++i) {
    movie.advance();
    seen.push_back(movie.frameName.toUtf8() + (movie.paused ? "P" : ""));
  }
  return seen;
}

std::vector<std::string> repeat(const std::string& s, int n) { return std::vector<std::string>(n, s); }

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(MyMovie, StartsWithTheTableValues) {
  std::unique_ptr<MyMovie> movie(movieOf({"01 3"}));
  EXPECT_EQ(movie->script.count, 1);
  EXPECT_EQ(movie->frameCounter, 0);
  EXPECT_EQ(movie->frameDelay, 0);
  EXPECT_EQ(movie->defaultDelay, 1);
  EXPECT_EQ(movie->drawScale, 3.0);
  EXPECT_TRUE(movie->pointSampling);
  EXPECT_FALSE(movie->paused);
  EXPECT_FALSE(movie->stopPending);
  EXPECT_TRUE(movie->frameName.isEmpty());
  EXPECT_TRUE(movie->folderMissing());  // archive folders are not on the disk
}

TEST(MyMovie, CallByCallTimings) {
  // Delays are counted in calls. A blank line adds one call to the frame before it (2 + 1 = 3) and
  // an indented number adds itself (2 + 30 = 32). Under a stop entry the indented number is
  // instead the count of calls before the pause: with 4, calls 1 to 4 run unpaused and call 5 is
  // the first paused one.
  const struct {
    const char* name;
    std::vector<std::string> script;
    // One element per call, running on past the end where the script finishes: "02 2" is due for
    // two calls but four are listed, because the last frame stays on screen.
    std::vector<std::string> frames;
  } cases[] = {
      {"two timed entries", {"01 3", "02 2"}, repeat("01", 3) + repeat("02", 4)},
      {"blank holds one call longer", {"01 2", "blank", "02 1"}, repeat("01", 3) + repeat("02", 2)},
      {"indented number holds that long", {"01 2", "   30", "02 1"}, repeat("01", 32) + repeat("02", 2)},
      {"delay x is the default", {"05 x", "06 1"}, repeat("05", 1) + repeat("06", 2)},
      {"delay 0x10 is sixteen", {"05 0x10", "06 1"}, repeat("05", 16) + repeat("06", 2)},
      {"delay 010 is eight", {"05 010", "06 1"}, repeat("05", 8) + repeat("06", 2)},
      {"stop without held time", {"01 stop", "02 5"}, repeat("01", 1) + repeat("01P", 5)},
      {"stop with held time", {"01 stop", "   4", "02 1"}, repeat("01", 4) + repeat("01P", 3)},
      {"indented zero is the default", {"01 stop", "   0", "02 1"}, repeat("01", 1) + repeat("01P", 2)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<MyMovie> movie(movieOf(c.script));
    EXPECT_EQ(play(*movie, static_cast<int>(c.frames.size())), c.frames) << c.name;
  }
}

TEST(MyMovie, FinishesWhenTheLastDelayRunsOut) {
  std::unique_ptr<MyMovie> movie(movieOf({"01 3", "02 2"}));
  std::vector<bool> finished;
  for (int call = 1; call <= 8; ++call) {
    movie->advance();
    finished.push_back(movie->isFinished());
  }
  // 3 + 2 = 5 calls use up both delays, so the sixth is the first to report the end, and later
  // calls keep the movie finished.
  EXPECT_EQ(finished, (std::vector<bool>{false, false, false, false, false, true, true, true}));
  EXPECT_EQ(movie->frameName, String(u"02"));
}

TEST(MyMovie, ResumeAfterAStop) {
  std::unique_ptr<MyMovie> movie(movieOf({"01 stop", "02 5"}));
  EXPECT_EQ(play(*movie, 4), (std::vector<std::string>{"01", "01P", "01P", "01P"}));
  EXPECT_FALSE(movie->isFinished());
  movie->resume();
  // 02 appears in the first call after resume() and its five calls count from there; the sixth
  // finishes the movie with 02 still showing.
  EXPECT_EQ(play(*movie, 6), (repeat("02", 5) + repeat("02", 1)));
  EXPECT_TRUE(movie->isFinished());

  std::unique_ptr<MyMovie> held(movieOf({"01 stop", "   4", "02 1"}));
  // Four held calls and a fifth that pauses. After resume() the next call goes straight to 02; the
  // held time is not served again.
  play(*held, 5);
  held->resume();
  EXPECT_EQ(play(*held, 1), (std::vector<std::string>{"02"}));
}

TEST(MyMovie, PausedFromTheStartStillShowsTheFirstFrame) {
  std::unique_ptr<MyMovie> movie(movieOf({"01 2", "02 2"}));
  movie->paused = true;
  // The first call shows 01 even while paused and uses up one of its two calls; the other four
  // count for nothing. So one call of 01 is left after resume(), and 02 follows in the second.
  EXPECT_EQ(play(*movie, 5), repeat("01P", 5));
  movie->resume();
  EXPECT_EQ(play(*movie, 3), (std::vector<std::string>{"01", "02", "02"}));
}

TEST(MyMovie, MissingScriptFinishesAfterTwoCalls) {
  varnel::FileArchive empty = gametest::ArchiveOf({{"EngAssets/other.txt", "x"}});
  MyMovie movie(empty, u"EngAssets/badend/", u"badend", u"png", Vec2(0, 0));
  EXPECT_EQ(movie.script.count, 1000);
  movie.updateAndDraw();
  EXPECT_FALSE(movie.isFinished());
  EXPECT_TRUE(movie.frameName.isEmpty());
  movie.updateAndDraw();
  EXPECT_TRUE(movie.isFinished());
}

TEST(MyMovie, ShippedTrueEndingStopsAtItsThreeStopFrames) {
  std::ifstream in(std::string(LANTERNFALL_SOURCE_DIR) + "/assets/EngAssets/trueend/delay.txt", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const varnel::FileArchive archive = gametest::ArchiveOf({{"EngAssets/trueend/delay.txt", script}});
  MyMovie movie(archive, u"EngAssets/trueend/", u"trueend", u"png", Vec2(0, 0));

  std::vector<std::string> stops;
  std::vector<std::string> shown;
  int calls = 0;
  // The limit keeps a script that never ends from hanging the test run.
  while (!movie.isFinished() && calls < 100000) {
    movie.advance();
    ++calls;
    const std::string name = movie.frameName.toUtf8();
    // A name held over many calls is recorded once, so `shown` lists the changes of frame and not
    // the calls.
    if (shown.empty() || shown.back() != name) shown.push_back(name);
    if (movie.paused) {
      stops.push_back(name);
      // Resuming at once records each stop a single time and lets the script play on; left paused,
      // the movie would never finish.
      movie.resume();
    }
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"23", "52", "55"}));
  ASSERT_EQ(shown.size(), 60u);
  EXPECT_EQ(shown.front(), "01");
  EXPECT_EQ(shown.back(), "60");
}

TEST(MyMovie, DrawsOnlyWhatItHasAndRestoresTheSampler) {
  gametest::HeadlessEngine engine;
  varnel::CD3D11Renderer2D& renderer = engine.renderer();
  std::unique_ptr<MyMovie> movie(movieOf({"01 2"}));
  const uint32_t vertices = renderer.batch().vertexCount();
  movie->updateAndDraw();
  // No frame could be read, so only the overlay is drawn, centred on the movie's position.
  ASSERT_EQ(renderer.batch().vertexCount(), vertices + 4);
  // The movie starts with pointSampling on, so a sampler left behind here would also apply to
  // whatever is drawn next.
  EXPECT_EQ(varnel::Graphics2D::GetSamplerState(), varnel::SamplerState::Default2D);
  const auto written = renderer.batch().segmentVertices(renderer.batch().segmentCount() - 1);
  // The overlay's quad is the last one written, so its four vertices end the last segment. Corners
  // 0 and 3 lie opposite each other, and half their sum is the centre.
  const varnel::Vertex2D* overlay = written.data() + written.size() - 4;
  EXPECT_FLOAT_EQ((overlay[0].x + overlay[3].x) / 2, 360);
  EXPECT_FLOAT_EQ((overlay[0].y + overlay[3].y) / 2, 288);
  EXPECT_EQ(overlay[0].color, varnel::Color(255, 255, 255));
}
