// A 2D backend with no GPU: the rings are plain memory and draws are written to a log, so the
// renderer's batching is checked by what reaches the "GPU".
#include "engine/graphics/Renderer2DBackend.hpp"

namespace varnel {

namespace {

// The log is shared with whoever created the backend, which can read it while the renderer runs or
// after the backend is gone. It must not be null.
class NullRenderer2DBackend final : public IRenderer2DBackend {
 public:
  explicit NullRenderer2DBackend(std::shared_ptr<NullBackendLog> log) : log_(std::move(log)) {}
  bool initShaders() override { return true; }
  bool initInputLayout() override { return true; }
  bool initBuffers() override {
    // Has to run before the first map, which hands out pointers into these arrays. They are not
    // resized afterwards, so the pointers stay good.
    log_->vertices.resize(kRingVertices);
    log_->indices.resize(kRingIndices);
    return true;
  }
  void beginExecute() override {}
  void endExecute() override {}
  Vertex2D* mapVertices(uint32_t first, uint32_t count, bool discard) override {
    // A range may end exactly at the ring's end. One that goes past it gets null and does not
    // count as a discard.
    if (first + count > kRingVertices) return nullptr;
    // Adds 1 for a discard and 0 otherwise. The old contents stay in place, unlike on a real GPU,
    // where they become undefined.
    log_->vertexDiscards += discard;
    return log_->vertices.data() + first;
  }
  void unmapVertices() override {}
  uint32_t* mapIndices(uint32_t first, uint32_t count, bool discard) override {
    if (first + count > kRingIndices) return nullptr;
    log_->indexDiscards += discard;
    return log_->indices.data() + first;
  }
  void unmapIndices() override {}
  void setConstants(const float (&)[8]) override {}
  void setBlendState(const BlendState&) override {}
  void setRasterizerState(const RasterizerState&) override {}
  void setDepthStencilState(const DepthStencilState&, uint32_t) override {}
  void setScissorRect(const ScissorRect&) override {}
  void setSamplerState(ShaderStage, uint32_t, const SamplerState&) override { ++log_->samplerChanges; }
  void setVertexShader(uint32_t) override {}
  // Kept until the next draw, so that each logged draw names the pixel shader it ran with.
  void setPixelShader(uint32_t kind) override { pixelKind_ = kind; }
  void drawIndexed(uint32_t count, uint32_t start, uint32_t base) override {
    log_->draws.push_back({count, start, base, pixelKind_});
  }

 private:
  std::shared_ptr<NullBackendLog> log_;
  uint32_t pixelKind_ = 4;
};

}  // namespace

std::unique_ptr<IRenderer2DBackend> CreateNullRenderer2DBackend(std::shared_ptr<NullBackendLog> log) {
  return std::make_unique<NullRenderer2DBackend>(std::move(log));
}

}  // namespace varnel
