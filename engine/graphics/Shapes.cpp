// Drawing of the geometry types through the 2D batch: rectangles, rectangle frames, thick
// lines and the soft shadow of a circle.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"

namespace varnel {

void Rect::draw(const Color& color) const {
  if (auto* r = VarnelEngine::GetRenderer2D())
    r->addRect({float(x), float(y), float(double(x) + w), float(double(y) + h)}, color);
}

void Rect::drawFrame(double inner, double outer, const Color& color) const {
  auto* r = VarnelEngine::GetRenderer2D();
  if (!r) return;
  // The band's inner edge is the rectangle shrunk by the inner thickness; it reaches the outer
  // thickness beyond the rectangle's own edge.
  r->addRectFrame({float(x + inner), float(y + inner), float(x + w - inner), float(y + h - inner)},
                  float(inner + outer), color);
}

void Line::draw(double thickness, const Color& color) const {
  if (auto* r = VarnelEngine::GetRenderer2D()) {
    const Color colors[2] = {color, color};
    r->addLine(begin, end, thickness, colors);
  }
}

void Circle::drawShadow(Vec2 offset, double blurRadius, double spread, const ColorF& colorF) const {
  auto* r2d = VarnelEngine::GetRenderer2D();
  if (!r2d || blurRadius < 0) return;
  const double c = r + spread;
  const double a = std::min(blurRadius / 2, c);
  const double ri = c - a;
  const double ro = a + std::abs(c);
  const Vec2 centre(x + offset.x, y + offset.y);
  const int q = int(std::min(255.0, (r2d->getMaxScaling() * ro) * 0.225 + 18));
  auto channel = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  const Color color(channel(colorF.r), channel(colorF.g), channel(colorF.b), channel(colorF.a));

  // A software rasteriser spends far more on a ring of long thin triangles than on one quad over
  // the same pixels; from this outer radius on, the shadow is a quad with the same picture baked
  // into a cached texture. Smaller rings are cheap and stay meshes.
  constexpr double kDiscFromRadius = 24;
  if (ro * r2d->getMaxScaling() >= kDiscFromRadius) {
    if (const Texture* disc = r2d->getShadowDisc(ri, ro)) {
      const float half = float(disc->width()) / 2;
      r2d->addTexturedQuad(
          *disc, {float(centre.x) - half, float(centre.y) - half, float(centre.x) + half, float(centre.y) + half},
          {0, 0, 1, 1}, color);
      return;
    }
  }

  std::vector<Vertex2D> vertices(std::size_t(2 * q + 1));
  for (int k = 0; k < q; ++k) {
    const double theta = (k - 1) * 2 * std::numbers::pi / q;
    const double cs = std::cos(theta), sn = -std::sin(theta);
    vertices[std::size_t(k)] = {float(centre.x + cs * ro), float(centre.y + sn * ro), 0.5f, 0.0f, color};
    vertices[std::size_t(q + k)] = {float(centre.x + cs * ri), float(centre.y + sn * ri), 0.5f, 0.5f, color};
  }
  vertices[std::size_t(2 * q)] = {float(centre.x), float(centre.y), 0.5f, 0.5f, color};

  std::vector<uint32_t> indices;
  indices.reserve(std::size_t(9 * q));
  const uint32_t Q = uint32_t(q);
  for (uint32_t k = 0; k < Q; ++k) {
    const uint32_t next = (k + 1) % Q;
    indices.insert(indices.end(), {k, next, Q + k, Q + k, next, Q + next});
  }
  for (uint32_t k = 0; k < Q; ++k) indices.insert(indices.end(), {Q + k, 2 * Q, Q + (k + 1) % Q});
  r2d->addTexturedVertices(r2d->getBoxShadowTexture(), vertices, indices);
}

}  // namespace varnel
