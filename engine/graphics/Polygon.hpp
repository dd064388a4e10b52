// Filled shapes built from a point list (and optional holes), triangulated once when built and
// shared by copies. The game uses them as the clickable floor cells of its room and as small
// markers; drawing goes through the 2D batch.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"

namespace varnel {

class Polygon {
 public:
  // Where a vertex of a polygon with holes comes from: list 0 is the outline, list k the
  // hole k - 1; index is the position in that list.
  struct VertexRef {
    uint32_t list = 0;
    uint32_t index = 0;
    friend constexpr bool operator==(const VertexRef&, const VertexRef&) = default;
  };

  Polygon() = default;
  // Fewer than three points, or a hole of fewer than three, give an empty polygon. Without
  // holes the outline is ear-clipped and must run clockwise on the screen (y down): listed the
  // other way round a polygon of more than three points gets no triangles. With holes the
  // orientation does not matter; a shape that cannot be triangulated becomes empty and is
  // logged (message 52).
  explicit Polygon(std::span<const Vec2> points, std::span<const std::vector<Vec2>> holes = {});
  Polygon(std::initializer_list<Vec2> points) : Polygon(std::span<const Vec2>(points.begin(), points.size())) {}

  bool isEmpty() const;
  // Whether the point lies in one of the triangles; the bounding box is half-open.
  bool contains(Vec2 point) const;
  bool mouseOver() const;
  // The left button went down this frame with the pointer inside.
  bool leftClicked() const;

  void draw(const Color& color) const;
  void draw(Vec2 offset, const Color& color) const;
  void draw(double x, double y, const Color& color) const { draw(Vec2(x, y), color); }

  std::span<const Vec2> outer() const;
  std::span<const std::vector<Vec2>> holes() const;
  // Empty unless the polygon has holes.
  std::span<const VertexRef> vertexRefs() const;
  // Three per triangle, into `outer()` or, with holes, into `vertexRefs()`.
  std::span<const uint32_t> indices() const;
  RectF boundingRect() const;

 private:
  struct Record;
  // The positions the indices refer to.
  std::span<const Vec2> triangleVertices() const;

  std::shared_ptr<const Record> record_;
};

}  // namespace varnel
