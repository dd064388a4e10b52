// The 2D batch renderer: a CPU batch of vertices and indices cut into segments that fit the GPU
// rings, and the frame's command list, in which state changes appear only when they change
// something and consecutive draws with the same shaders and texture merge into one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Renderer2DBackend.hpp"

namespace varnel {

enum class Renderer2DCommandKind : uint8_t {
  Null = 0,
  NextBatch = 1,
  Draw = 2,
  DrawQuads = 3,
  SetTransform = 4,
  SetDepth = 5,
  SetBlendState = 6,
  SetRasterizerState = 7,
  SetDepthStencilState = 8,
  SetStencilReference = 9,
  SetScissorRect = 10,
  SetVSSampler = 11,
  SetPSSampler = 12,
  SetVSTexture = 13,
  SetPSTexture = 14,
  SetRenderTarget = 15,
  SetVS = 16,
  SetPS = 17,
  SetCustomVS = 18,
  SetCustomPS = 19,
  SetConstants = 20,
};

// A kind and up to six 32-bit words: an index count, a state's bytes with its slot, a texture
// id with its slot, or the transform's six floats.
struct Renderer2DCommand {
  Renderer2DCommandKind kind = Renderer2DCommandKind::Null;
  std::array<uint32_t, 6> payload{};

  uint32_t indexCount() const { return payload[0]; }
  float floatAt(int i) const;
};

class Renderer2DBatch {
 public:
  static constexpr uint32_t kInitialVertices = 4096;
  static constexpr uint32_t kInitialIndices = 8192;
  // A frame holds at most this many vertices; draws beyond are dropped.
  static constexpr uint32_t kMaxVertices = 4194304;
  static constexpr uint32_t kSegmentVertices = IRenderer2DBackend::kRingVertices;
  static constexpr uint32_t kSegmentIndices = IRenderer2DBackend::kRingIndices;

  struct Reservation {
    Vertex2D* vertices;
    uint32_t* indices;
    // Added to the caller's 0-based indices: the segment's vertex count before this draw.
    uint32_t base;
    // This draw starts a new segment (the caller records a next-segment command).
    bool newSegment;
  };
  struct Segment {
    uint32_t vertexStart, indexStart;
  };

  Renderer2DBatch();
  // Room for n vertices and m indices, or nothing when the frame would pass kMaxVertices.
  std::optional<Reservation> reserve(uint32_t n, uint32_t m);
  void reset();

  std::size_t segmentCount() const { return segments_.size(); }
  std::span<const Vertex2D> segmentVertices(std::size_t i) const;
  std::span<const uint32_t> segmentIndices(std::size_t i) const;
  uint32_t vertexCount() const { return vertexPos_; }
  uint32_t indexCount() const { return indexPos_; }
  std::size_t vertexCapacity() const { return vertices_.size(); }
  std::size_t indexCapacity() const { return indices_.size(); }

 private:
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  uint32_t vertexPos_ = 0, indexPos_ = 0;
  uint32_t segmentVertices_ = 0, segmentIndices_ = 0;
  std::vector<Segment> segments_;
};

class CD3D11Renderer2D final : public IVarnelRenderer2D {
 public:
  CD3D11Renderer2D();
  ~CD3D11Renderer2D() override;

  // The backend must be given before init; the graphics service gives the GL one.
  void setBackend(std::unique_ptr<IRenderer2DBackend> backend) { backend_ = std::move(backend); }

