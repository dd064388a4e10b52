/*
 * Draws short-lived decorations from their age and from random numbers. The glitter works out its
 * size and alpha afresh from t, while the dot effects keep a colour, position and velocity per dot
 * in parallel arrays: the constructors fill them, and DotEffect::update() fades, moves and draws
 * them. An update returns false once its time is up, but still draws that frame.
 */
#include "game/support/Effects.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/base/Random.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/platform/Window.hpp"

namespace lanternfall {

using namespace varnel;

effGlitter::effGlitter(Point position, Color colour, double size)
    : x_(position.x), y_(position.y), colour_(colour), size_(size) {
  Image bar(40, 40, Color(0, 0, 0, 0));
  OverwriteRect(Rect(18, 2, 4, 36), bar, colour);
  verticalBar = Texture(bar);
  horizontalBar = Texture(bar.rotated90());
}

// Grows until 0.38 and then shrinks four times as fast: at t = 0.45 it is 0.38 - 0.07 * 4 = 0.10.
// The added 0.001 keeps the length above zero at t = 0.
double effGlitter::LengthFactor(double t) { return t < 0.38 ? t + 0.001 : 0.38 - (t - 0.38) * 4; }

int effGlitter::Alpha(double t) { return static_cast<int>((1 - t / 0.52) * 255); }

bool effGlitter::update(double t) {
  const double length = size_ * LengthFactor(t);
  const Color tint(255, 255, 255, static_cast<uint8_t>(Alpha(t)));
  verticalBar.scale(size_ * 0.5, length).drawAt(x_, y_, tint);
  horizontalBar.scale(length, size_ * 0.5).drawAt(x_, y_, tint);
  // The radius comes from the unscaled 40-pixel texture, so it is 4 whatever size_ is; only the
  // spread follows the bars' length.
  const int glowRadius = horizontalBar.width() / 9;
  Circle(x_, y_, glowRadius)
      .drawShadow({0.0, 0.0}, 9.0, horizontalBar.width() * length / 9.0,
                  ColorF(colour_.r / 255.0, colour_.g / 255.0, colour_.b / 255.0, 40 / 255.0));
  return t < 0.45;
}

bool DotEffect::update(double t) {
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vec2& v = velocities[i];
    if (Random(0, 400) == 0) v = {v.x * 0.8, v.y * 0.8};
    if (Random(0, 400) == 0) v = {v.x * 1.13, v.y * 1.13};
    if (Random(0, 110) == 0) v.x *= 0.85;

    Color& c = colours[i];
    if (t > tuning_.fadeAfter) {
      const int chance = Random(0, 100);
      // For a steam dot of alpha 40 at t = 3 the sum is 10 + 10.95 + 2.4 = 23.35, so a draw of up
      // to 23 fades it. alphaStep may be at most minAlpha + 1, or the subtraction could wrap below
      // 0.
      if (c.a / 4 + t * tuning_.fadeRate + 2.4 > chance && c.a > tuning_.minAlpha)
        c.a = static_cast<uint8_t>(c.a - tuning_.alphaStep);
    }
    // Velocities are per update, not per second, so the drift depends on the frame rate.
    positions[i] = positions[i] + v;

    Color shown = c;
    // The fade-in of the first second works on a copy, so the stored alpha is left for the later
    // fade.
    if (t <= 1) shown.a = static_cast<uint8_t>(static_cast<int>(c.a * t));
    const Vec2 at = offset + positions[i];
    Circle(at.x, at.y, tuning_.radius).drawShadow({0.0, 0.0}, tuning_.blurRadius, spreadOf(i), ColorF(shown));
  }
  return t < 6.5;
}

effSteamLine::effSteamLine(Point point, int windowWidth)
    : DotEffect(
          {.fadeAfter = 2.8, .fadeRate = 3.65, .minAlpha = 1, .alphaStep = 1, .blurRadius = 40.0, .radius = 12.0}) {
  const int w = windowWidth >= 0 ? windowWidth : Window::Width();
  const int n = w / 12;
  colours.resize(n);
  positions.resize(n);
  velocities.resize(n);
  // Colours, positions and velocities are filled in separate loops; merging them would reorder the
  // random draws and change the picture a seed gives.
  for (auto& c : colours) {
    const auto v = static_cast<uint8_t>(Random(120, 190));
    const auto alpha = static_cast<uint8_t>(Random(7, 40));
    c = Color(v, v, v, alpha);
  }
  for (auto& p : positions) {
    const int x = Random(-2, w + 2);
    const int y = static_cast<int>(Random(-20.0, 20.0) + point.y);
    p = Vec2(x, y);
  }
  for (auto& v : velocities) {
    const double vx = Random(-0.5, 0.5) * w / 720;
    const double vy = Random(-0.5, -0.2) * w / 720;
    v = Vec2(vx, vy);
  }
}

effRiseParticles::effRiseParticles(Point point, int windowWidth)
    : DotEffect({.fadeAfter = 4.8, .fadeRate = 8.0, .minAlpha = 3, .alphaStep = 3, .blurRadius = 4.0, .radius = 1.0}) {
  const int w = windowWidth >= 0 ? windowWidth : Window::Width();
  constexpr int n = 3;
  colours.resize(n);
  positions.resize(n);
  velocities.resize(n);
  spreads.resize(n);
  for (auto& c : colours) {
    const auto v = static_cast<uint8_t>(Random(170, 220));
    const uint8_t alpha = Random(0, 3) == 0 ? 50 : 155;
    c = Color(v, v, v, alpha);
  }
  for (auto& p : positions) {
    const int x = Random(0, w);
    const int y = static_cast<int>(Random(-40.0, 40.0) + point.y);
    p = Vec2(x, y);
  }
  for (auto& v : velocities) {
    const double vx = Random(-0.5, 0.5) * w / 720;
    const double vy = Random(-0.5, -0.25) * w / 720;
    v = Vec2(vx, vy);
  }
  for (auto& s : spreads) {
    int r = Random(5, 10);
    // Turning some fives into sixes makes the smallest spread rarer. The second number is drawn
    // only after a 5.
    if (r == 5 && Random(0, 1) == 1) r = 6;
    s = w * r / 720;
  }
}

}  // namespace lanternfall
