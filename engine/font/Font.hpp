// Fonts as small values: a Font shares one reference-counted handle to an id in the font
// service's table, and the last copy releases it. Id 0 is the null font, which every failed
// creation yields. Applying a font to a text gives a DrawableString that draws or measures it.
//
//   FontManager::Register(archive.load(u"EngAssets/Font/LesliesHand.ttf"));
//   const Font font(20, u"LesliesHand");
//   font(u"Hello").draw(10, 10, TextColor);
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

class Image;
class DrawableString;

enum class FontStyle : int {
  Regular = 0,
  Bold = 1,
  Italic = 2,
  BoldItalic = 3,
  Bitmap = 4,
  BoldBitmap = 5,
  ItalicBitmap = 6,
  BoldItalicBitmap = 7,
  LargeRaster = 8,
};

constexpr bool IsBold(FontStyle s) { return s != FontStyle::LargeRaster && (int(s) & 1) != 0; }
constexpr bool IsItalic(FontStyle s) { return s != FontStyle::LargeRaster && (int(s) & 2) != 0; }
constexpr bool IsBitmap(FontStyle s) { return int(s) >= 4 && int(s) <= 7; }

class Font {
 public:
  // The null font.
  Font();
  // Family name of at most 31 code units, size 1 to 128; anything else gives the null font.
  Font(int32_t size, const String& name, FontStyle style = FontStyle::Regular);

  uint32_t id() const;
  bool isEmpty() const { return id() == 0; }
  int32_t size() const;
  // The cell height the glyphs are rasterised at (twice the size).
  int32_t height() const;
  int32_t ascent() const;

  DrawableString operator()(const String& text) const;

  friend bool operator==(const Font& a, const Font& b) { return a.id() == b.id(); }

 private:
  struct Handle;
  std::shared_ptr<Handle> handle_;
};

// A font applied to a text; short-lived, it must not outlive the font.
class DrawableString {
 public:
  DrawableString(const Font& font, String text) : font_(font), text_(std::move(text)) {}

  const String& text() const { return text_; }

  // Top-left of the first line at the position; returns the text's rectangle.
  RectF draw(double x, double y, const Color& color = Color(255, 255, 255), double lineHeight = 1.0) const;
  RectF draw(Vec2 pos, const Color& color = Color(255, 255, 255), double lineHeight = 1.0) const;
  // The text's bounding box centred on the position.
  RectF drawCenter(double x, double y, const Color& color = Color(255, 255, 255), double lineHeight = 1.0) const;
  RectF drawCenter(Vec2 pos, const Color& color = Color(255, 255, 255), double lineHeight = 1.0) const;
  Rect region(Point pos = {0, 0}, double lineHeight = 1.0) const;
  RectF regionCenter(Vec2 pos, double lineHeight = 1.0) const;
  // Renders the text into the image (clipped), replacing the pixels under each glyph's box.
  Rect overwrite(Image& image, Point pos, const Color& color = Color(255, 255, 255), double lineHeight = 1.0) const;

 private:
  const Font& font_;
  String text_;
};

namespace FontManager {
// Registers the reader's whole content as a font file of this process.
bool Register(IReader& reader);
bool Register(const ReaderPtr& reader);
// Registers a font file (or a resource path) once.
bool Register(const String& path);
}  // namespace FontManager

}  // namespace varnel
