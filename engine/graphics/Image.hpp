// Pictures in memory: RGBA8 pixels with straight alpha, top row first. Decoding picks the
// format by the data's first bytes; every failure gives an empty image, never an exception.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"

namespace varnel {

class IReader;

enum class ImageFormat : int {
  Unknown = 0,
  DDS = 1,
  PNG = 2,
  JPEG = 3,
  JPEG2000 = 4,
  BMP = 5,
  WebP = 6,
  GIF = 7,
  TIFF = 8,
  TGA = 9,
  PPM = 10,
};

// By the first 16 bytes (fewer gives Unknown); a path, when known, is the only way to tell TGA
// and the second way to tell PPM.
ImageFormat DetectImageFormat(std::span<const uint8_t> head, const String& path = String());

class Image {
 public:
  Image() = default;
  Image(int32_t width, int32_t height, const Color& color = Color(255, 255, 255));
  // Decodes the reader's whole content; empty when it is not open or not a picture we read.
  explicit Image(IReader& reader);
  explicit Image(IReader&& reader) : Image(reader) {}
  // An archive entry or any shared reader; a null pointer gives an empty image.
  explicit Image(const std::shared_ptr<IReader>& reader);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Point size() const { return {width_, height_}; }
  bool isEmpty() const { return pixels_.empty(); }
  std::size_t num_pixels() const { return pixels_.size(); }

  Color* data() { return pixels_.data(); }
  const Color* data() const { return pixels_.data(); }
  Color* operator[](int32_t y) { return pixels_.data() + std::size_t(y) * width_; }
  const Color* operator[](int32_t y) const { return pixels_.data() + std::size_t(y) * width_; }
  Color& at(int32_t x, int32_t y) { return pixels_[std::size_t(y) * width_ + x]; }
  const Color& at(int32_t x, int32_t y) const { return pixels_[std::size_t(y) * width_ + x]; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color)};
  }

  // A quarter turn clockwise: source (x, y) lands at (h - 1 - y, x).
  Image rotated90() const;
  // Copies this picture into dst with its top-left at pos, clipped, each channel multiplied by
  // the tint's and divided by 255; destination pixels are replaced, not blended.
  void overwrite(Image& dst, Point pos, const Color& tint = Color(255, 255, 255)) const;
  // Half size (each side halved, never below 1), each pixel the mean of its 2 x 2 source block.
  Image halved() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Color> pixels_;
};

// Sets every pixel of the rectangle, clipped to the image, to the colour (no blending).
void OverwriteRect(const Rect& rect, Image& image, const Color& color);

// Decoders behind Image(reader); each returns an empty image on failure and logs why.
Image DecodeImage(std::span<const uint8_t> data, ImageFormat format);

// Encodes the picture as an 8-bit RGBA PNG; empty on failure.
std::vector<uint8_t> EncodePNG(const Image& image);
// Writes the picture as a PNG file, creating its folder; false on failure.
bool SavePNG(const Image& image, const String& path);

}  // namespace varnel
