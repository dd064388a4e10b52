// What the texture service needs of a GPU: create, write, clear, bind and read back 2D
// textures. The GL backend (gl/) serves the program; the null backend (null/) keeps pixels in
// memory so the service and the renderer run in tests with no GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/Color.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/RenderState.hpp"
#include "engine/graphics/Texture.hpp"

namespace varnel {

struct TextureLevel {
  int32_t width = 0;
  int32_t height = 0;
  // Null: the level has no initial content.
  const void* data = nullptr;
  int32_t pitch = 0;
};

class ITextureDevice {
 public:
  virtual ~ITextureDevice() = default;
  // The device object for a texture with these levels (the first is the full size); 0 on failure.
  virtual uint64_t createTexture(TextureFormat format, std::span<const TextureLevel> levels) = 0;
  virtual void destroyTexture(uint64_t native) = 0;
  // Replaces a rectangle of level 0 with rows of `pitch` bytes.
  virtual bool writeTexture(uint64_t native, TextureFormat format, const Rect& rect, const void* data,
                            int32_t pitch) = 0;
  virtual void clearTexture(uint64_t native, const ColorF& color) = 0;
  virtual void bindTexture(ShaderStage stage, uint32_t slot, uint64_t native) = 0;
  // Level 0 as RGBA8 (A8 textures come back as white with the alpha); for tests and tools.
  virtual Image readTexture(uint64_t native) = 0;
};

std::unique_ptr<ITextureDevice> CreateNullTextureDevice();
std::unique_ptr<ITextureDevice> CreateGLTextureDevice();

}  // namespace varnel
