/*
 * Turns grid coordinates into window pixels and uses that one projection to place, sort, draw and
 * move the sprites. The constructor fixes two half-diagonal vectors of a tile, and gridToScreen
 * combines them for the cell polygons, the depth keys, the drawing position and the pointer area
 * alike. Blocked cells live in the grid's labels: resetLabels clears them, blockArea adds to them,
 * and walkTo searches a copy of them. walkTo only lays out a path; updateMotion, called once a
 * frame, then carries the sprite along it.
 */
#include "game/support/RoomGrid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderState.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Window.hpp"

namespace lanternfall {

using varnel::Round;

namespace {

// Remainder with the sign of the operand, so a negative index stays negative (and off the grid).
int32_t Wrap(int32_t v) { return v % RoomGrid::N; }

// The integer part reduced modulo N, the fraction kept.
double WrapCoordinate(double g) {
  // For 9.5 the whole part 9 reduces to 0, giving 0.5. For -0.5 the whole part is -1, fmod keeps
  // its sign, and the value stays -0.5.
  const double whole = std::floor(g);
  return g - (whole - std::fmod(whole, RoomGrid::N));
}

}  // namespace

RoomGrid::RoomGrid(double angle, double tileSize, int32_t originY_)
    : RoomGrid(angle, tileSize, originY_, varnel::Window::Center()) {}

RoomGrid::RoomGrid(double angle, double tileSize, int32_t originY_, Point windowCentre)
    : originY(originY_), centre(windowCentre) {
  // The half diagonals are whole pixels, so neighbouring diamonds share their edges exactly. With
  // angle 0 and tile size 30, axisA is (0, 10) and axisB is (-30, 0): one step in gx moves (30,
  // 10), one in gy (-30, 10). Both must be set before the loop below, because gridToScreen reads
  // them.
  axisA = Point(static_cast<int32_t>(Round(tileSize * std::sin(angle))),
                static_cast<int32_t>(Round(Squash * tileSize * std::cos(angle))));
  axisB = Point(static_cast<int32_t>(Round(-tileSize * std::cos(angle))),
                static_cast<int32_t>(Round(Squash * tileSize * std::sin(angle))));
  for (int32_t gx = 0; gx < N; ++gx) {
    for (int32_t gy = 0; gy < N; ++gy) {
      GridCell& cell = cells[gx][gy];
      const Vec2 at = gridToScreen(gx, gy);
      cell.x = static_cast<int32_t>(at.x);
      cell.y = static_cast<int32_t>(at.y);
      const Vec2 c(Point(cell.x, cell.y));
      cell.floor = varnel::Polygon{c + axisA, c + axisB, c - Vec2(axisA), c - Vec2(axisB)};
    }
  }
}

Vec2 RoomGrid::gridToScreen(double gx, double gy) const {
  const double fx = WrapCoordinate(gx);
  const double fy = WrapCoordinate(gy);
  // Offsets are measured from the middle cell, so (4, 4) lands on the window centre shifted by the
  // origin.
  const int32_t h = N / 2;
  const double x = (axisA.x - axisB.x) * (fx - h) + (originX + centre.x) + (axisA.x + axisB.x) * (fy - h);
  const double y = (axisA.y - axisB.y) * (fx - h) + (originY + centre.y) + (axisA.y + axisB.y) * (fy - h);
  return {std::trunc(x), std::trunc(y)};
}

void RoomGrid::resetLabels() {
  for (auto& column : cells)
    for (GridCell& cell : column) cell.label = CellFree;
}

void RoomGrid::blockArea(double x, double y) {
  const auto lowX = static_cast<int32_t>(std::floor(x)), highX = static_cast<int32_t>(std::ceil(x));
  const auto lowY = static_cast<int32_t>(std::floor(y)), highY = static_cast<int32_t>(std::ceil(y));
  // Whole coordinates give the same cell four times, and (2, 3.5) gives (2, 3) and (2, 4) twice
  // each; a repeat just writes the same label again.
  const Point corners[] = {{lowX, lowY}, {highX, highY}, {highX, lowY}, {lowX, highY}};
  for (Point p : corners) {
    const int32_t gx = Wrap(p.x), gy = Wrap(p.y);
    if (inside(gx, gy)) cells[gx][gy].label = CellBlocked;
  }
}

void GridSprite::updateDepth(const RoomGrid& grid) {
  const double top = grid.gridToScreen(0, 0).y;
  // Stays just under N because N itself wraps to 0, which would make bottom equal top and divide
  // by zero. With the default limits, a sprite halfway down gets 989 * 0.5, cut to 494, plus 10:
  // depth 504.
  const double bottom = grid.gridToScreen(RoomGrid::N - 0.0001, RoomGrid::N - 0.0001).y;
  const double key = (grid.depthMax - grid.depthMin) * (grid.gridToScreen(x, y).y - top) / (bottom - top);
  depth = static_cast<uint16_t>(static_cast<int32_t>(key) + grid.depthMin);
}

SpriteFrame GridSprite::frameOnScreen(const RoomGrid& grid) const {
  const Vec2 at = grid.gridToScreen(x, y);
  auto sx = static_cast<int32_t>(at.x);
  auto sy = static_cast<int32_t>(std::trunc(zOffset) + at.y);
  const int32_t scale = grid.pixelScale;
  if (snap && scale != 0) {
    // Integer division cuts to a multiple of the scale, so 100 at scale 3 becomes 99.
    sx = sx / scale * scale;
    sy = sy / scale * scale;
  }
  // Frames are cut to even sizes so that the centred picture starts on a whole pixel.
  return {Rect(sheetX, sheetY, frameW / 2 * 2, frameH / 2 * 2), Point(sx, sy), scale};
}

void GridSprite::drawSprite(const RoomGrid& grid, const varnel::Texture& texture) const {
  if (!visible) return;
  const varnel::SamplerState previous = varnel::Graphics2D::GetSamplerState();
  varnel::Graphics2D::SetSamplerState(varnel::SamplerState::Point);
  const SpriteFrame frame = frameOnScreen(grid);
  texture(frame.source.x, frame.source.y, frame.source.w, frame.source.h)
      .scale(frame.scale)
      .drawAt(frame.centre.x, frame.centre.y, color);
  varnel::Graphics2D::SetSamplerState(previous);
}

Rect GridSprite::hitRect(const RoomGrid& grid) const {
  const double scale = grid.pixelScale;
  const Vec2 at = grid.gridToScreen(x, y);
  return Rect(static_cast<int32_t>(at.x - frameW * 0.43 * scale * 0.5),
              static_cast<int32_t>(zOffset + at.y - frameH * 0.775 * scale * 0.5),
              static_cast<int32_t>(frameW * 0.43 * scale), static_cast<int32_t>(frameH * 0.4 * scale));
}

void GridSprite::roundCell() {
  cellX = static_cast<int32_t>(Round(x));
  cellY = static_cast<int32_t>(Round(y));
}

WalkingSprite::WalkingSprite() {
  frameW = 33;
  frameH = 73;
  blocksCell = true;
  snap = true;
}

// The search spreads from the target, so each reached cell holds its number of steps to the target
// and the path follows falling numbers from the start. If the start or the target lies outside the
// first n x n cells, the start's label never becomes positive and no walk begins.
void WalkingSprite::walkTo(const RoomGrid& grid, int32_t n, int32_t targetX, int32_t targetY) {
  n = std::clamp(n, 0, RoomGrid::N);
  std::array<std::array<int32_t, RoomGrid::N>, RoomGrid::N> label;
  for (int32_t i = 0; i < RoomGrid::N; ++i)
    for (int32_t j = 0; j < RoomGrid::N; ++j) label[i][j] = grid.cells[i][j].label;
  const int32_t tx = Wrap(targetX), ty = Wrap(targetY);
  if (!RoomGrid::inside(tx, ty) || !RoomGrid::inside(cellX, cellY)) return;
  // A blocked target is still a valid one: the child walks up to the item standing there.
  label[tx][ty] = 0;

  auto within = [n](int32_t i, int32_t j) { return i >= 0 && i < n && j >= 0 && j < n; };
  // Breadth-first, one distance per pass; cells further than the last pass stay free.
  for (int32_t d = 0; d < n * n / 2; ++d) {
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        // New labels are d + 1, so a cell labelled in this pass waits for the next one even if the
        // scan still comes to it.
        if (label[i][j] != d) continue;
        for (Point dir : RoomGrid::directions) {
          const int32_t ni = i + dir.x, nj = j + dir.y;
          if (within(ni, nj) && label[ni][nj] == CellFree) label[ni][nj] = d + 1;
        }
      }
    }
  }

  // Zero means the sprite is already on the target; a negative label means its cell is blocked or
  // was not reached.
  const int32_t steps = label[cellX][cellY];
  if (steps <= 0) return;
  action = u"walk";
  pathIndex = steps;
  path[steps] = Point(cellX, cellY);
  // Walk back down the distances from the start; the first direction in order wins a tie.
  for (int32_t k = steps; k >= 1; --k) {
    for (int32_t dir = 0; dir < 4; ++dir) {
      const Point next = path[k] + RoomGrid::directions[dir];
      if (!within(next.x, next.y) || label[next.x][next.y] != k - 1) continue;
      path[k - 1] = next;
      stepDir[k - 1] = dir;
      break;
    }
  }
}

