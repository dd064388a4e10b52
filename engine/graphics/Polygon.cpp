#include "engine/graphics/Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/platform/Input.hpp"

namespace varnel {

struct Polygon::Record {
  std::vector<Vec2> outer;
  std::vector<std::vector<Vec2>> holes;
  std::vector<VertexRef> refs;
  std::vector<Vec2> refPositions;  // refs resolved, what the indices of a holed polygon address
  std::vector<uint32_t> indices;
  RectF bounds;
};

namespace {

constexpr int TriangulationFailed = 52;

// Positive when a -> b -> c turns clockwise on the screen (y down).
double Turn(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// For a clockwise triangle (Turn(a, b, c) > 0).
bool InsideOrOn(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
  return Turn(a, b, q) >= 0 && Turn(b, c, q) >= 0 && Turn(c, a, q) >= 0;
}

Vec2 UnitOrZero(Vec2 v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0 ? Vec2(v.x / length, v.y / length) : Vec2();
}

// Cosine of the corner at v: 1 for the sharpest spike, -1 for a straight run.
double CornerScore(Vec2 p, Vec2 v, Vec2 n) {
  const Vec2 a = UnitOrZero(p - v);
  const Vec2 b = UnitOrZero(n - v);
  return a.x * b.x + a.y * b.y;
}

struct Triangle {
  int a, b, c;  // positions in the clipped ring
};

// Ear clipping over a ring of points, always taking the sharpest ear. `testAll` chooses which
// points can spoil an ear: every point of the ring, clipped ones included, or only the points
// still active. Points at the same place as a corner never spoil it. Stops early when no ear is
// left; the triangles found so far are returned and `complete` tells.
class EarClipper {
 public:
  EarClipper(std::span<const Vec2> ring, bool testAll) : ring_(ring), testAll_(testAll) {
    const int count = static_cast<int>(ring.size());
    prev_.resize(count);
    next_.resize(count);
    active_.assign(count, true);
    ear_.assign(count, false);
    score_.assign(count, 0.0);
    for (int i = 0; i < count; ++i) {
      prev_[i] = (i + count - 1) % count;
      next_[i] = (i + 1) % count;
    }
  }

  std::vector<Triangle> run(bool& complete) {
    std::vector<Triangle> triangles;
    const int count = static_cast<int>(ring_.size());
    complete = false;
    if (count < 3) return triangles;
    if (count == 3) {
      complete = true;
      return {{0, 1, 2}};
    }
    for (int i = 0; i < count; ++i) refresh(i);
    const int repetitions = count - 3;
    for (int r = 0; r < repetitions; ++r) {
      int best = -1;
      for (int i = 0; i < count; ++i) {
        if (active_[i] && ear_[i] && (best < 0 || score_[i] > score_[best])) best = i;
      }
      if (best < 0) return triangles;
      const int p = prev_[best];
      const int n = next_[best];
      triangles.push_back({p, best, n});
      active_[best] = false;
      next_[p] = n;
      prev_[n] = p;
      if (r + 1 < repetitions) {
        refresh(p);
        refresh(n);
      }
    }
    // The three corners left, in list order.
    int left[3], found = 0;
    for (int i = 0; i < count && found < 3; ++i) {
      if (active_[i]) left[found++] = i;
    }
    triangles.push_back({left[0], left[1], left[2]});
    complete = true;
    return triangles;
  }

 private:
  void refresh(int v) {
    const int p = prev_[v];
    const int n = next_[v];
    const Vec2 pv = ring_[p], vv = ring_[v], nv = ring_[n];
    score_[v] = CornerScore(pv, vv, nv);
    ear_[v] = false;
    if (Turn(pv, vv, nv) <= 0) return;  // a reflex corner is never an ear
    for (int i = 0; i < static_cast<int>(ring_.size()); ++i) {
      if (!testAll_ && !active_[i]) continue;
      const Vec2 q = ring_[i];
      if (q == pv || q == vv || q == nv) continue;
      if (InsideOrOn(q, pv, vv, nv)) return;
    }
    ear_[v] = true;
  }

  std::span<const Vec2> ring_;
  bool testAll_;
  std::vector<int> prev_, next_;
  std::vector<bool> active_, ear_;
  std::vector<double> score_;
};

// Twice the signed area; positive for a clockwise outline on the screen.
double Orientation(std::span<const Vec2> ring) {
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

bool InsideRing(Vec2 q, std::span<const Vec2> ring) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vec2 a = ring[i], b = ring[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool OnSegment(Vec2 q, Vec2 a, Vec2 b) {
  return Turn(a, b, q) == 0 && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
         q.y <= std::max(a.y, b.y);
}

// Whether the open segments cross or touch anywhere but at shared end points.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (a == c || a == d || b == c || b == d) {
    // Sharing an end point: they meet elsewhere only when they overlap along one line.
    return Turn(a, b, c) == 0 && Turn(a, b, d) == 0 &&
           ((c != a && c != b && OnSegment(c, a, b)) || (d != a && d != b && OnSegment(d, a, b)) ||
            (a != c && a != d && OnSegment(a, c, d)) || (b != c && b != d && OnSegment(b, c, d)));
  }
  const double d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return OnSegment(c, a, b) || OnSegment(d, a, b) || OnSegment(a, c, d) || OnSegment(b, c, d);
}

// Polygons with holes: each hole is joined to the outline by a two-way cut from its rightmost
// point to the nearest outline point it can see to the right, the holes taken from the right.
// The resulting ring is ear-clipped with only the remaining points able to spoil an ear.
class HoleTriangulator {
 public:
  HoleTriangulator(const std::vector<Vec2>& outer, const std::vector<std::vector<Vec2>>& holes)
      : outer_(outer), holes_(holes) {}

  bool run(std::vector<Polygon::VertexRef>& refs, std::vector<uint32_t>& indices) {
    if (!joinHoles()) return false;
    std::vector<Vec2> points;
    for (const auto& r : ring_) points.push_back(at(r));
    bool complete = false;
    const std::vector<Triangle> triangles = EarClipper(points, false).run(complete);
    if (!complete) return false;

    // Cut ends appear twice in the ring; give each source vertex one reference.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> numbers;
    std::vector<uint32_t> numberOf(ring_.size());
    for (std::size_t i = 0; i < ring_.size(); ++i) {
      const auto key = std::make_pair(ring_[i].list, ring_[i].index);
      auto [it, added] = numbers.emplace(key, static_cast<uint32_t>(refs.size()));
      if (added) refs.push_back(ring_[i]);
      numberOf[i] = it->second;
    }
    for (const Triangle& t : triangles) {
      indices.push_back(numberOf[t.a]);
      indices.push_back(numberOf[t.b]);
      indices.push_back(numberOf[t.c]);
    }
    return true;
  }

 private:
  Vec2 at(Polygon::VertexRef r) const { return r.list == 0 ? outer_[r.index] : holes_[r.list - 1][r.index]; }

  // Every edge of the ring and of the holes not joined yet.
  template <typename Visit>
  bool anyEdge(const std::vector<bool>& joined, Visit visit) const {
    for (std::size_t i = 0; i < ring_.size(); ++i) {
      if (visit(at(ring_[i]), at(ring_[(i + 1) % ring_.size()]))) return true;
    }
    for (std::size_t h = 0; h < holes_.size(); ++h) {
      if (joined[h]) continue;
      const auto& hole = holes_[h];
      for (std::size_t i = 0; i < hole.size(); ++i) {
        if (visit(hole[i], hole[(i + 1) % hole.size()])) return true;
      }
    }
    return false;
  }

  bool joinHoles() {
    const bool outerClockwise = Orientation(outer_) > 0;
    for (uint32_t i = 0; i < outer_.size(); ++i) {
      ring_.push_back({0, outerClockwise ? i : static_cast<uint32_t>(outer_.size() - 1 - i)});
    }
    for (const auto& hole : holes_) {
      for (const Vec2& q : hole) {
        if (!InsideRing(q, outer_)) return false;
      }
    }

    // The rightmost point of each hole; holes are joined from the right.
    std::vector<std::pair<uint32_t, uint32_t>> order;  // hole, its rightmost point
    for (uint32_t h = 0; h < holes_.size(); ++h) {
      uint32_t right = 0;
      for (uint32_t i = 1; i < holes_[h].size(); ++i) {
        if (holes_[h][i].x > holes_[h][right].x) right = i;
      }
      order.emplace_back(h, right);
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
      return holes_[a.first][a.second].x > holes_[b.first][b.second].x;
    });

    std::vector<bool> joined(holes_.size(), false);
    for (const auto& [h, right] : order) {
      const Vec2 m = holes_[h][right];
      std::optional<std::size_t> target;
      double bestDistance = 0;
      for (std::size_t i = 0; i < ring_.size(); ++i) {
        const Vec2 r = at(ring_[i]);
        if (r.x <= m.x) continue;
        const double distance = (r.x - m.x) * (r.x - m.x) + (r.y - m.y) * (r.y - m.y);
        if (target && distance >= bestDistance) continue;
        if (std::count(ring_.begin(), ring_.end(), ring_[i]) > 1) continue;  // already a cut end
        if (anyEdge(joined, [&](Vec2 a, Vec2 b) { return SegmentsMeet(m, r, a, b); })) continue;
        target = i;
        bestDistance = distance;
      }
      if (!target) return false;

      // The hole runs the other way round from the outline.
      const auto& hole = holes_[h];
      const bool holeClockwise = Orientation(hole) > 0;
      const uint32_t n = static_cast<uint32_t>(hole.size());
      std::vector<Polygon::VertexRef> cut;
      for (uint32_t k = 0; k <= n; ++k) {
        const uint32_t step = k % n;
        const uint32_t index = holeClockwise ? (right + n - step) % n : (right + step) % n;
        cut.push_back({h + 1, index});
      }
      cut.push_back(ring_[*target]);
      ring_.insert(ring_.begin() + static_cast<std::ptrdiff_t>(*target) + 1, cut.begin(), cut.end());
      joined[h] = true;
    }
    return true;
  }

  const std::vector<Vec2>& outer_;
  const std::vector<std::vector<Vec2>>& holes_;
  std::vector<Polygon::VertexRef> ring_;
};

}  // namespace

Polygon::Polygon(std::span<const Vec2> points, std::span<const std::vector<Vec2>> holes) {
  if (points.size() < 3) return;
  for (const auto& hole : holes) {
    if (hole.size() < 3) return;
  }
  auto record = std::make_shared<Record>();
  record->outer.assign(points.begin(), points.end());
  record->holes.assign(holes.begin(), holes.end());
  double left = points[0].x, top = points[0].y, right = left, bottom = top;
  for (const Vec2& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  record->bounds = RectF(left, top, right - left, bottom - top);

  if (holes.empty()) {
    bool complete = false;
    const std::vector<Triangle> triangles = EarClipper(record->outer, true).run(complete);
    // A corner repeated in the outline is addressed by its first occurrence.
    std::map<std::pair<double, double>, uint32_t> indexOf;
    for (uint32_t i = 0; i < record->outer.size(); ++i) indexOf.emplace(std::make_pair(points[i].x, points[i].y), i);
    auto number = [&](int corner) {
      const Vec2 p = record->outer[corner];
      return indexOf.at({p.x, p.y});
    };
    for (const Triangle& t : triangles) {
      record->indices.push_back(number(t.a));
      record->indices.push_back(number(t.b));
      record->indices.push_back(number(t.c));
    }
  } else if (HoleTriangulator(record->outer, record->holes).run(record->refs, record->indices)) {
    for (const VertexRef& r : record->refs) {
      record->refPositions.push_back(r.list == 0 ? record->outer[r.index] : record->holes[r.list - 1][r.index]);
    }
  } else {
    Log::Message(LogLevel::Fail, TriangulationFailed);
    record = std::make_shared<Record>();
  }
  record_ = std::move(record);
}

bool Polygon::isEmpty() const { return !record_ || record_->outer.empty(); }

std::span<const Vec2> Polygon::outer() const {
  return record_ ? std::span<const Vec2>(record_->outer) : std::span<const Vec2>();
}

std::span<const std::vector<Vec2>> Polygon::holes() const {
  return record_ ? std::span<const std::vector<Vec2>>(record_->holes) : std::span<const std::vector<Vec2>>();
}

std::span<const Polygon::VertexRef> Polygon::vertexRefs() const {
  return record_ ? std::span<const VertexRef>(record_->refs) : std::span<const VertexRef>();
}

std::span<const uint32_t> Polygon::indices() const {
  return record_ ? std::span<const uint32_t>(record_->indices) : std::span<const uint32_t>();
}

RectF Polygon::boundingRect() const { return record_ ? record_->bounds : RectF(); }

std::span<const Vec2> Polygon::triangleVertices() const {
  if (!record_) return {};
  return record_->holes.empty() ? std::span<const Vec2>(record_->outer) : std::span<const Vec2>(record_->refPositions);
}

bool Polygon::contains(Vec2 point) const {
  if (isEmpty() || !record_->bounds.contains(point)) return false;
  const std::span<const Vec2> v = triangleVertices();
  const std::vector<uint32_t>& idx = record_->indices;
  const double px = point.x, py = point.y;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec2 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    const bool t1 = (b.y - c.y) * (px - c.x) - (py - c.y) * (b.x - c.x) < 0;
    const bool t2 = (a.y - b.y) * (px - b.x) - (a.x - b.x) * (py - b.y) < 0;
    const bool t3 = (c.y - a.y) * (px - a.x) - (c.x - a.x) * (py - a.y) < 0;
    if (t1 == t2 && t2 == t3) return true;
  }
  return false;
}

bool Polygon::mouseOver() const { return contains(Mouse::PosF()); }

bool Polygon::leftClicked() const { return Keys::MouseL.clicked() && mouseOver(); }

void Polygon::draw(const Color& color) const { draw(Vec2(), color); }

void Polygon::draw(Vec2 offset, const Color& color) const {
  if (isEmpty() || record_->indices.empty()) return;
  if (auto* renderer = VarnelEngine::GetRenderer2D()) {
    renderer->addPolygon(triangleVertices(), record_->indices, offset, color);
  }
}

}  // namespace varnel
