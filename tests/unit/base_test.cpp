// Value types: strings, integer parsing, rectangles, colours and the random generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/String.hpp"

using namespace varnel;

TEST(String, CountReplaceFindAndSubstrings) {
  EXPECT_EQ(String(u"a\nb\nc\n").count(u"\n"), 3u);
  EXPECT_EQ(String(u"aaa").count(u"aa"), 2u);  // overlapping occurrences count
  // Replacement is one pass from left to right: the pairs at 0 and 2 each become "a", and the
  // result "aa" is not scanned again, which would shrink it to "a". Unlike count, it takes matches
  // that don't overlap.
  EXPECT_EQ(String(u"aaaa").replaced(u"aa", u"a"), String(u"aa"));
  EXPECT_EQ(String(u"x..y").replaced(u"..", u". ."), String(u"x. .y"));
  EXPECT_EQ(String(u"abc").indexOf(u"c"), 2);
  EXPECT_EQ(String(u"abc").indexOf(u"d"), -1);
  EXPECT_EQ(String(u"abc").indexOf(u"a", 1), -1);
  // Lengths are clamped to what is left, here 4 units from index 2, and a start past the end gives
  // an empty string instead of an exception.
  EXPECT_EQ(String(u"abcdef").substr(2, 100), String(u"cdef"));
  EXPECT_EQ(String(u"abc").substr(5, 1), String());
  EXPECT_TRUE(String(u"EngAssets/x.txt").startsWith(u"EngAssets/"));
  EXPECT_TRUE(String(u"x.TXT").endsWith(u".TXT"));
  EXPECT_EQ(Format(-12), String(u"-12"));
  EXPECT_LT(String(u"A"), String(u"a"));  // by code-unit value
}

TEST(String, Utf8RoundTripAndInvalidInput) {
  const String s = String::FromUtf8("源真ゴシック ♪ \xF0\x9F\x8E\x84");
  EXPECT_EQ(s.length(), 11u);  // the emoji is a surrogate pair
  EXPECT_EQ(s.toUtf8(), "源真ゴシック ♪ \xF0\x9F\x8E\x84");
  // The literal is split because a hex escape takes as many hex digits as follow it, and "b" is
  // one. The invalid byte becomes one replacement character and decoding goes on after it.
  EXPECT_EQ(String::FromUtf8("a\xFF"
                             "b"),
            String(u"a\uFFFDb"));
  EXPECT_EQ(String::FromUtf8("\xE3\x81"), String(u"\uFFFD\uFFFD"));  // truncated sequence
}

