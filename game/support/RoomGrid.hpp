// The room's isometric floor: a 9 x 9 grid of cells projected onto the window, the sprites that
// stand on it (sorted back to front by a depth key, tested against the pointer) and the child,
// who walks cell by cell along a shortest free path.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/graphics/Polygon.hpp"

namespace varnel {
class Texture;
}

namespace lanternfall {

using varnel::Point;
using varnel::Rect;
using varnel::String;
using varnel::Vec2;

inline constexpr int32_t CellFree = -1;
inline constexpr int32_t CellBlocked = -2;

struct GridCell {
  // CellFree, CellBlocked, or the distance to the target during a path search.
  int32_t label = CellFree;
  // The cell's diamond on the floor, for finding the cell under the pointer.
  varnel::Polygon floor;
  // The cell's centre in window pixels.
  int32_t x = 0;
  int32_t y = 0;
};

class RoomGrid {
 public:
  static constexpr int32_t N = 9;
  // The vertical squash of the floor: this decimal rather than an exact third.
  static constexpr double Squash = 0.33333333333333;
  // Neighbour offsets; the index is the walking direction (and the sprite sheet's row).
  static constexpr std::array<Point, 4> directions{Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0)};

  // Indexed [gx][gy].
  std::array<std::array<GridCell, N>, N> cells;
  int32_t originX = 0;
  int32_t originY = 0;
  Point axisA;
  Point axisB;
  uint16_t depthMin = 10;
  uint16_t depthMax = 999;
  // Drawing scale of the sprites; the room sets it to the window scale factor.
  int32_t pixelScale = 1;
  // The window centre the floor is laid out around.
  Point centre;

  // angle in radians, tile size in pixels, vertical offset of the floor's centre from the
  // window's centre. The window centre is taken once, here, so the cells' polygons and
  // `gridToScreen` agree for the life of the grid.
  RoomGrid(double angle, double tileSize, int32_t originY);
  RoomGrid(double angle, double tileSize, int32_t originY, Point windowCentre);

  // Window pixels of a grid position (whole numbers). A coordinate of N or more wraps to its
  // remainder, the fraction kept: 9 is 0, 9.5 is 0.5, but 8.5 lies past cell 8, not near 0.
  Vec2 gridToScreen(double gx, double gy) const;
  void resetLabels();
  // Blocks the cells an item at (x, y) covers: one for whole coordinates, up to four between.
  void blockArea(double x, double y);

  // Cells outside the grid (negative coordinates) are never part of it.
  static bool inside(int32_t gx, int32_t gy) { return gx >= 0 && gx < N && gy >= 0 && gy < N; }
};

// Where and how a sprite's frame is drawn.
struct SpriteFrame {
  Rect source;   // in the sheet
  Point centre;  // in the window
  int32_t scale = 1;
};

// A thing standing on the floor: the room's items, and the common part of the characters.
struct GridSprite {
  int32_t cellX = 0;
  int32_t cellY = 0;
  double x = 0;
  double y = 0;
  // Added to the drawing position, window pixels; negative is up.
  double zOffset = 0;
  int32_t sheetX = 0;
  int32_t sheetY = 0;
  int32_t frameW = 0;
  int32_t frameH = 0;
  varnel::Color color{255, 255, 255, 255};
  uint16_t depth = 0;
  bool visible = false;
  // The room blocks the cells under it.
  bool blocksCell = false;
  // Snap the drawing position to the pixel scale.
  bool snap = false;

  // Lower on the screen gives a larger key, drawn later.
  void updateDepth(const RoomGrid& grid);
  // Draws the current frame point-sampled, centred on the sprite's place; nothing when hidden.
  void drawSprite(const RoomGrid& grid, const varnel::Texture& texture) const;
  SpriteFrame frameOnScreen(const RoomGrid& grid) const;
  // The part of the picture that answers to the pointer.
  Rect hitRect(const RoomGrid& grid) const;
  void roundCell();
};

// A character that walks the floor with a two-frame cycle facing each step's direction.
struct WalkingSprite : GridSprite {
  static constexpr int MaxPath = RoomGrid::N * RoomGrid::N;

  // path[0] is the target, path[pathIndex] the cell the walk started from.
  std::array<Point, MaxPath> path{};
  // stepDir[k]: the direction of the step from path[k + 1] to path[k].
  std::array<int32_t, MaxPath> stepDir{};
  int32_t pathIndex = 0;
  bool foot = false;
  double framesPerStep = 20.0;
  double actionTimer = -1.0;
  // Empty while idle, "walk" while walking.
  String action;

  WalkingSprite();

  // Starts a walk to the target over the first n x n cells along a shortest path around the
  // grid's blocked cells; ties go to the first direction in order at each step. Nothing starts
  // when the sprite already stands there or no path of at most (n * n) / 2 steps exists. The
  // grid's labels are not changed.
  void walkTo(const RoomGrid& grid, int32_t n, int32_t targetX, int32_t targetY);
  // One frame of the walk: each cell takes framesPerStep frames, plus one to land.
  void updateMotion();
  bool isBusy() const { return !action.isEmpty(); }
};

}  // namespace lanternfall
