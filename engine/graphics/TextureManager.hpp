// The texture service: a handle table of texture records over a texture device. Creation
// failures log and yield id 0, the null texture, which is made at start and never released.
#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/HandleTable.hpp"
#include "engine/graphics/TextureDevice.hpp"

namespace varnel {

struct TextureData11 {
  int32_t width = 0;
  int32_t height = 0;
  int32_t levels = 1;
  TextureFormat format = TextureFormat::R8G8B8A8_Unorm;
  uint64_t native = 0;
  // Dynamic textures keep a CPU copy that fills and glyph writes go through.
  bool dynamic = false;
  std::vector<uint8_t> staging;
};

class CTextureD3D11 final : public IVarnelTexture {
 public:
  CTextureD3D11();
  ~CTextureD3D11() override;

  // The device must be given before init; the graphics service gives the GL one.
  void setDevice(std::unique_ptr<ITextureDevice> device) { device_ = std::move(device); }
  ITextureDevice* device() const { return device_.get(); }

  bool init() override;
  uint32_t create(const Image& image, TextureDesc desc) override;
  uint32_t createDynamic(int32_t width, int32_t height, const void* data, std::size_t size, int32_t stride,
                         TextureFormat format) override;
  void release(uint32_t id) override;
  Point size(uint32_t id) const override;
  TextureFormat format(uint32_t id) const override;
  void clearRT(uint32_t id, const ColorF& color) override;
  uint64_t native(uint32_t id) const override;
  void setPS(uint32_t slot, uint32_t id) override;
  void setVS(uint32_t slot, uint32_t id) override;
  bool fill(uint32_t id, const void* data, std::size_t size, int32_t stride, TextureFormat format, bool wait) override;
  bool mapFont(uint32_t id, const Rect& rect, const uint8_t* data, int32_t stride) override;

  // Creates a texture from prepared levels (the renderer's engine textures have drawn levels).
  uint32_t createFromLevels(const std::vector<Image>& levels, TextureDesc desc);
  // The texture's level 0 read back from the device.
  Image read(uint32_t id) const;
  std::size_t count() const { return table_.size(); }
  // Releases every texture and the device (at shutdown, while the context is current).
  void shutdown();

 private:
  std::unique_ptr<ITextureDevice> device_;
  HandleTable<TextureData11> table_{u"Texture"};
};

}  // namespace varnel
