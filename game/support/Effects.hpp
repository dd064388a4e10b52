// The game's three decorations, run by an effect manager: a sparkle on the room's items, a row
// of faint steam dots across the window, and three brighter dots rising. Random numbers are
// drawn in a fixed order, so a fixed seed gives the same picture every time.
#pragma once

#include <vector>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/effect/EffectService.hpp"
#include "engine/graphics/Texture.hpp"

namespace lanternfall {

// A four-pointed star of two bars with a soft glow; lives 0.45 s.
class effGlitter final : public varnel::IEffect {
 public:
  effGlitter(varnel::Point position, varnel::Color colour, double size);
  bool update(double t) override;

  // The bars' length factor and alpha for age t.
  static double LengthFactor(double t);
  static int Alpha(double t);

 private:
  int x_, y_;
  varnel::Color colour_;
  double size_;
  varnel::Texture verticalBar;
  varnel::Texture horizontalBar;
};

// Dots drifting upwards from a base line and fading; the two effects differ in their numbers.
class DotEffect : public varnel::IEffect {
 public:
  struct Tuning {
    double fadeAfter;  // seconds before the stored alpha starts to fall
    double fadeRate;   // growth of the fading chance per second
    int minAlpha;      // the stored alpha stops falling at or below this
    int alphaStep;     // how much it falls at a time
    double blurRadius;
    double radius;
  };

  bool update(double t) override;

  int particleCount() const { return static_cast<int>(positions.size()); }
  const std::vector<varnel::Color>& dotColours() const { return colours; }
  const std::vector<varnel::Vec2>& dotPositions() const { return positions; }
  const std::vector<varnel::Vec2>& dotVelocities() const { return velocities; }

 protected:
  explicit DotEffect(const Tuning& tuning) : tuning_(tuning) {}
  virtual double spreadOf(std::size_t i) const = 0;

  std::vector<varnel::Color> colours;
  std::vector<varnel::Vec2> positions;
  std::vector<varnel::Vec2> velocities;
  varnel::Vec2 offset{0.0, 0.0};

 private:
  Tuning tuning_;
};

// A row of W / 12 faint grey blurred dots across the window, like breath or steam.
class effSteamLine final : public DotEffect {
 public:
  // Only the point's y is used: the dots' base line. The width is the window's by default.
  explicit effSteamLine(varnel::Point point, int windowWidth = -1);

 private:
  double spreadOf(std::size_t) const override { return 12.0; }
};

// Three brighter grey dots rising and fading.
class effRiseParticles final : public DotEffect {
 public:
  explicit effRiseParticles(varnel::Point point, int windowWidth = -1);
  const std::vector<int>& dotSpreads() const { return spreads; }

 private:
  double spreadOf(std::size_t i) const override { return spreads[i]; }
  std::vector<int> spreads;
};

}  // namespace lanternfall
