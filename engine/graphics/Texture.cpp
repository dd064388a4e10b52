#include "engine/graphics/Texture.hpp"

namespace varnel {
namespace {
class CTextureD3D11 final : public IVarnelTexture {};
class CD3D11Renderer2D final : public IVarnelRenderer2D {};
}  // namespace

std::unique_ptr<IVarnelTexture> CreateTextureService() { return std::make_unique<CTextureD3D11>(); }
std::unique_ptr<IVarnelRenderer2D> CreateRenderer2DService() { return std::make_unique<CD3D11Renderer2D>(); }

}  // namespace varnel
