// How a text is laid out, shared by drawing, measuring and rendering into an image: the pen
// walks the code units, line feeds return it to the start x one line lower, tabs jump to stops
// eight spaces apart, and the first glyph of a line is shifted left by its bearing so that its
// ink starts exactly at the start x.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/font/GlyphAtlas.hpp"

namespace varnel {

struct TextExtent {
  double width = 0;
  int32_t lines = 1;
};

// Line spacing in pixels for a cell height and a line-height factor.
inline int32_t LineSpacing(int32_t cellHeight, double lineHeight) { return int32_t(cellHeight * lineHeight); }

// glyphOf(unit) -> Glyph for printing units; ink(unit, glyph, x, y) is called for every glyph
// with a bitmap at the top-left of its black box.
template <typename GlyphOf, typename Ink>
TextExtent WalkText(const String& text, Vec2 pos, int32_t lineSpacing, int32_t tabWidth, GlyphOf&& glyphOf, Ink&& ink) {
  TextExtent extent;
  double penX = pos.x;
  double penY = pos.y;
  double lineAdvance = 0;   // pen x - start x, the first-glyph shift and tab jumps included
  int32_t trailingGap = 0;  // of the last inked glyph, kept across line feeds
  bool afterLineFeed = false;
  for (char16_t unit : text) {
    if (afterLineFeed) {
      ++extent.lines;
      afterLineFeed = false;
    }
    if (!IsControlUnit(unit)) {
      const Glyph g = glyphOf(unit);
      if (penX == pos.x) {
        penX -= g.xOffset;
        lineAdvance -= g.xOffset;
      }
      if (g.hasBitmap) {
        ink(unit, g, penX + g.xOffset, penY + g.yOffset);
        trailingGap = g.advance - g.xOffset - g.w;
      }
      penX += g.advance;
      lineAdvance += g.advance;
      if (lineAdvance - trailingGap > extent.width) extent.width = lineAdvance - trailingGap;
      continue;
    }
    if (unit == u'\n') {
      penX = pos.x;
      penY += lineSpacing;
      lineAdvance = 0;
      afterLineFeed = true;
    } else if (unit == u'\t' && tabWidth > 0) {
      const int32_t done = int32_t(penX - pos.x);
      const double stop = pos.x + (done - done % tabWidth) + tabWidth;
      lineAdvance += stop - penX;
      penX = stop;
    }
    if (lineAdvance > extent.width) extent.width = lineAdvance;
  }
  return extent;
}

}  // namespace varnel