// A path of 3 steps starts with pathIndex 3; the first call lowers it to 2 and heads for path[2].
// At 20 frames a step the timer runs from 20 down to 1, so the walk takes 60 calls and one more to
// land. The timer is compared for equality, so framesPerStep has to be a whole number.
void WalkingSprite::updateMotion() {
  if (action == String(u"walk")) {
    if (actionTimer < 0) actionTimer = 0;
    if (actionTimer == 0) {
      --pathIndex;
      if (pathIndex >= 0) {
        sheetY = stepDir[pathIndex] * frameH;
        actionTimer = framesPerStep;
      }
    }
    // Standing frame for the first half of a step, a walking frame (left and right foot in
    // turn) for the second, standing again on the step's last frame.
    if (actionTimer == std::trunc(framesPerStep * 0.5)) {
      sheetX = (1 + (foot ? 1 : 0)) * frameW;
      foot = !foot;
    }
    if (actionTimer == 1) sheetX = 0;
    if (pathIndex < 0) {
      // Landing sets the exact target, which removes the rounding error left by adding many small
      // fractions.
      x = path[0].x;
      y = path[0].y;
    } else {
      x += (path[pathIndex].x - path[pathIndex + 1].x) / framesPerStep;
      y += (path[pathIndex].y - path[pathIndex + 1].y) / framesPerStep;
    }
    actionTimer -= 1;
    if (actionTimer < 0) action.clear();
  }
  roundCell();
  // Snapping is off during a walk so that the small moves of each frame show; it returns once the
  // sprite is idle.
  snap = action.isEmpty();
}

}  // namespace lanternfall
