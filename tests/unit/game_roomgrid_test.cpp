// The room's floor: projection and wrapping, blocking, depth keys and hit rectangles, and the
// child's walk with its path search, tie-breaking and frame timing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Texture.hpp"
#include "game/support/RoomGrid.hpp"
#include "game_engine.hpp"

using namespace lanternfall;

namespace {

// The room of a 720 x 576 window with 33-pixel tiles and the floor centred on the window.
RoomGrid testGrid() { return RoomGrid(0.0, 33, 0, Point(360, 288)); }

// The test room with every cell free except these.
RoomGrid gridBlocking(const std::vector<Point>& blocked = {}) {
  RoomGrid grid = testGrid();
  grid.resetLabels();
  for (Point p : blocked) grid.cells[p.x][p.y].label = CellBlocked;
  return grid;
}

WalkingSprite childAt(Point cell) {
  WalkingSprite child;
  child.x = child.cellX = cell.x;
  child.y = child.cellY = cell.y;
  return child;
}

}  // namespace

TEST(RoomGrid, AxesUseTheSquashDecimal) {
  const RoomGrid grid = testGrid();
  EXPECT_EQ(grid.axisA, Point(0, 11));
  EXPECT_EQ(grid.axisB, Point(-33, 0));
  // 4.5 x 0.33333333333333 falls just short of 1.5 and rounds down; an exact third would not.
  EXPECT_EQ(RoomGrid(0.0, 4.5, 0, Point(0, 0)).axisA, Point(0, 1));
  EXPECT_EQ(RoomGrid(0.0, 22, 0, Point(0, 0)).axisA, Point(0, 7));
}

TEST(RoomGrid, GridToScreen) {
  const RoomGrid grid = testGrid();
  const struct {
    double gx, gy;
    Vec2 expected;
  } cases[] = {
      {4, 4, {360, 288}},   {5, 4, {393, 299}},   {4, 5, {327, 299}},     {0, 0, {360, 200}},
      {9, 0, {360, 200}},   {8, 0, {624, 288}},   {8.5, 0, {640, 293}},  // past cell 8, not near 0
      {9.5, 0, {376, 205}}, {13, 18, {492, 244}}, {4.5, 4.5, {360, 299}},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.gridToScreen(c.gx, c.gy), c.expected) << c.gx << "," << c.gy;

  RoomGrid shifted(0.0, 33, -20, Point(360, 288));
  EXPECT_EQ(shifted.gridToScreen(4, 4), Vec2(360, 268));
}

TEST(RoomGrid, CellsCarryTheirCentreAndFloorDiamond) {
  const RoomGrid grid = testGrid();
  const GridCell& cell = grid.cells[5][4];
  EXPECT_EQ(cell.x, 393);
  EXPECT_EQ(cell.y, 299);
  EXPECT_EQ(cell.label, CellFree);
  EXPECT_TRUE(cell.floor.contains({393, 299}));
  EXPECT_TRUE(cell.floor.contains({370, 299}));
  EXPECT_FALSE(cell.floor.contains({360, 288}));  // the next cell's centre
  EXPECT_FALSE(cell.floor.contains({393, 311}));
}

TEST(RoomGrid, BlockAreaCoversTheCellsUnderAnItem) {
  const struct {
    double x, y;
    std::vector<Point> blocked;
  } cases[] = {
      {2.5, 3, {{2, 3}, {3, 3}}},
      {2, 3, {{2, 3}}},
      {2.5, 3.5, {{2, 3}, {3, 3}, {2, 4}, {3, 4}}},
      {8.5, 0, {{8, 0}, {0, 0}}},  // wraps round
  };
  for (const auto& c : cases) {
    RoomGrid grid = testGrid();
    grid.resetLabels();
    grid.blockArea(c.x, c.y);
    int count = 0;
    for (int gx = 0; gx < RoomGrid::N; ++gx)
      for (int gy = 0; gy < RoomGrid::N; ++gy) count += grid.cells[gx][gy].label == CellBlocked;
    EXPECT_EQ(count, static_cast<int>(c.blocked.size())) << c.x << "," << c.y;
    for (Point p : c.blocked) EXPECT_EQ(grid.cells[p.x][p.y].label, CellBlocked) << c.x << "," << c.y;
    grid.resetLabels();
    EXPECT_EQ(grid.cells[c.blocked[0].x][c.blocked[0].y].label, CellFree);
  }
}

