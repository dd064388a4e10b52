// Text presentation: weekday stems, word wrap and the small helpers, the typewriter box's reveal
// timing, and the fading overlay's levels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/font/Font.hpp"
#include "engine/graphics/RenderState.hpp"
#include "game/support/TextPresentation.hpp"
#include "game_engine.hpp"

using namespace lanternfall;

TEST(TextPresentation, WeekdayStems) {
  // Numbers from 0 up wrap round after seven days (13 - 7 = 6, sun), while a negative number gives
  // an empty stem instead of counting backwards.
  const struct {
    int n;
    const char16_t* stem;
  } cases[] = {{0, u"mon"}, {1, u"tues"}, {2, u"wednes"}, {3, u"thurs"}, {4, u"fri"}, {5, u"satur"},
               {6, u"sun"}, {7, u"mon"},  {8, u"tues"},   {13, u"sun"},  {-1, u""},   {-6, u""}};
  for (const auto& c : cases) EXPECT_EQ(weekdayStem(c.n), String(c.stem)) << c.n;
  EXPECT_EQ(weekdayStem(8) + u"day, december " + varnel::Format(26), String(u"tuesday, december 26"));
}

TEST(TextPresentation, WrapText) {
  // The width is the count from which a space turns into a break, not a limit on the line: at
  // width 5 the line "aaa bbb" has seven characters. Words are never split. The count starts again
  // after each break, which is why the second space of "a  b" breaks too. Width 0 gives an empty
  // text.
  const struct {
    const char16_t* text;
    int width;
    const char16_t* wrapped;
  } cases[] = {
      {u"aaa bbb ccc", 5, u"aaa bbb\nccc"},  // the space at 4 is too early, the one at 8 breaks
      {u"nospacesatall", 3, u"nospacesatall"},
      {u"a  b", 1, u"a\n\nb"},  // two spaces in a row give an empty line
      {u"a b c", 1, u"a\nb\nc"},
      {u"ab\ncd ef", 2, u"ab\ncd\nef"},  // an existing break restarts the count
      {u"a b ", 1, u"a\nb "},            // the last character is never examined
      {u"abcdef ghi", 80, u"abcdef ghi"},
      {u"x", 1, u"x"},
      {u"", 5, u""},
      {u"a b", 0, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.width), String(c.wrapped)) << String(c.text).toUtf8() << " / " << c.width;
  }
}

TEST(TextPresentation, SmallHelpers) {
  EXPECT_EQ(spaces(3), String(u"   "));
  EXPECT_EQ(spaces(0), String());
  EXPECT_EQ(spaces(-2), String());
  EXPECT_EQ(inflateRect(Rect(10, 20, 30, 40), -7), Rect(17, 27, 16, 26));
  EXPECT_EQ(inflateRect(Rect(10, 20, 30, 40), 2), Rect(8, 18, 34, 44));
  // The first value is weighted by t - floor(t) and the second by the rest: 0.25 gives 10 x 0.25 +
  // 20 x 0.75 = 17.5. -0.75 and 2.25 have the same fraction; 1.0 has fraction 0, which leaves the
  // second value whole.
  const struct { double t, result; } blends[] = {{0.25, 17.5}, {2.25, 17.5}, {-0.75, 17.5}, {1.0, 20.0}, {0.5, 15.0}};
  for (const auto& c : blends) EXPECT_DOUBLE_EQ(blendByFraction(10, 20, c.t), c.result) << c.t;
}

TEST(TextPresentation, ConfirmDialogAnswersNoWhenTheProgramEnds) {
  // No engine runs here, so the first update already reports the end, as after a closed window.
  EXPECT_FALSE(confirmDialog(u"Do you want to return to the main menu?"));
}

namespace {

// drawText calls until the box is complete (at most `limit`).
int callsToComplete(TypewriterText& box, int limit = 1000) {
  const varnel::Font font;
  int calls = 0;
  while (!box.isComplete() && calls < limit) {
    // The reveal moves on with each draw, so the number of draws is its time. The last argument
    // alternates so that both of its values are met.
    box.drawText(font, 0, 0, Color(255, 255, 255), calls % 2 == 0);
    ++calls;
  }
  return calls;
}

}  // namespace

TEST(TypewriterText, RevealTiming) {
  // Each character, line breaks included, takes two calls, so ten make 20. Two breaks inside the
  // text add 2 x 24, giving 68.
  const struct {
    const char16_t* text;
    int calls;
  } cases[] = {
      {u"abcdefghij", 20},
      {u"abcd\nfghij", 44},  // 24 frames of pause at the line break
      {u"ab\ncd\nefgh", 68},
      {u"abcdefghi\n", 20},  // no pause at a break that ends the text
  };
  for (const auto& c : cases) {
    TypewriterText box;
    ASSERT_TRUE(box.setText(c.text));
    EXPECT_EQ(callsToComplete(box), c.calls) << String(c.text).toUtf8();
    EXPECT_EQ(box.visibleText(), box.text);
  }
}

