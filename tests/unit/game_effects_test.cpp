// The game's three effects with a fixed seed: where the dots start, how they fade, how long a
// glitter lives. Drawing goes nowhere here (no renderer runs in unit tests).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Random.hpp"
#include "game/support/Effects.hpp"

using namespace lanternfall;
using namespace varnel;

TEST(GameEffects, SteamLineForA720PixelWindow) {
  SetRandomSeed(2024u);
  effSteamLine steam(Point(0, 500), 720);
  ASSERT_EQ(steam.particleCount(), 60);
  for (int i = 0; i < steam.particleCount(); ++i) {
    const Color c = steam.dotColours()[i];
    EXPECT_GE(c.a, 7);
    EXPECT_LE(c.a, 40);
    EXPECT_EQ(c.r, c.g);
    EXPECT_GE(c.r, 120);
    EXPECT_LE(c.r, 190);
    EXPECT_LE(std::abs(steam.dotPositions()[i].y - 500), 20.0);
    EXPECT_GE(steam.dotPositions()[i].x, -2);
    EXPECT_LE(steam.dotPositions()[i].x, 722);
    const Vec2 v = steam.dotVelocities()[i];
    EXPECT_GE(v.y, -0.5);
    EXPECT_LT(v.y, -0.2 + 1e-12);  // always upward
  }
  EXPECT_EQ(effSteamLine(Point(0, 0), 11).particleCount(), 0);
}

TEST(GameEffects, FixedSeedRepeatsTheSameDots) {
  SetRandomSeed(7u);
  effSteamLine a(Point(0, 300), 480);
  SetRandomSeed(7u);
  effSteamLine b(Point(0, 300), 480);
  EXPECT_EQ(a.dotPositions(), b.dotPositions());
  EXPECT_EQ(a.dotColours(), b.dotColours());
}

TEST(GameEffects, DotsStopFadingAtTheirFloors) {
  SetRandomSeed(99u);
  effSteamLine steam(Point(0, 400), 720);
  effRiseParticles rising(Point(0, 400), 720);
  // Age well past the fading thresholds; both live until 6.5 s.
  for (int frame = 0; frame < 2000; ++frame) {
    const double t = std::min(3.0 + frame * 0.002, 6.49);
    ASSERT_TRUE(steam.update(t));
    ASSERT_TRUE(rising.update(std::min(t + 2.0, 6.49)));
  }
  for (const Color& c : steam.dotColours()) EXPECT_EQ(c.a, 1);
  for (const Color& c : rising.dotColours()) EXPECT_EQ(c.a, 2);  // 155 and 50 both end at 2
  EXPECT_FALSE(steam.update(6.5));
  for (int s : rising.dotSpreads()) {
    EXPECT_GE(s, 5);
    EXPECT_LE(s, 10);
  }
}

TEST(GameEffects, GlitterGrowsShrinksAndEnds) {
  EXPECT_NEAR(effGlitter::LengthFactor(0.0), 0.001, 1e-12);
  EXPECT_NEAR(effGlitter::LengthFactor(0.38), 0.38, 1e-12);  // longest
  EXPECT_NEAR(effGlitter::LengthFactor(0.475), 0.0, 1e-12);
  EXPECT_EQ(effGlitter::Alpha(0.0), 255);
  EXPECT_EQ(effGlitter::Alpha(0.26), 127);
  effGlitter glitter(Point(100, 100), Color(255, 255, 255), 1.0);
  EXPECT_TRUE(glitter.update(0.0));
  EXPECT_TRUE(glitter.update(0.4499));
  EXPECT_FALSE(glitter.update(0.45));
}