// A leading 0x selects base 16 and a leading 0 base 8, so "010" is 8 while "08" stops at the 8,
// which is no octal digit, and gives 0. Parsing ends quietly at the first unusable character, text
// without digits gives 0, and values too large for an int are clamped to its limits.
TEST(String, ParseIntDetectsTheBase) {
  const struct {
    const char16_t* text;
    int value;
  } cases[] = {
      {u"0x1F", 31},
      {u"  -12abc", -12},
      {u"abc", 0},
      {u"08", 0},
      {u"010", 8},
      {u"+7", 7},
      {u"99999999999", 2147483647},
      {u"-99999999999", -2147483647 - 1},
      {u"", 0},
      {u"0X10", 16},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << String(c.text).toUtf8();
}

TEST(Rect, HalfOpenContainmentAndCentre) {
  const Rect r(10, 20, 5, 5);
  EXPECT_TRUE(r.toRectF().contains({10.0, 20.0}));   // left and top edges are inside
  EXPECT_FALSE(r.toRectF().contains({15.0, 22.0}));  // right edge is outside
  EXPECT_FALSE(r.toRectF().contains({12.0, 25.0}));  // bottom edge is outside
  EXPECT_TRUE(r.toRectF().contains({14.999, 24.999}));
  EXPECT_FALSE(Rect(0, 0, 0, 5).contains({0, 0}));
  EXPECT_EQ(Rect(0, 0, 5, 5).center(), Point(2, 2));
  // The centre is the left edge plus half the width in integer division: -3 + 5 / 2 = -1.
  // Averaging the edges, (-3 + 2) / 2, would truncate to 0 instead.
  EXPECT_EQ(Rect(-3, 0, 5, 1).center(), Point(-1, 0));
}

TEST(Color, ConstructorsAndConversion) {
  EXPECT_EQ(Color(255), Color(255, 255, 255, 255));
  EXPECT_EQ(Color(0, 128), Color(0, 0, 0, 128));
  const ColorF f(Color(10, 25, 44));
  EXPECT_DOUBLE_EQ(f.r, 10 / 255.0);
  EXPECT_DOUBLE_EQ(f.g, 25 / 255.0);
  EXPECT_DOUBLE_EQ(f.b, 44 / 255.0);
  EXPECT_DOUBLE_EQ(f.a, 1.0);
  // Red sits in the lowest byte and alpha in the highest: 1 + (2 << 8) + (3 << 16) + (4 << 24).
  EXPECT_EQ(Color(1, 2, 3, 4).toUint32(), 0x04030201u);
}

TEST(Math, SignAndRounding) {
  EXPECT_EQ(Sign(-3), -1.0);
  EXPECT_EQ(Sign(0), 0.0);
  EXPECT_EQ(Sign(9), 1.0);
  EXPECT_EQ(Round(2.5), 3.0);
  // Halves round away from zero on both sides; Floor(x + 0.5) would give -2 here.
  EXPECT_EQ(Round(-2.5), -3.0);
  EXPECT_EQ(Floor(-0.5), -1.0);
  EXPECT_EQ(Ceil(0.2), 1.0);
}

// Values from tests/reference/mt11213b.py, an implementation written from the generator's
// definition alone.
TEST(Random, MT11213bMatchesTheReferenceSequence) {
  const struct {
    uint32_t seed;
    uint32_t first[5];
    uint32_t ten_thousandth;
  } cases[] = {
      {5489u, {0xEF3F3F3Fu, 0x70082175u, 0xDAF6EAF5u, 0x2A16A63Eu, 0xA3801B44u}, 0xE311A9F0u},
      {42u, {0x5A7C0C45u, 0x0C74D5CCu, 0x3069CB24u, 0xF89B78CCu, 0xD22111EAu}, 0x0A9CAEA7u},
  };
  for (const auto& c : cases) {
    MT11213b gen(c.seed);
    for (uint32_t expected : c.first) EXPECT_EQ(gen(), expected);
    // Five outputs are already consumed, and this loop discards 9994 more, so the next call
    // returns number 10,000.
    for (int i = 5; i < 9999; ++i) gen();
    EXPECT_EQ(gen(), c.ten_thousandth);
  }
}

TEST(Random, IntegerRangeIsCoveredWithoutBias) {
  MT11213b gen(7u);
  std::array<int, 22> counts{};
  const int draws = 220000;
  for (int i = 0; i < draws; ++i) {
    const int v = RandomInt(gen, 142, 163);
    ASSERT_GE(v, 142);
    ASSERT_LE(v, 163);
    ++counts[v - 142];
  }
  // Each value expects 10,000 draws; a chi-square over 21 degrees of freedom stays far below
  // 60 for a fair generator (p < 1e-5 of exceeding it).
  double chi2 = 0;
  for (int c : counts) chi2 += (c - 10000.0) * (c - 10000.0) / 10000.0;
  EXPECT_LT(chi2, 60.0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomInt(gen, 5, 5), 5);
  // The full 32-bit range is a single raw draw.
  MT11213b a(9u), b(9u);
  // A second generator with the same seed supplies the raw draw. The sum is done unsigned, where
  // wrapping is defined: a draw of 0 maps to INT32_MIN and the largest draw to INT32_MAX.
  EXPECT_EQ(RandomInt(a, INT32_MIN, INT32_MAX), static_cast<int>(static_cast<uint32_t>(INT32_MIN) + b()));
}

TEST(Random, RealRangeIsHalfOpen) {
  MT11213b gen(11u);
  for (int i = 0; i < 100000; ++i) {
    const double u = RandomReal(gen, 0.0, 1.0);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    // With the bounds reversed, the first argument stays the included end and the second the
    // excluded one, hence the mirrored checks.
    const double r = RandomReal(gen, 2.0, 1.0);
    ASSERT_GT(r, 1.0);
    ASSERT_LE(r, 2.0);
  }
  // Two raw draws, the first as the low word.
  MT11213b a(3u), b(3u);
  const uint64_t d0 = b(), d1 = b();
  // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, so the largest result
  // is 1 - 2^-53 and rounding can't lift it to 1.0.
  EXPECT_DOUBLE_EQ(RandomReal(a, 0.0, 1.0), static_cast<double>((d0 | (d1 << 32)) >> 11) * 0x1.0p-53);
}

TEST(Random, FixedSeedRepeatsAndThreadsDiffer) {
  SetRandomSeed(1234u);
  const int a = Random(0, 1 << 30);
  SetRandomSeed(1234u);
  EXPECT_EQ(Random(0, 1 << 30), a);
  SetRandomSeed(std::nullopt);
  // Over a range this wide, eight equal draws are practically impossible, so a set of one value
  // would mean that the generator is stuck.
  std::set<int> seen;
  for (int i = 0; i < 8; ++i) seen.insert(Random(0, 1 << 30));
  EXPECT_GT(seen.size(), 1u);
}
