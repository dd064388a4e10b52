/*
 * Packs the glyph bitmaps of one sized face into a CPU buffer and copies each new one to the
 * texture, if there is one. Callers run cache() over the whole text first and read positions with
 * glyph() afterwards, because growing empties the atlas and places everything anew. cacheUnit()
 * handles one unit and tells cache() whether to go on, grow or stop.
 */
#include "engine/font/GlyphAtlas.hpp"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {

Glyph GlyphWithoutBitmap(const GlyphMetrics& m, int32_t ascent) {
  Glyph g;
  g.advance = m.advance;
  g.xOffset = m.originX;
  g.yOffset = ascent - m.originY;
  return g;
}

}  // namespace

GlyphAtlas::GlyphAtlas(ISizedFace& face, int32_t size, std::unique_ptr<IAtlasTexture> texture)
    : face_(face), texture_(std::move(texture)), height_(InitialHeight(size)) {}

// The font service asks for cells of twice the size, so size 16 starts with room for five 32-pixel
// shelves and size 128 for two of 256.
int32_t GlyphAtlas::InitialHeight(int32_t size) {
  if (size <= 16) return 160;
  if (size <= 32) return 256;
  if (size <= 64) return 384;
  return 512;
}

void GlyphAtlas::cache(const String& text) {
  for (;;) {
    if (!allocated_) {
      pixels_.assign(std::size_t(width_) * height_, 0);
      allocated_ = true;
    }
    if (texture_ && texture_->isEmpty()) texture_->create(width_, height_);
    Step step = Step::Next;
    for (char16_t unit : text) {
      if (glyphs_.contains(unit)) continue;
      step = cacheUnit(unit);
      if (step != Step::Next) break;
    }
    if (step != Step::Grow) return;
    // The atlas is full: make it half as tall again and start over with this same text, so
    // that everything it needs is cached when the call returns.
    if (height_ + height_ / 2 > kMaxHeight) return;
    grow();
  }
}

GlyphAtlas::Step GlyphAtlas::cacheUnit(char16_t unit) {
  const int32_t ascent = face_.ascent();
  if (IsControlUnit(unit)) {
    GlyphMetrics m;
    face_.metrics(unit, m);
    glyphs_.emplace(unit, GlyphWithoutBitmap(m, ascent));
    return Step::Next;
  }
  if (!face_.render(unit, scratch_) || !scratch_.metrics.hasBox()) {
    glyphs_.emplace(unit, GlyphWithoutBitmap(scratch_.metrics, ascent));
    return Step::Next;
  }
  const GlyphMetrics& m = scratch_.metrics;
  // Shelf packing: two pixels between neighbours, shelves one cell apart, glyphs of a shelf
  // standing on a common baseline.
  int32_t left = penX_ == 0 ? 0 : penX_ + 2;
  // A box 10 wide at 0 leaves the pen at 11, so the next one starts at 13, or at 0 on a new shelf
  // if it would pass the right edge.
  if (left + m.boxWidth > width_) {
    left = 0;
    penY_ += face_.cellHeight();
  }
  const int32_t top = penY_ + ascent - m.originY;
  penX_ = left + m.boxWidth + 1;
  // The unit is not in glyphs_ yet, so cache() tries it again after growing.
  if (top + m.boxHeight > height_) return Step::Grow;
  if (left < 0 || left >= width_ || top < 0 || top >= height_) return Step::Stop;

  Glyph g = GlyphWithoutBitmap(m, ascent);
  g.x = left;
  g.y = top;
  g.w = m.boxWidth;
  g.h = m.boxHeight;
  g.hasBitmap = true;
  glyphs_.emplace(unit, g);
  ++rasterised_;
  write({left, top, m.boxWidth, m.boxHeight}, scratch_.coverage);
  return Step::Next;
}

void GlyphAtlas::grow() {
  glyphs_.clear();
  height_ += height_ / 2;
  penX_ = 0;
  penY_ = 0;
  // Makes cache() refill the buffer with zeros at the new height, for example 240 after 160.
  allocated_ = false;
  if (texture_) texture_->create(width_, height_);
}

void GlyphAtlas::write(const Rect& box, const std::vector<uint8_t>& coverage) {
  // A glyph wider than the atlas keeps the part that fits.
  const int32_t w = std::min(box.w, width_ - box.x);
  if (w <= 0) return;
  // cacheUnit() has checked that the rows fit the height, so only the width is clipped. Source
  // rows are box.w bytes apart, atlas rows width_.
  for (int32_t row = 0; row < box.h; ++row)
    std::memcpy(&pixels_[std::size_t(box.y + row) * width_ + box.x], &coverage[std::size_t(row) * box.w],
                std::size_t(w));
  if (texture_ && !texture_->isEmpty())
    texture_->upload({box.x, box.y, w, box.h}, &pixels_[std::size_t(box.y) * width_ + box.x], width_);
}

// A missing unit is inserted as an empty glyph, which cache() then skips until grow() clears the
// map.
const Glyph& GlyphAtlas::glyph(char16_t unit) { return glyphs_[unit]; }

const Glyph* GlyphAtlas::find(char16_t unit) const {
  auto it = glyphs_.find(unit);
  return it == glyphs_.end() ? nullptr : &it->second;
}

}  // namespace varnel