// The player's text speed scales the whole reveal, pauses included; normal is the timing above.
TEST(TypewriterText, TextSpeeds) {
  // The counts come from 20 and 44 ticks. Slow skips every third frame: 27 frames bring 18 ticks
  // and the next two frames the last 2, hence 29 and not 30. Fast takes two ticks a frame.
  const struct {
    TextSpeed speed;
    int plain, withBreak;
  } cases[] = {
      {TextSpeed::Slow, 29, 65},  // two ticks in three frames
      {TextSpeed::Normal, 20, 44},
      {TextSpeed::Fast, 10, 22},
      {TextSpeed::Instant, 1, 1},
  };
  for (const auto& c : cases) {
    SetTextSpeed(c.speed);
    TypewriterText plain, withBreak;
    ASSERT_TRUE(plain.setText(u"abcdefghij"));
    ASSERT_TRUE(withBreak.setText(u"abcd\nfghij"));
    EXPECT_EQ(callsToComplete(plain), c.plain) << static_cast<int>(c.speed);
    EXPECT_EQ(callsToComplete(withBreak), c.withBreak) << static_cast<int>(c.speed);
    EXPECT_EQ(withBreak.visibleText(), withBreak.text);
  }
  // The speed is shared by all boxes; left at Instant, it would upset the counts in the tests that
  // run after this one.
  SetTextSpeed(TextSpeed::Normal);
}

TEST(TypewriterText, RevealsTwoFramesPerCharacter) {
  TypewriterText box;
  box.setText(u"hello");
  const varnel::Font font;
  std::vector<String> seen;
  for (int i = 0; i < 4; ++i) {
    box.drawText(font, 10, 10, Color(255, 255, 255), false);
    seen.push_back(box.visibleText());
  }
  EXPECT_EQ(seen, (std::vector<String>{u"", u"h", u"h", u"he"}));
}

TEST(TypewriterText, SetTextOnlyWhenComplete) {
  TypewriterText box;
  EXPECT_TRUE(box.isComplete());  // an empty box is complete
  ASSERT_TRUE(box.setText(u"first text"));
  const varnel::Font font;
  for (int i = 0; i < 5; ++i) box.drawText(font, 0, 0, Color(255, 255, 255), false);
  EXPECT_FALSE(box.setText(u"second"));
  // Even an empty text is refused during the reveal, and a refusal changes neither the text nor
  // the ticks. clearText() empties a box at any time.
  EXPECT_FALSE(box.setText(u""));
  EXPECT_EQ(box.text, String(u"first text"));
  EXPECT_EQ(box.shownTicks, 5);

  // Shown whole at once, the way the room shows its questions.
  box.shownTicks = box.ticksPerChar * static_cast<int32_t>(box.text.length());
  EXPECT_TRUE(box.isComplete());
  EXPECT_TRUE(box.setText(u""));  // "done?" and emptied in one step
  EXPECT_EQ(box.text, String());
  EXPECT_TRUE(box.isComplete());
}

TEST(TypewriterText, SetTextWrapsAndSpacesOutDots) {
  const struct {
    const char16_t* in;
    const char16_t* stored;
  } cases[] = {
      {u"Wait...", u"Wait. . ."},
      {u"a....b", u"a. . . .b"},
      {u"one. two", u"one. two"},
  };
  for (const auto& c : cases) {
    TypewriterText box;
    box.setText(c.in);
    EXPECT_EQ(box.text, String(c.stored));
  }
  TypewriterText box;
  const String longLine = String(u"word ").str() + String(78, u'x').str() + u" and more";
  box.setText(longLine);
  // The space at 5 comes too early to break, the one at 84 does not, so the first line runs to 83
  // characters.
  EXPECT_EQ(box.text, String(u"word ") + String(78, u'x') + u"\nand more");
}

TEST(TypewriterText, MarkerOnlyWhenComplete) {
  TypewriterText box;
  box.setText(u"abc");
  box.drawMarker(0, 0, Color(255, 255, 255));
  EXPECT_EQ(box.markerPhase, 0);
  // Three characters at two ticks each complete the box, and only then does drawMarker() move the
  // phase. It runs from 0 to 59, and the 60th call brings it back to 0.
  box.shownTicks = 6;
  for (int i = 0; i < 59; ++i) box.drawMarker(0, 0, Color(255, 255, 255));
  EXPECT_EQ(box.markerPhase, 59);
  box.drawMarker(0, 0, Color(255, 255, 255));
  EXPECT_EQ(box.markerPhase, 0);

  box.setText(u"more");
  box.clearText();
  EXPECT_TRUE(box.isComplete());
  EXPECT_EQ(box.text, String());
  EXPECT_EQ(box.visibleText(), String());
}

