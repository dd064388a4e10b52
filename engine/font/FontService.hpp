// The font service: registered font files, fonts by family name and size, glyph atlases, and
// text drawn through the 2D batch, measured, or rendered into an image.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/font/Font.hpp"

namespace varnel {

class IReader;
class Image;

// Logged when a font file cannot be registered from a reader.
inline constexpr char16_t kReaderRegistrationFailed[] = u"IReader からのフォントのシステム登録に失敗しました。";

struct FontMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
};

class IVarnelFont {
 public:
  virtual ~IVarnelFont() = default;
  // Installs the built-in face and creates the null font; false when it cannot be made.
  virtual bool init() = 0;
  virtual bool registerFont(IReader& reader) = 0;
  virtual bool registerFont(const String& path) = 0;
  // The new font's id, or 0 after a logged failure.
  virtual uint32_t create(const String& name, int32_t size, FontStyle style) = 0;
  virtual void release(uint32_t id) = 0;
  virtual int32_t size(uint32_t id) const = 0;
  virtual FontMetrics metrics(uint32_t id) const = 0;
  virtual Rect overwrite(uint32_t id, Image& image, const String& text, Point pos, const Color& color,
                         double lineHeight) = 0;
  // Width and height of the text, at (0, 0).
  virtual Rect region(uint32_t id, const String& text, double lineHeight) = 0;
  virtual RectF draw(uint32_t id, const String& text, Vec2 pos, const Color& color, double lineHeight) = 0;
};

std::unique_ptr<IVarnelFont> CreateFontService();

}  // namespace varnel
