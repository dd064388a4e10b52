#include "engine/graphics/Presenter.hpp"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// How many times the frame holds the base in both directions: 0 unless it is a whole multiple.
int multipleOf(Point frame, Point base) {
  if (base.x < 1 || base.y < 1 || frame.x % base.x != 0 || frame.y % base.y != 0) return 0;
  return frame.x / base.x == frame.y / base.y ? frame.x / base.x : 0;
}

}  // namespace

FramePlacement PlaceFrame(Point frame, Point drawable, Point base) {
  FramePlacement p;
  if (frame.x < 1 || frame.y < 1 || drawable.x < 1 || drawable.y < 1) {
    p.dest = {0, 0, std::max(frame.x, 0), std::max(frame.y, 0)};
    return p;
  }
  p.factor = std::min(drawable.x / frame.x, drawable.y / frame.y);
  int w = frame.x * p.factor, h = frame.y * p.factor;
  const int art = multipleOf(frame, base);
  const int wholeArt = art > 1 ? std::min(drawable.x / base.x, drawable.y / base.y) : 0;
  if (p.factor == 0 && wholeArt >= 1) {
    // Smaller than the frame, but room for its art at a whole scale: every art pixel stays a
    // square of whole window pixels.
    w = base.x * wholeArt;
    h = base.y * wholeArt;
  } else if (p.factor == 0) {
    // Smaller than the frame: reduced, the aspect kept, by whichever side is tighter.
    if (int64_t(drawable.x) * frame.y <= int64_t(drawable.y) * frame.x) {
      w = drawable.x;
      h = std::max(1, static_cast<int>(int64_t(frame.y) * drawable.x / frame.x));
    } else {
      h = drawable.y;
      w = std::max(1, static_cast<int>(int64_t(frame.x) * drawable.y / frame.y));
    }
  }
  p.dest = {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
  p.fillsWindow = w == drawable.x && h == drawable.y;
  return p;
}

MappedPointer MapPointerToFrame(Vec2 windowPoint, Point windowSize, Point drawable, Point frame, Point base) {
  if (drawable.x < 1 || drawable.y < 1) drawable = frame;
  if (windowSize.x < 1 || windowSize.y < 1) windowSize = drawable;
  const FramePlacement p = PlaceFrame(frame, drawable, base);
  MappedPointer m;
  if (p.dest.w < 1 || p.dest.h < 1) return m;
  // Points to pixels, then pixels to the frame's pixels.
  const double px = windowPoint.x * drawable.x / windowSize.x;
  const double py = windowPoint.y * drawable.y / windowSize.y;
  m.pos = {(px - p.dest.x) * frame.x / p.dest.w, (py - p.dest.y) * frame.y / p.dest.h};
  m.inside = px >= p.dest.x && py >= p.dest.y && px < p.dest.x + p.dest.w && py < p.dest.y + p.dest.h;
  return m;
}

int LargestScaleThatFits(Point base, Point area, int minimum) {
  if (base.x < 1 || base.y < 1) return minimum;
  return std::max(minimum, std::min(area.x / base.x, area.y / base.y));
}

}  // namespace varnel
