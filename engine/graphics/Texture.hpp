// Textures as small values: a Texture shares one reference-counted handle to an id in the
// texture service's table, and the last copy to go releases the id. Id 0 is the null texture
// (16 x 16 opaque yellow), which every failed creation yields and which still draws.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/graphics/Image.hpp"

namespace varnel {

class IReader;
class TextureRegion;

enum class TextureDesc : int { Unmipped = 0, UnmippedSRGB = 1, Mipped = 2, MippedSRGB = 3 };

// DXGI format numbers, kept as data.
enum class TextureFormat : int { Unknown = 0, R8G8B8A8_Unorm = 28, R8G8B8A8_Unorm_SRGB = 29, A8_Unorm = 65 };

constexpr int BytesPerPixel(TextureFormat format) { return format == TextureFormat::A8_Unorm ? 1 : 4; }

// The texture service. Ids are plain numbers here; game code holds them only inside Texture.
class IVarnelTexture {
 public:
  virtual ~IVarnelTexture() = default;
  // Creates the null texture; false when it cannot be made.
  virtual bool init() = 0;
  virtual uint32_t create(const Image& image, TextureDesc desc) = 0;
  // A texture the CPU refills; data may be null (no initial content) only when the texture is
  // to be filled before first use.
  virtual uint32_t createDynamic(int32_t width, int32_t height, const void* data, std::size_t size, int32_t stride,
                                 TextureFormat format) = 0;
  virtual void release(uint32_t id) = 0;
  virtual Point size(uint32_t id) const = 0;
  virtual TextureFormat format(uint32_t id) const = 0;
  virtual void clearRT(uint32_t id, const ColorF& color) = 0;
  // The device's own object for the id (a GL texture name); the null texture's for unknown ids.
  virtual uint64_t native(uint32_t id) const = 0;
  virtual void setPS(uint32_t slot, uint32_t id) = 0;
  virtual void setVS(uint32_t slot, uint32_t id) = 0;
  virtual bool fill(uint32_t id, const void* data, std::size_t size, int32_t stride, TextureFormat format,
                    bool wait) = 0;
  // Writes a rectangle of an A8 dynamic texture (glyph atlases): rows of `stride` bytes.
  virtual bool mapFont(uint32_t id, const Rect& rect, const uint8_t* data, int32_t stride) = 0;
};

class Texture {
 public:
  Texture();
  explicit Texture(IReader& reader, TextureDesc desc = TextureDesc::Unmipped);
  explicit Texture(IReader&& reader, TextureDesc desc = TextureDesc::Unmipped) : Texture(reader, desc) {}
  explicit Texture(const std::shared_ptr<IReader>& reader, TextureDesc desc = TextureDesc::Unmipped);
  // A file or a resource path ("/N").
  explicit Texture(const String& path, TextureDesc desc = TextureDesc::Unmipped);
  explicit Texture(const Image& image, TextureDesc desc = TextureDesc::Unmipped);
  virtual ~Texture();
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;

  // Takes ownership of an id the texture service issued (services building textures of their own).
  static Texture Adopt(uint32_t id) { return Texture(id); }

  uint32_t id() const;
  bool isEmpty() const { return id() == 0; }
  int32_t width() const { return size().x; }
  int32_t height() const { return size().y; }
  Point size() const;
  TextureFormat format() const;

  // The sub-rectangle (x, y, w, h) in pixels, drawn at size (w, h).
  TextureRegion operator()(double x, double y, double w, double h) const;
  TextureRegion texture(double x, double y, double w, double h) const;
  TextureRegion scale(double s) const;
  TextureRegion scale(double sx, double sy) const;
  // The whole texture with its top-left at (0, 0).
  RectF draw(const Color& color = Color(255, 255, 255)) const;
  RectF draw(double x, double y, const Color& color = Color(255, 255, 255)) const;
  RectF drawAt(double x, double y, const Color& color = Color(255, 255, 255)) const;
  RectF drawAt(Vec2 pos, const Color& color = Color(255, 255, 255)) const { return drawAt(pos.x, pos.y, color); }

  friend bool operator==(const Texture& a, const Texture& b) { return a.id() == b.id(); }

 protected:
  struct Handle;
  explicit Texture(uint32_t id);
  void reset(uint32_t id);
  std::shared_ptr<Handle> handle_;
};

// A texture whose pixels the CPU replaces (frozen frames, glyph atlases).
class DynamicTexture : public Texture {
 public:
  DynamicTexture() = default;
  DynamicTexture(const Image& image, TextureFormat format = TextureFormat::R8G8B8A8_Unorm);
  // An empty texture of the size and format, filled later (glyph atlases).
  DynamicTexture(int32_t width, int32_t height, TextureFormat format);
  ~DynamicTexture() override = default;
  DynamicTexture(const DynamicTexture&) = default;
  DynamicTexture& operator=(const DynamicTexture&) = default;

  // Replaces the pixels with the image's. On an empty texture the first call creates one of
  // the image's size and returns false; false also when sizes or formats do not match.
  bool fill(const Image& image);
};

// A part of a texture with the size it is drawn at.
class TextureRegion {
 public:
  Texture texture;
  float uvLeft = 0, uvTop = 0, uvRight = 1, uvBottom = 1;
  double w = 0, h = 0;

  TextureRegion() = default;
  TextureRegion(const Texture& t, float l, float top, float r, float b, double w_, double h_)
      : texture(t), uvLeft(l), uvTop(top), uvRight(r), uvBottom(b), w(w_), h(h_) {}

  Vec2 size() const { return {w, h}; }
  TextureRegion scale(double s) const { return scale(s, s); }
  TextureRegion scale(double sx, double sy) const;
  // Top-left at (x, y).
  RectF draw(double x, double y, const Color& color = Color(255, 255, 255)) const;
  RectF draw(Vec2 pos, const Color& color = Color(255, 255, 255)) const { return draw(pos.x, pos.y, color); }
  // Centred on (x, y).
  RectF drawAt(double x, double y, const Color& color = Color(255, 255, 255)) const;
  RectF drawAt(Vec2 pos, const Color& color = Color(255, 255, 255)) const { return drawAt(pos.x, pos.y, color); }
};

std::unique_ptr<IVarnelTexture> CreateTextureService();

}  // namespace varnel

// The renderer draws textures; code that creates the services finds both here.
#include "engine/graphics/Renderer2D.hpp"
