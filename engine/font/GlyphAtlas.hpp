// The glyph cache of one font: code units rasterised on first use and packed on shelves into
// one alpha-only atlas. The CPU copy of the atlas is kept here; the GPU texture behind it only
// ever receives the rectangle of a newly cached glyph.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/font/FontFace.hpp"

namespace varnel {

struct Glyph {
  // Rectangle in the atlas (empty for glyphs without a bitmap).
  int32_t x = 0, y = 0, w = 0, h = 0;
  // From the top of the cell to the top of the black box.
  int32_t yOffset = 0;
  bool hasBitmap = false;
  int32_t advance = 0;
  // The left bearing: from the pen to the left of the black box.
  int32_t xOffset = 0;
};

// Control code units never take atlas space.
constexpr bool IsControlUnit(char16_t unit) { return unit < 32 || (unit >= 127 && unit <= 159); }

// The GPU side of an atlas: an A8 texture recreated empty at each size and written rectangle
// by rectangle from the CPU copy.
class IAtlasTexture {
 public:
  virtual ~IAtlasTexture() = default;
  virtual bool isEmpty() const = 0;
  virtual bool create(int32_t width, int32_t height) = 0;
  // rows of `stride` bytes, the first at the rectangle's top-left.
  virtual bool upload(const Rect& rect, const uint8_t* pixels, int32_t stride) = 0;
};

class GlyphAtlas {
 public:
  static constexpr int32_t kWidth = 1024;
  // A guard against endless growth; a texture taller than this is not worth trying.
  static constexpr int32_t kMaxHeight = 16384;

  // The texture may be null (the CPU copy still works; the unit tests use that).
  GlyphAtlas(ISizedFace& face, int32_t size, std::unique_ptr<IAtlasTexture> texture);

  static int32_t InitialHeight(int32_t size);

  // Makes sure every code unit of the text has a glyph, growing the atlas when it is full.
  void cache(const String& text);
  // The cached glyph; a unit that could not be cached is entered empty (draws and advances
  // nothing until the atlas next grows).
  const Glyph& glyph(char16_t unit);
  // The cached glyph or null, without caching.
  const Glyph* find(char16_t unit) const;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // The CPU copy: width × height coverage bytes.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // How often a glyph bitmap has been rasterised into the atlas (each unit once per generation).
  uint64_t rasterisedCount() const { return rasterised_; }
  IAtlasTexture* texture() const { return texture_.get(); }

 private:
  enum class Step { Next, Grow, Stop };
  Step cacheUnit(char16_t unit);
  void grow();
  void write(const Rect& box, const std::vector<uint8_t>& coverage);

  ISizedFace& face_;
  std::unique_ptr<IAtlasTexture> texture_;
  int32_t width_ = kWidth;
  int32_t height_ = 0;
  int32_t penX_ = 0;
  int32_t penY_ = 0;
  bool allocated_ = false;
  std::vector<uint8_t> pixels_;
  std::unordered_map<char16_t, Glyph> glyphs_;
  GlyphBitmap scratch_;
  uint64_t rasterised_ = 0;
};

}  // namespace varnel
