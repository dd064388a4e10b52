// Polygons: ear clipping with its orientation and score rules, the index map, containment with
// a half-open bounding box, and holes.
#include "engine/graphics/Polygon.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"
#include "game_engine.hpp"

using namespace varnel;

namespace {

std::vector<uint32_t> indicesOf(const Polygon& p) { return {p.indices().begin(), p.indices().end()}; }

// Catches log entries for the length of a test.
struct LogCapture {
  std::vector<String> entries;
  LogCapture() {
    // The observer is one global slot and holds a pointer to this object, so the destructor must
    // clear it before the entries go away. A second capture alive at the same time would replace
    // the first.
    Log::SetObserver([this](LogLevel level, const String& text) {
      // Entries below or beside the Fail level are ignored, so an empty list means no failure was
      // logged, not that nothing was.
      if (level == LogLevel::Fail) entries.push_back(text);
    });
  }
  ~LogCapture() { Log::SetObserver(nullptr); }
};

}  // namespace

TEST(Polygon, TriangleInEitherOrientation) {
  const Polygon clockwise{{0, 0}, {9, 0}, {0, 9}};
  const Polygon counter{{0, 0}, {0, 9}, {9, 0}};
  for (const Polygon* p : {&clockwise, &counter}) {
    // Three points are taken in the order given, whichever way they turn. The quadrilateral test
    // shows that longer outlines do depend on orientation.
    EXPECT_EQ(indicesOf(*p), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(p->contains({3, 3}));  // the centroid
    // The point is inside the 9 x 9 bounding box but past the slanted side, as 6 + 6 is more than
    // 9. The box test alone would accept it.
    EXPECT_FALSE(p->contains({6, 6}));
  }
}

TEST(Polygon, QuadrilateralOrientation) {
  const Polygon clockwise{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(clockwise.indices().size(), 6u);
  // These two points lie on opposite sides of the diagonal from (0,0) to (10,10), so a missing
  // triangle on that cut would show.
  EXPECT_TRUE(clockwise.contains({2, 7}));
  EXPECT_TRUE(clockwise.contains({7, 2}));

  const Polygon counter{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  // An outline in the other direction is still a polygon with points and a bounding box. It just
  // has no triangles, and containment goes by the triangles.
  EXPECT_FALSE(counter.isEmpty());
  EXPECT_TRUE(counter.indices().empty());
  EXPECT_FALSE(counter.contains({5, 5}));
  EXPECT_EQ(counter.boundingRect(), RectF(0, 0, 10, 10));
}

TEST(Polygon, SharpestEarGoesFirst) {
  // A kite: the sharp tip at index 2 (far right) is clipped before the blunt corners.
  const Polygon kite{{0, 0}, {4, -2}, {20, 0}, {4, 2}};
  ASSERT_EQ(kite.indices().size(), 6u);
  // An ear is written as previous corner, tip, next corner, so clipping index 2 first gives 1, 2,
  // 3. The point at x = 15 then falls in that tip triangle and the one at x = 1 in the remaining
  // one.
  EXPECT_EQ(kite.indices()[0], 1u);
  EXPECT_EQ(kite.indices()[1], 2u);
  EXPECT_EQ(kite.indices()[2], 3u);
  EXPECT_TRUE(kite.contains({15.0, 0.1}));
  EXPECT_TRUE(kite.contains({1.0, 0.1}));
}

TEST(Polygon, ReflexCornerIsNotClippedAcross) {
  // An L shape: no triangle may cover the missing square at the top right.
  const Polygon l{{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}};
  // Six corners give 6 - 2 = 4 triangles, or 12 indices. The point (7,2) is inside the bounding
  // box but in the notch.
  EXPECT_EQ(l.indices().size(), 12u);
  EXPECT_FALSE(l.contains({7, 2}));
  EXPECT_TRUE(l.contains({2, 2}));
  EXPECT_TRUE(l.contains({8, 8}));
}

TEST(Polygon, RepeatedPointTakesItsFirstIndex) {
  const Polygon closed{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  ASSERT_FALSE(closed.indices().empty());
  // Point 4 equals point 0, and the index map finds the first equal point, so a closed outline
  // refers to 0 in both places.
  for (uint32_t i : closed.indices()) EXPECT_NE(i, 4u);
  EXPECT_TRUE(closed.contains({5, 5}));
}

TEST(Polygon, ContainmentUsesAHalfOpenBox) {
  const Polygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const struct {
    Vec2 point;
    bool inside;
  } cases[] = {
      {{0, 0}, true},   {{0, 5}, true},       {{5, 0}, true},        {{10, 5}, false},
      {{5, 10}, false}, {{9.99, 9.99}, true}, {{-0.01, 5.0}, false},
  };
  // The box includes its left and top edges and excludes the right and bottom ones: x = 0 is
  // inside, x = 10 is not. Two squares sharing an edge therefore do not both claim a point on it.
  for (const auto& c : cases) EXPECT_EQ(square.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Polygon, DegenerateInputGivesAnEmptyPolygon) {
  const std::vector<Vec2> two{{0, 0}, {5, 5}};
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A hole of two points makes the whole polygon empty, even though the outer square is valid.
  const std::vector<std::vector<Vec2>> thinHole{{{2, 2}, {3, 3}}};
  LogCapture log;
  for (const Polygon& p : {Polygon(two), Polygon(square, thinHole), Polygon()}) {
    EXPECT_TRUE(p.isEmpty());
    EXPECT_FALSE(p.contains({1, 1}));
    EXPECT_TRUE(p.indices().empty());
    // No engine is set up in this test, so drawing an empty polygon has to return before it needs
    // a renderer.
    p.draw(Color(255));  // draws nothing, fails nothing
  }
  EXPECT_TRUE(log.entries.empty());
}

TEST(Polygon, CopiesShareTheShape) {
  const Polygon a{{0, 0}, {10, 0}, {0, 10}};
  const Polygon b = a;
  // Comparing addresses, not contents, proves that the copy did not triangulate or duplicate the
  // indices.
  EXPECT_EQ(a.indices().data(), b.indices().data());
}

TEST(Polygon, HolesAreLeftOut) {
  const std::vector<Vec2> outer{{0, 0}, {12, 0}, {12, 12}, {0, 12}};
  const struct {
    const char* name;
    std::vector<Vec2> outer;
    std::vector<std::vector<Vec2>> holes;
    std::vector<Vec2> inside, outside;
  } cases[] = {
      {"one hole", outer, {{{4, 4}, {8, 4}, {8, 8}, {4, 8}}}, {{2, 2}, {10, 10}, {6, 2}, {6, 10}}, {{6, 6}, {5, 7}}},
      {"outline listed the other way",
       {{0, 0}, {0, 12}, {12, 12}, {12, 0}},
       {{{4, 4}, {4, 8}, {8, 8}, {8, 4}}},
       {{2, 2}, {10, 6}},
       {{6, 6}}},
      {"two holes side by side",
       outer,
       {{{2, 2}, {5, 2}, {5, 5}, {2, 5}}, {{7, 7}, {10, 7}, {10, 10}, {7, 10}}},
       {{1, 1}, {6, 6}, {3, 8}, {8, 3}, {11, 11}},
       {{3, 3}, {8, 8}}},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case ties a logged failure to the case's name.
    LogCapture log;
    const Polygon p(c.outer, c.holes);
    ASSERT_FALSE(p.isEmpty()) << c.name;
    EXPECT_TRUE(log.entries.empty()) << c.name;
    std::size_t vertices = c.outer.size();
    for (const auto& h : c.holes) vertices += h.size();
    // The cuts to the holes pass some corners twice, but the vertex list holds each point once;
    // the repeats appear only in the indices. One square hole gives 8 vertices and 8 + 2 - 2 = 8
    // triangles, two give 12 vertices and 12 + 4 - 2 = 14.
    EXPECT_EQ(p.vertexRefs().size(), vertices) << c.name;
    // A ring of n points joined by one two-way cut per hole gives n + 2 * holes - 2 triangles.
    EXPECT_EQ(p.indices().size(), 3 * (vertices + 2 * c.holes.size() - 2)) << c.name;
    for (uint32_t i : p.indices()) EXPECT_LT(i, p.vertexRefs().size());
    for (Vec2 q : c.inside) EXPECT_TRUE(p.contains(q)) << c.name << " " << q.x << "," << q.y;
    for (Vec2 q : c.outside) EXPECT_FALSE(p.contains(q)) << c.name << " " << q.x << "," << q.y;
  }
}

TEST(Polygon, HoleOutsideTheOutlineFailsAndIsLogged) {
  const std::vector<Vec2> outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::vector<Vec2>> holes{{{20, 20}, {25, 20}, {25, 25}}};
  LogCapture log;
  const Polygon p(outer, holes);
  EXPECT_TRUE(p.isEmpty());
  EXPECT_TRUE(p.holes().empty());
  // A failed construction leaves nothing behind: the valid outline's box and the hole list are
  // gone as well, so the result looks like a default polygon.
  EXPECT_EQ(p.boundingRect(), RectF());
  EXPECT_FALSE(p.contains({5, 5}));
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0], Log::MessageText(52));
}

TEST(Polygon, MouseOverAndLeftClickedFollowTheFrameInput) {
  gametest::HeadlessEngine engine;
  const Polygon square{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  const struct {
    Point cursor;
    bool buttonDown;
    bool over, clicked;
  } frames[] = {
      {{20, 20}, false, true, false},  {{20, 20}, true, true, true},    // went down inside
      {{20, 20}, true, true, false},                                    // still held
      {{80, 20}, false, false, false}, {{80, 20}, true, false, false},  // went down outside
      {{30, 30}, true, true, false},                                    // held into the shape
      {{30, 30}, false, true, false},  {{30, 30}, true, true, true},
  };
  int n = 0;
  for (const auto& f : frames) {
    ++n;
    // All rows run in one engine, since a click depends on the frame before: the button must go
    // down in this frame with the cursor inside. Dragging a held button into the shape gives no
    // click, and a new one needs a frame with the button up.
    engine.frame(f.cursor,
                 f.buttonDown ? std::initializer_list<uint8_t>{VK::LButton} : std::initializer_list<uint8_t>{});
    EXPECT_EQ(square.mouseOver(), f.over) << "frame " << n;
    EXPECT_EQ(square.leftClicked(), f.clicked) << "frame " << n;
  }
}

TEST(Polygon, DrawWritesItsTrianglesShiftedIntoTheBatch) {
  gametest::HeadlessEngine engine;
  CD3D11Renderer2D& renderer = engine.renderer();
  const Polygon quad{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The batch may already hold vertices from the engine's own drawing, so only the growth is
  // checked.
  const uint32_t before = renderer.batch().vertexCount();
  const uint32_t indicesBefore = renderer.batch().indexCount();
  quad.draw(5.5, -2, Color(10, 20, 30, 40));
  ASSERT_EQ(renderer.batch().vertexCount(), before + 4);
  ASSERT_EQ(renderer.batch().indexCount(), indicesBefore + 6);
  const auto vertices = renderer.batch().segmentVertices(renderer.batch().segmentCount() - 1);
  // The quad is the last thing written, so its corners are the last four vertices of the last
  // segment. Corner 2 is (10,10) shifted by (5.5,-2), which gives (15.5,8).
  const Vertex2D* written = vertices.data() + vertices.size() - 4;
  EXPECT_FLOAT_EQ(written[2].x, 15.5f);
  EXPECT_FLOAT_EQ(written[2].y, 8.0f);
  EXPECT_EQ(written[0].color, Color(10, 20, 30, 40));

  const Polygon counter{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  counter.draw(Color(255));  // no triangles, nothing written
  Polygon().draw(Color(255));
  EXPECT_EQ(renderer.batch().vertexCount(), before + 4);
}
