// What the 2D batch renderer needs of a GPU. The renderer keeps the batch, the command list,
// the state filtering and the ring positions; a backend only maps buffer ranges, applies
// states and issues indexed draws. The GL backend (gl/) serves the program, the null backend
// (null/) records what it was asked to do, for tests with no GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/RenderState.hpp"
#include "engine/graphics/Renderer2D.hpp"

namespace varnel {

class IRenderer2DBackend {
 public:
  // The GPU rings: 1,310,720 bytes of vertices, 2,097,152 bytes of 32-bit indices.
  static constexpr uint32_t kRingVertices = 65536;
  static constexpr uint32_t kRingIndices = 524288;

  virtual ~IRenderer2DBackend() = default;
  // The built-in shaders, then the input layout, then the buffers; each step's failure is
  // reported by its own result so the service can say which part failed.
  virtual bool initShaders() = 0;
  virtual bool initInputLayout() = 0;
  virtual bool initBuffers() = 0;

  // Binds the input layout, the constant block and the buffers before a list is executed.
  virtual void beginExecute() = 0;
  virtual void endExecute() = 0;
  // A writable range of a ring; discard gives up the ring's old content (the GPU may still be
  // reading it), otherwise the range must not overlap anything in flight. Null on failure.
  virtual Vertex2D* mapVertices(uint32_t first, uint32_t count, bool discard) = 0;
  virtual void unmapVertices() = 0;
  virtual uint32_t* mapIndices(uint32_t first, uint32_t count, bool discard) = 0;
  virtual void unmapIndices() = 0;

  // The 2D constant block: rows (a, b, tx, ty) and (c, d, depth, 1).
  virtual void setConstants(const float (&block)[8]) = 0;
  virtual void setBlendState(const BlendState& state) = 0;
  virtual void setRasterizerState(const RasterizerState& state) = 0;
  virtual void setDepthStencilState(const DepthStencilState& state, uint32_t stencilReference) = 0;
  virtual void setScissorRect(const ScissorRect& rect) = 0;
  virtual void setSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) = 0;
  // Vertex kind 0 is the built-in 2D shader, 2 none; pixel kinds 0 to 2, 4 none.
  virtual void setVertexShader(uint32_t kind) = 0;
  virtual void setPixelShader(uint32_t kind) = 0;
  virtual void drawIndexed(uint32_t indexCount, uint32_t startIndex, uint32_t baseVertex) = 0;
};

// The null backend's record of one execution (tests read it back).
struct NullBackendLog {
  struct Draw {
    uint32_t indexCount, startIndex, baseVertex, pixelKind;
  };
  std::vector<Draw> draws;
  uint32_t vertexDiscards = 0;
  uint32_t indexDiscards = 0;
  uint32_t samplerChanges = 0;
  std::vector<Vertex2D> vertices;  // the GPU vertex ring's content
  std::vector<uint32_t> indices;   // the GPU index ring's content
};

std::unique_ptr<IRenderer2DBackend> CreateNullRenderer2DBackend(std::shared_ptr<NullBackendLog> log);
std::unique_ptr<IRenderer2DBackend> CreateGLRenderer2DBackend();

}  // namespace varnel
