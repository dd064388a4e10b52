// Where the finished frame goes in the window: as large as it fits at a whole number of window
// pixels per frame pixel, centred, the rest of the window filled with the background colour.
// A window smaller than the frame shows it reduced to fit; when the frame is drawn as a whole
// multiple of a base size (its pixel art enlarged), it is reduced to the largest whole multiple
// of that base that fits, so that every art pixel stays a square of whole window pixels. The
// pointer is mapped back through the same placement, so what the game sees under the pointer is
// what the player sees.
#pragma once

#include "engine/base/Geometry.hpp"

namespace varnel {

struct FramePlacement {
  // The frame's rectangle in the window's pixels (top-left origin).
  Rect dest;
  // Window pixels per frame pixel when whole (1, 2, ...); 0 when the frame is reduced to fit.
  int factor = 1;
  // Whether the frame covers the whole window (no bars to clear).
  bool fillsWindow = true;
};

// The placement of a frame of `frame` pixels in a window whose drawable is `drawable` pixels.
// `base`: the size the frame is a whole multiple of, if any ({0, 0}: none).
FramePlacement PlaceFrame(Point frame, Point drawable, Point base = {});

struct MappedPointer {
  Vec2 pos;             // in frame pixels, fractional
  bool inside = false;  // on the frame, not on the bars or outside the window
};

// A pointer at `windowPoint` (window coordinates, in the desktop's points) mapped to the frame's
// pixels. `windowSize` is the window's size in points and `drawable` its size in pixels (larger on
// a high-density display); empty sizes count as the frame's.
MappedPointer MapPointerToFrame(Vec2 windowPoint, Point windowSize, Point drawable, Point frame, Point base = {});

// The largest whole s >= minimum with base * s fitting inside `area` (minimum when none fits).
int LargestScaleThatFits(Point base, Point area, int minimum);

}  // namespace varnel
