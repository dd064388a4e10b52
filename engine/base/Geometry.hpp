// Plain value types for positions, sizes and shapes in client-area pixels (origin top-left,
// y downward). Mouse tests read the input sampled for the current frame; drawing lives with the
// 2D renderer, which defines the draw operations declared here.
#pragma once

#include <cstdint>
#include <type_traits>

namespace varnel {

struct Color;
struct ColorF;
class Image;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  constexpr Point() = default;
  constexpr Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr bool operator==(Point a, Point b) = default;
};

struct Vec2 {
  double x = 0;
  double y = 0;
  constexpr Vec2() = default;
  // Any mix of integer and real coordinates.
  template <typename X, typename Y>
  requires std::is_arithmetic_v<X> && std::is_arithmetic_v<Y>
  constexpr Vec2(X x_, Y y_) : x(static_cast<double>(x_)), y(static_cast<double>(y_)) {}
  constexpr explicit Vec2(Point p) : x(p.x), y(p.y) {}
  friend constexpr Vec2 operator+(Vec2 a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct RectF {
  double x = 0, y = 0, w = 0, h = 0;
  constexpr RectF() = default;
  constexpr RectF(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
  // Half-open: the left and top edges belong to the rectangle, the right and bottom do not.
  constexpr bool contains(Vec2 p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }
  friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

struct Rect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(int32_t x_, int32_t y_, int32_t w_, int32_t h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr Point center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool contains(Point p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }
  constexpr RectF toRectF() const { return {double(x), double(y), double(w), double(h)}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  // Input tests for the current frame.
  bool mouseOver() const;
  bool leftClicked() const;
  bool leftPressed() const;

  // Drawing through the 2D batch.
  void draw(const Color& color) const;
  void drawFrame(double inner, double outer, const Color& color) const;
  // Sets the pixels of the image inside this rectangle to the colour (no blending).
  void overwrite(Image& image, const Color& color) const;
};

struct Line {
  Vec2 begin;
  Vec2 end;
  constexpr Line() = default;
  constexpr Line(double x0, double y0, double x1, double y1) : begin(x0, y0), end(x1, y1) {}
  constexpr Line(Vec2 b, Vec2 e) : begin(b), end(e) {}
  void draw(double thickness, const Color& color) const;
};

struct Circle {
  double x = 0, y = 0, r = 0;
  constexpr Circle() = default;
  constexpr Circle(double x_, double y_, double r_) : x(x_), y(y_), r(r_) {}
  void drawShadow(Vec2 offset, double blurRadius, double spread, const ColorF& color) const;
};

// -1.0, 0.0 or 1.0.
constexpr double Sign(int v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }
double Floor(double v);
double Ceil(double v);
// Halves away from zero: 2.5 -> 3.0, -2.5 -> -3.0.
double Round(double v);

}  // namespace varnel