TEST(GridSprite, DepthKeysGrowDownTheScreen) {
  const RoomGrid grid = testGrid();
  const struct {
    double x, y;
    int depth;
  } cases[] = {{0, 0, 10}, {4, 4, 451}, {8, 8, 893}, {8, 0, 451}, {0, 1, 65}};
  for (const auto& c : cases) {
    GridSprite s;
    s.x = c.x;
    s.y = c.y;
    s.updateDepth(grid);
    EXPECT_EQ(s.depth, c.depth) << c.x << "," << c.y;
  }
}

TEST(GridSprite, HitRectAndFramePlacement) {
  RoomGrid grid = testGrid();
  grid.pixelScale = 3;
  GridSprite s;
  s.x = 4;
  s.y = 4;
  s.frameW = 33;
  s.frameH = 73;
  EXPECT_EQ(s.hitRect(grid), Rect(338, 203, 42, 87));
  s.zOffset = -10;
  EXPECT_EQ(s.hitRect(grid), Rect(338, 193, 42, 87));

  s.x = 5;
  s.zOffset = -10.5;  // truncated to -10 before it is added
  s.sheetX = 66;
  s.sheetY = 146;
  SpriteFrame frame = s.frameOnScreen(grid);
  EXPECT_EQ(frame.source, Rect(66, 146, 32, 72));  // odd frame sizes cut to even
  EXPECT_EQ(frame.centre, Point(393, 289));
  EXPECT_EQ(frame.scale, 3);
  s.snap = true;
  EXPECT_EQ(s.frameOnScreen(grid).centre, Point(393, 288));
}

TEST(GridSprite, RoundCellHalvesAwayFromZero) {
  GridSprite s;
  s.x = 2.5;
  s.y = 2.4999;
  s.roundCell();
  EXPECT_EQ(s.cellX, 3);
  EXPECT_EQ(s.cellY, 2);
}

TEST(WalkingSprite, StartsAsTheChild) {
  const WalkingSprite child;
  EXPECT_EQ(child.frameW, 33);
  EXPECT_EQ(child.frameH, 73);
  EXPECT_FALSE(child.visible);
  EXPECT_TRUE(child.blocksCell);
  EXPECT_TRUE(child.snap);
  EXPECT_FALSE(child.isBusy());
  EXPECT_EQ(child.actionTimer, -1.0);
  EXPECT_EQ(child.framesPerStep, 20.0);
}

TEST(WalkingSprite, OneCellWalkTakesTwentyOneFrames) {
  const RoomGrid grid = gridBlocking();
  WalkingSprite child = childAt({4, 4});
  child.walkTo(grid, RoomGrid::N, 5, 4);
  ASSERT_TRUE(child.isBusy());
  EXPECT_EQ(child.pathIndex, 1);
  EXPECT_EQ(child.stepDir[0], 1);

  std::vector<int> columns;
  for (int frame = 1; frame <= 20; ++frame) {
    child.updateMotion();
    columns.push_back(child.sheetX / child.frameW);
    EXPECT_TRUE(child.isBusy()) << frame;
    EXPECT_FALSE(child.snap) << frame;
    EXPECT_NEAR(child.x, 4 + frame / 20.0, 1e-9) << frame;
    EXPECT_EQ(child.sheetY, 1 * 73);
  }
  // Standing for the first half of the step, a walking frame for the second, standing at the end.
  const std::vector<int> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(columns, expected);
  EXPECT_EQ(child.cellX, 5);

  child.updateMotion();
  EXPECT_FALSE(child.isBusy());
  EXPECT_EQ(child.x, 5.0);  // landed exactly
  EXPECT_EQ(child.y, 4.0);
  EXPECT_TRUE(child.snap);
  EXPECT_TRUE(child.foot);  // the next step starts on the other foot
}