  bool init() override;
  void flush() override;
  void resetCommands() override;
  float getMaxScaling() const override { return maxScaling_; }
  const std::array<SamplerState, 8>& getSamplerStates(ShaderStage stage) const override;
  void setSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) override;
  void addLine(Vec2 begin, Vec2 end, double thickness, const Color (&colors)[2]) override;
  void addRect(const FloatRect& rect, const Color& color) override;
  void addRectFrame(const FloatRect& inner, float thickness, const Color& color) override;
  void addPolygon(std::span<const Vec2> vertices, std::span<const uint32_t> indices, Vec2 offset,
                  const Color& color) override;
  void addPolygon(std::span<const Vec2> vertices, std::span<const Color> colors, std::span<const uint32_t> indices,
                  Vec2 offset) override;
  void addTexturedVertices(const Texture& texture, std::span<const Vertex2D> vertices,
                           std::span<const uint32_t> indices) override;
  void addTexturedQuad(const Texture& texture, const FloatRect& rect, const FloatRect& uv, const Color& color) override;
  const Texture& getCircleTexture() const override { return circleTexture_; }
  const Texture& getBoxShadowTexture() const override { return boxShadowTexture_; }
  const Texture* getShadowDisc(double innerRadius, double outerRadius) override;
  // Discs are made for outer radii up to this; the cache keeps at most kShadowDiscBytes of them.
  static constexpr double kShadowDiscMaxRadius = 128;
  static constexpr std::size_t kShadowDiscBytes = 4u << 20;
  std::size_t shadowDiscCount() const { return shadowDiscs_.size(); }
  void setTargetSize(int32_t width, int32_t height) override;

  // The 2 x 3 transform (a, b, c, d, tx, ty); recorded when it changes.
  void setTransform(const std::array<float, 6>& m);
  void setBlendState(const BlendState& state);

  const std::vector<Renderer2DCommand>& commands() const { return commands_; }
  const Renderer2DBatch& batch() const { return batch_; }
  // GPU draws issued by the last flush.
  uint32_t lastDrawCount() const { return lastDraws_; }
  // Textures kept alive by recorded draws.
  std::size_t heldTextureCount() const { return held_.size(); }

 private:
  void writeFreshList();
  void push(Renderer2DCommandKind kind, std::initializer_list<uint32_t> words = {});
  // Reserves room; records the segment break when one happens.
  std::optional<Renderer2DBatch::Reservation> reserve(uint32_t n, uint32_t m);
  // After the vertices are written: bind the texture, select the shaders, add or extend a draw.
  void recordDraw(uint32_t indexCount, uint32_t pixelKind, const Texture* texture);
  void uploadSegment(std::size_t segment, uint32_t& baseVertex, uint32_t& startIndex);
  void applyConstants();
  bool loadEngineTextures();

  std::unique_ptr<IRenderer2DBackend> backend_;
  Renderer2DBatch batch_;
  std::vector<Renderer2DCommand> commands_;
  std::vector<Texture> held_;

  // States as last recorded (they carry over from frame to frame).
  std::array<float, 6> transform_{1, 0, 0, 1, 0, 0};
  float maxScaling_ = 1;
  uint32_t depth_ = 0;
  BlendState blend_;
  RasterizerState rasterizer_;
  DepthStencilState depthStencil_;
  uint32_t stencilReference_ = 0;
  ScissorRect scissor_;
  std::array<SamplerState, 8> psSamplers_;
  std::array<SamplerState, 8> vsSamplers_;
  // Per frame: bound texture ids and shader selections.
  std::array<uint32_t, 8> psTextures_{};
  uint32_t vertexShader_ = 2;
  uint32_t pixelShader_ = 4;

  int32_t targetWidth_ = 640, targetHeight_ = 480;
  // Ring fill positions, kept across frames.
  uint32_t vertexFill_ = 0, indexFill_ = 0;
  uint32_t lastDraws_ = 0;

  Texture circleTexture_;
  Texture boxShadowTexture_;
  // The box shadow's alpha (0 to 1) down the middle of its largest level, from the edge to the
  // centre: v = 0 to 0.5 in steps of 1/256.
  std::vector<float> shadowProfile_;
  struct ShadowDisc {
    Texture texture;
    uint64_t lastUse = 0;
  };
  // Keyed by the radii in eighths of a pixel.
  std::unordered_map<uint64_t, ShadowDisc> shadowDiscs_;
  std::size_t shadowDiscBytes_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace varnel
