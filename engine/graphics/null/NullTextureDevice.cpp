// A texture device with no GPU: textures are pictures in memory. Tests run the texture service
// and the renderer on it, and read back what fills and glyph writes left in a texture.
#include <cstring>
#include <unordered_map>

#include "engine/graphics/TextureDevice.hpp"

namespace varnel {

namespace {

// Rows are packed without padding, so an RGBA8 picture 3 pixels wide takes 12 bytes per row.
struct NullTexture {
  TextureFormat format;
  int32_t width, height;
  std::vector<uint8_t> pixels;  // level 0, width x bytes per pixel per row
};

// Textures live in a map under made-up handles. An unknown handle is no error: destroying or
// clearing it does nothing, writing returns false and reading gives an empty image.
class NullTextureDevice final : public ITextureDevice {
 public:
  uint64_t createTexture(TextureFormat format, std::span<const TextureLevel> levels) override {
    // Level 0 alone is checked and kept; further levels are ignored.
    if (levels.empty() || levels[0].width <= 0 || levels[0].height <= 0) return 0;
    const TextureLevel& l = levels[0];
    // The vector starts zeroed, so a texture created without data is transparent black.
    NullTexture t{format, l.width, l.height,
                  std::vector<uint8_t>(std::size_t(l.width) * l.height * BytesPerPixel(format))};
    if (l.data) {
      // The source advances by its pitch and the copy by the packed row: at width 3 in RGBA8 with
      // a pitch of 16, 12 bytes are copied and 4 skipped.
      const int32_t row = l.width * BytesPerPixel(format);
      for (int32_t y = 0; y < l.height; ++y)
        std::memcpy(t.pixels.data() + std::size_t(y) * row,
                    static_cast<const uint8_t*>(l.data) + std::size_t(y) * l.pitch, row);
    }
    // Handles start at 1, leaving 0 for failure, and are not reused, so a stale handle cannot
    // reach a newer texture.
    textures_.emplace(++next_, std::move(t));
    return next_;
  }

  void destroyTexture(uint64_t native) override { textures_.erase(native); }

  bool writeTexture(uint64_t native, TextureFormat, const Rect& rect, const void* data, int32_t pitch) override {
    auto it = textures_.find(native);
    if (it == textures_.end()) return false;
    NullTexture& t = it->second;
    // The stored format sets the pixel size, not the argument. In an RGBA8 texture 8 wide, a rect
    // at x 2, y 1 starts at byte 1 * 32 + 2 * 4 = 40.
    const int32_t bpp = BytesPerPixel(t.format), row = t.width * bpp;
    for (int32_t y = 0; y < rect.h; ++y)
      std::memcpy(t.pixels.data() + std::size_t(rect.y + y) * row + std::size_t(rect.x) * bpp,
                  static_cast<const uint8_t*>(data) + std::size_t(y) * pitch, std::size_t(rect.w) * bpp);
    return true;
  }

  void clearTexture(uint64_t native, const ColorF& c) override {
    auto it = textures_.find(native);
    if (it == textures_.end()) return;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. Channels are expected between 0 and 1.
    const Color color(uint8_t(c.r * 255 + 0.5), uint8_t(c.g * 255 + 0.5), uint8_t(c.b * 255 + 0.5),
                      uint8_t(c.a * 255 + 0.5));
    NullTexture& t = it->second;
    for (std::size_t i = 0; i + 4 <= t.pixels.size(); i += 4) std::memcpy(&t.pixels[i], &color, 4);
  }

  void bindTexture(ShaderStage, uint32_t, uint64_t) override {}

  Image readTexture(uint64_t native) override {
    auto it = textures_.find(native);
    if (it == textures_.end()) return {};
    const NullTexture& t = it->second;
    Image out(t.width, t.height);
    // A8 comes back as white with the stored alpha, the same picture the GL device returns.
    for (std::size_t i = 0; i < out.num_pixels(); ++i) {
      if (t.format == TextureFormat::A8_Unorm)
        out.data()[i] = Color(255, 255, 255, t.pixels[i]);
      else
        std::memcpy(&out.data()[i], &t.pixels[i * 4], 4);
    }
    return out;
  }

 private:
  std::unordered_map<uint64_t, NullTexture> textures_;
  uint64_t next_ = 0;
};

}  // namespace

std::unique_ptr<ITextureDevice> CreateNullTextureDevice() { return std::make_unique<NullTextureDevice>(); }

}  // namespace varnel
