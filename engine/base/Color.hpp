// Colours: bytes with straight alpha, and doubles 0..1. `Color` is laid out r, g, b, a so that
// as a little-endian 32-bit word r is the low byte.
#pragma once

#include <cstdint>

namespace varnel {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color() = default;
  constexpr Color(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color(uint8_t gray) : r(gray), g(gray), b(gray), a(255) {}
  constexpr Color(uint8_t gray, uint8_t alpha) : r(gray), g(gray), b(gray), a(alpha) {}
  constexpr uint32_t toUint32() const { return r | (g << 8) | (b << 16) | (uint32_t(a) << 24); }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};
static_assert(sizeof(Color) == 4);

struct ColorF {
  double r = 0, g = 0, b = 0, a = 1;
  constexpr ColorF() = default;
  constexpr ColorF(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit ColorF(const Color& c) : r(c.r / 255.0), g(c.g / 255.0), b(c.b / 255.0), a(c.a / 255.0) {}
  friend constexpr bool operator==(const ColorF&, const ColorF&) = default;
};

}  // namespace varnel
