// The 2D batch renderer's interface: every 2D draw of the engine (textures, shapes, glyph runs,
// polygons) writes vertices and indices into one CPU batch and records a command; the frame's
// command list is executed once, at the end of the frame, by the graphics service.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/graphics/RenderState.hpp"
#include "engine/graphics/Texture.hpp"

namespace varnel {

// 20 bytes: position in pixels (origin top-left, y down), texture coordinates, colour.
struct Vertex2D {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color;
};
static_assert(sizeof(Vertex2D) == 20);

struct FloatRect {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Pixel shader kinds of the built-in 2D path.
enum class PixelKind : uint32_t { Shape = 0, Textured = 1, AlphaTexture = 2, None = 4 };

class IVarnelRenderer2D {
 public:
  virtual ~IVarnelRenderer2D() = default;
  virtual bool init() = 0;
  // Executes the frame's command list into the bound render target, then starts a fresh one.
  virtual void flush() = 0;
  // Throws away what was recorded and writes a fresh list.
  virtual void resetCommands() = 0;
  // The current transform's scale factor (1 while no transform is set).
  virtual float getMaxScaling() const = 0;
  virtual const std::array<SamplerState, 8>& getSamplerStates(ShaderStage stage) const = 0;
  // Records a sampler change for slots 0-7 when it differs from the slot's current value.
  virtual void setSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) = 0;
  virtual void addLine(Vec2 begin, Vec2 end, double thickness, const Color (&colors)[2]) = 0;
  virtual void addRect(const FloatRect& rect, const Color& color) = 0;
  virtual void addRectFrame(const FloatRect& inner, float thickness, const Color& color) = 0;
  // Untextured indexed vertices (polygons), moved by offset; one colour, or one per vertex.
  virtual void addPolygon(std::span<const Vec2> vertices, std::span<const uint32_t> indices, Vec2 offset,
                          const Color& color) = 0;
  virtual void addPolygon(std::span<const Vec2> vertices, std::span<const Color> colors,
                          std::span<const uint32_t> indices, Vec2 offset) = 0;
  // Textured indexed vertices (shadow meshes, glyph runs); indices are relative to vertex 0.
  virtual void addTexturedVertices(const Texture& texture, std::span<const Vertex2D> vertices,
                                   std::span<const uint32_t> indices) = 0;
  virtual void addTexturedQuad(const Texture& texture, const FloatRect& rect, const FloatRect& uv,
                               const Color& color) = 0;
  virtual const Texture& getCircleTexture() const = 0;
  virtual const Texture& getBoxShadowTexture() const = 0;
  // A white disc whose alpha falls along the box shadow's gradient from the inner radius (full)
  // to the outer radius (none), cached, for drawing a large soft circle as one quad; its width and
  // height span the outer diameter plus a clear border. Null when the renderer has none.
  virtual const Texture* getShadowDisc(double /*innerRadius*/, double /*outerRadius*/) { return nullptr; }
  // The size of the target the list is executed into (the scene target); sets the projection.
  virtual void setTargetSize(int32_t width, int32_t height) = 0;
};

std::unique_ptr<IVarnelRenderer2D> CreateRenderer2DService();

namespace Graphics2D {
// Slot 0 of the pixel stage: what textures are sampled with.
SamplerState GetSamplerState();
void SetSamplerState(const SamplerState& state);
SamplerState GetSamplerState(ShaderStage stage, uint32_t slot);
void SetSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state);
}  // namespace Graphics2D

}  // namespace varnel