TEST(WalkingSprite, WalkOfThreeCellsAlternatesFeet) {
  WalkingSprite child = childAt({1, 1});
  child.walkTo(gridBlocking(), RoomGrid::N, 1, 4);
  int frames = 0;
  std::vector<int> walkingColumns;
  while (child.isBusy() && frames < 1000) {
    child.updateMotion();
    ++frames;
    if (frames % 20 == 11) walkingColumns.push_back(child.sheetX / child.frameW);
  }
  EXPECT_EQ(frames, 3 * 20 + 1);
  EXPECT_EQ(walkingColumns, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(child.sheetY, 2 * 73);
  EXPECT_EQ(child.cellY, 4);
}

TEST(WalkingSprite, NoWalkWhenThereIsNothingToDo) {
  const struct {
    const char* name;
    std::vector<Point> blocked;
    Point start, target;
    int n;
  } cases[] = {
      {"own cell", {}, {3, 3}, {3, 3}, 9},
      {"target walled in", {{5, 4}, {7, 4}, {6, 3}, {6, 5}}, {1, 1}, {6, 4}, 9},
      {"standing on a blocked cell", {{1, 1}}, {1, 1}, {6, 4}, 9},
      // In a 3 x 3 area the search makes four passes; this detour is six steps long.
      {"too far", {{1, 0}, {1, 1}}, {0, 0}, {2, 0}, 3},
  };
  for (const auto& c : cases) {
    const RoomGrid grid = gridBlocking(c.blocked);
    WalkingSprite child = childAt(c.start);
    child.walkTo(grid, c.n, c.target.x, c.target.y);
    EXPECT_FALSE(child.isBusy()) << c.name;
    EXPECT_EQ(child.pathIndex, 0) << c.name;
  }
}

TEST(WalkingSprite, TiesGoToTheFirstDirectionAroundABlockedCell) {
  const struct {
    const char* name;
    Point start, target;
    std::vector<Point> blocked;
    std::vector<int> directions;  // from the start on
  } cases[] = {
      // Straight through blocked: over the top (direction 0 first), never underneath.
      {"around", {2, 4}, {6, 4}, {{4, 4}}, {0, 1, 1, 1, 1, 2}},
      {"diagonal", {4, 4}, {6, 6}, {}, {1, 1, 2, 2}},
      {"back", {6, 6}, {4, 4}, {}, {0, 0, 3, 3}},
      // The target itself may be blocked: the child walks up to the item standing there.
      {"blocked target", {4, 4}, {4, 6}, {{4, 6}}, {2, 2}},
  };
  for (const auto& c : cases) {
    const RoomGrid grid = gridBlocking(c.blocked);
    WalkingSprite child = childAt(c.start);
    child.walkTo(grid, RoomGrid::N, c.target.x, c.target.y);
    const int steps = static_cast<int>(c.directions.size());
    ASSERT_EQ(child.pathIndex, steps) << c.name;
    EXPECT_EQ(child.path[steps], c.start) << c.name;
    EXPECT_EQ(child.path[0], c.target) << c.name;
    std::vector<int> taken;
    for (int k = steps - 1; k >= 0; --k) {
      taken.push_back(child.stepDir[k]);
      EXPECT_EQ(child.path[k], child.path[k + 1] + RoomGrid::directions[child.stepDir[k]]) << c.name;
    }
    EXPECT_EQ(taken, c.directions) << c.name;
    // The search works on its own copy of the labels.
    for (int gx = 0; gx < RoomGrid::N; ++gx)
      for (int gy = 0; gy < RoomGrid::N; ++gy) ASSERT_LT(grid.cells[gx][gy].label, 0) << c.name;
  }
}

namespace {

// The pixel-stage sampler values recorded from command `from` on.
std::vector<uint32_t> samplerChanges(const varnel::CD3D11Renderer2D& renderer, std::size_t from) {
  std::vector<uint32_t> descs;
  for (std::size_t i = from; i < renderer.commands().size(); ++i) {
    const auto& c = renderer.commands()[i];
    if (c.kind == varnel::Renderer2DCommandKind::SetPSSampler && c.payload[2] == 0) descs.push_back(c.payload[0]);
  }
  return descs;
}

}  // namespace

TEST(GridSprite, DrawsPointSampledOnlyWhenVisible) {
  gametest::HeadlessEngine engine;
  varnel::CD3D11Renderer2D& renderer = engine.renderer();
  RoomGrid grid = testGrid();
  grid.pixelScale = 3;
  WalkingSprite child;
  child.x = 4;
  child.y = 4;
  const varnel::Texture sheet;

  const std::size_t commands = renderer.commands().size();
  const uint32_t vertices = renderer.batch().vertexCount();
  child.drawSprite(grid, sheet);
  EXPECT_EQ(renderer.commands().size(), commands);  // hidden: not even the sampler is touched
  EXPECT_EQ(renderer.batch().vertexCount(), vertices);

  child.visible = true;
  child.drawSprite(grid, sheet);
  ASSERT_EQ(renderer.batch().vertexCount(), vertices + 4);
  EXPECT_EQ(samplerChanges(renderer, commands),
            (std::vector<uint32_t>{varnel::SamplerState::Point.desc, varnel::SamplerState::Default2D.desc}));
  // A 32 x 72 frame three times enlarged, centred on the cell's place (360, 288).
  const auto written = renderer.batch().segmentVertices(renderer.batch().segmentCount() - 1);
  const varnel::Vertex2D* quad = written.data() + written.size() - 4;
  EXPECT_FLOAT_EQ(quad[0].x, 360 - 48);
  EXPECT_FLOAT_EQ(quad[0].y, 288 - 108);
}