TEST(FadeOverlay, HoverFromRest) {
  FadeOverlay overlay;
  EXPECT_EQ(overlay.drawAlpha(), -1);  // level 0 is not drawn
  // Each draw takes 0.05 off the level down to a floor of -0.75, which fifteen draws reach from 0.
  for (int i = 0; i < 30; ++i) overlay.drawOverlay({100, 100});
  EXPECT_DOUBLE_EQ(overlay.level, -0.75);

  std::vector<int> alphas;
  for (int frame = 1; frame <= 40; ++frame) {
    // fadeIn() adds 0.1 and drawOverlay() takes 0.05 away, a gain of 0.05 a frame. Read between
    // the two, the level is about 0 in frame 14 and 0.05 in frame 15, where the alpha is 0.05 x
    // 255, cut to 12.
    const bool full = overlay.fadeIn();
    alphas.push_back(overlay.drawAlpha());
    overlay.drawOverlay({100, 100});
    EXPECT_EQ(full, frame >= 35) << frame;
  }
  for (int frame = 1; frame <= 14; ++frame) EXPECT_EQ(alphas[frame - 1], -1) << frame;
  EXPECT_EQ(alphas[14], 12);
  EXPECT_EQ(alphas[15], 25);
  EXPECT_EQ(alphas[34], 255);
  EXPECT_EQ(alphas[39], 255);

  // Leaving: still visible for a while, then back to rest.
  std::vector<int> leaving;
  for (int frame = 1; frame <= 40; ++frame) {
    leaving.push_back(overlay.drawAlpha());
    overlay.drawOverlay({100, 100});
  }
  EXPECT_EQ(leaving[0], 242);
  // The level has fallen from 0.95 (alpha 242) to about 0.05 here. Index 19 is not checked: its
  // level is about 0, where rounding decides whether anything is drawn.
  EXPECT_GT(leaving[18], 0);
  EXPECT_EQ(leaving[20], -1);
  EXPECT_DOUBLE_EQ(overlay.level, -0.75);
}

TEST(FadeOverlay, AShortPassShowsNothing) {
  FadeOverlay overlay;
  overlay.level = -0.75;
  // The first fadeIn() gives -0.65 and nine more frames add 0.45, so the level peaks at about
  // -0.2, still below what is drawn.
  for (int frame = 1; frame <= 10; ++frame) {
    overlay.fadeIn();
    EXPECT_EQ(overlay.drawAlpha(), -1);
    overlay.drawOverlay({0, 0});
  }
  for (int frame = 1; frame <= 20; ++frame) {
    EXPECT_EQ(overlay.drawAlpha(), -1);
    overlay.drawOverlay({0, 0});
  }
}

TEST(TypewriterText, AClickRevealsAllButTheLastCharacterThenTheRest) {
  gametest::HeadlessEngine engine;
  const varnel::Font font;
  TypewriterText box;
  box.setText(u"abc\ndef");
  engine.frame({5, 5});
  box.drawText(font, 0, 0, Color(255, 255, 255), false);
  box.drawText(font, 0, 0, Color(255, 255, 255), false);
  EXPECT_EQ(box.visibleText(), String(u"a"));
  engine.frame({5, 5}, {varnel::VK::LButton});
  box.drawText(font, 0, 0, Color(255, 255, 255), false);
  // The click leaves the reveal one tick short, at 2 x 7 - 1 = 13, and passes over the pause at
  // the break. Code that waits for isComplete() therefore does not see the box finish in the frame
  // of the click; the next draw adds the last tick.
  EXPECT_EQ(box.visibleText(), String(u"abc\nde"));
  EXPECT_FALSE(box.isComplete());
  engine.frame({5, 5}, {varnel::VK::LButton});  // held, not a new click
  box.drawText(font, 0, 0, Color(255, 255, 255), false);
  EXPECT_EQ(box.visibleText(), String(u"abc\ndef"));
  EXPECT_TRUE(box.isComplete());
}

TEST(FadeOverlay, DrawsWithItsAlphaAndRestoresTheSampler) {
  gametest::HeadlessEngine engine;
  varnel::CD3D11Renderer2D& renderer = engine.renderer();
  FadeOverlay overlay;
  overlay.drawScale = 2;
  const uint32_t vertices = renderer.batch().vertexCount();
  overlay.drawOverlay({100, 100});  // level 0: nothing drawn
  EXPECT_EQ(renderer.batch().vertexCount(), vertices);
  EXPECT_EQ(varnel::Graphics2D::GetSamplerState(), varnel::SamplerState::Default2D);

  overlay.level = 0.5;
  overlay.drawOverlay({100, 100});
  ASSERT_EQ(renderer.batch().vertexCount(), vertices + 4);
  const auto written = renderer.batch().segmentVertices(renderer.batch().segmentCount() - 1);
  // 0.5 x 255 = 127.5 is cut to 127: the quad uses the level from before this draw's own step down
  // to 0.45.
  EXPECT_EQ(written[written.size() - 1].color, Color(255, 255, 255, 127));
  EXPECT_EQ(varnel::Graphics2D::GetSamplerState(), varnel::SamplerState::Default2D);
  EXPECT_DOUBLE_EQ(overlay.level, 0.45);
}
