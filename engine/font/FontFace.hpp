// What the font service needs from a rasteriser: a registry of font files that finds faces by
// the family names they declare, and sized faces that give cell metrics, glyph metrics and
// glyph coverage. The FreeType implementation lives in engine/font/freetype/.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/String.hpp"

namespace varnel {

// One glyph as the rasteriser sees it, in the pixels of the sized face. The origin is the
// top-left of the black box relative to the pen on the baseline (y up, so originY is the
// height of the box's top above the baseline).
struct GlyphMetrics {
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  int32_t advance = 0;

  bool hasBox() const { return boxWidth > 0 && boxHeight > 0; }
};

// Coverage of a glyph's black box, row-major, boxWidth × boxHeight bytes of 0..255. Antialiased
// faces give 65 levels (level × 255 / 64), unsmoothed faces 0 or 255.
struct GlyphBitmap {
  GlyphMetrics metrics;
  std::vector<uint8_t> coverage;
};

struct FaceRequest {
  String family;
  int32_t cellHeight = 0;
  bool bold = false;
  bool italic = false;
  bool antialiased = true;
};

class ISizedFace {
 public:
  virtual ~ISizedFace() = default;
  // The cell height the face was sized to and the scaled ascent, in pixels.
  virtual int32_t cellHeight() const = 0;
  virtual int32_t ascent() const = 0;
  // False when the code unit has no glyph or the rasteriser fails.
  virtual bool metrics(char16_t unit, GlyphMetrics& out) = 0;
  // The metrics and, when the box is not empty, its coverage (left empty otherwise).
  virtual bool render(char16_t unit, GlyphBitmap& out) = 0;
};

class IFontRegistry {
 public:
  virtual ~IFontRegistry() = default;
  // Keeps the bytes and opens every face in them; false when no face could be opened.
  virtual bool addMemory(std::vector<uint8_t> bytes) = 0;
  // Opens every face of a file on disk; the file is read when needed.
  virtual bool addFile(const String& path) = 0;
  // The face to use when a family name matches nothing (the first registered file by default).
  virtual void setFallback(const String& family) = 0;
  // A face of the requested family sized to the cell height, or of the fallback family when no
  // registered face declares that name; null when not even the fallback can be opened.
  virtual std::unique_ptr<ISizedFace> open(const FaceRequest& request) = 0;
  // Whether a registered face declares this family name (any language).
  virtual bool hasFamily(const String& family) const = 0;
  // The family name the first face of a registered file declares (in the first name record).
  virtual String firstFamilyOf(std::size_t fileIndex) const = 0;
  virtual std::size_t fileCount() const = 0;
  // Forgets every registered file.
  virtual void clear() = 0;
};

std::unique_ptr<IFontRegistry> CreateFontRegistry();

}  // namespace varnel
