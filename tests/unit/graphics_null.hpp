// The engine's texture service and 2D renderer started on the null devices, so tests of anything
// that draws run with no GPU: what would reach the GPU is in `gpu`, texture pixels are read back
// through `textures->read(id)`.
#pragma once

#include <memory>

#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/TextureManager.hpp"

namespace varnel {

struct NullGraphics {
  std::shared_ptr<NullBackendLog> gpu = std::make_shared<NullBackendLog>();
  CTextureD3D11* textures = nullptr;
  CD3D11Renderer2D* renderer = nullptr;

  // Needs a constructed VarnelEngine; false when a service is missing or does not start.
  bool start(int32_t targetWidth, int32_t targetHeight) {
    textures = dynamic_cast<CTextureD3D11*>(VarnelEngine::GetTexture());
    renderer = dynamic_cast<CD3D11Renderer2D*>(VarnelEngine::GetRenderer2D());
    if (!textures || !renderer) return false;
    textures->setDevice(CreateNullTextureDevice());
    if (!textures->init()) return false;
    renderer->setBackend(CreateNullRenderer2DBackend(gpu));
    if (!renderer->init()) return false;
    renderer->setTargetSize(targetWidth, targetHeight);
    return true;
  }
};

}  // namespace varnel
