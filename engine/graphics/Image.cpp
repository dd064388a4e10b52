// Image operations on the CPU: construction, format detection, quarter turns, clipped copies
// and the half-size step of mip chains.
#include "engine/graphics/Image.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

namespace {
// Data too short to hold the text at that offset is simply no match, so callers may probe without
// checking lengths.
bool StartsWith(std::span<const uint8_t> data, std::size_t at, std::string_view text) {
  if (data.size() < at + text.size()) return false;
  return std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}
bool StartsWithBytes(std::span<const uint8_t> data, std::size_t at, std::initializer_list<uint8_t> bytes) {
  if (data.size() < at + bytes.size()) return false;
  return std::equal(bytes.begin(), bytes.end(), data.begin() + at);
}
// Only the path is folded to lower case, so ext must be passed in lower case.
bool PathEndsWith(const String& path, std::u16string_view ext) {
  if (path.size() < ext.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char16_t c = path[path.size() - ext.size() + i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != ext[i]) return false;
  }
  return true;
}
}  // namespace

// Signatures are tested before the .tga extension, so a PNG stored under a .tga name is still
// recognised as PNG.
ImageFormat DetectImageFormat(std::span<const uint8_t> head, const String& path) {
  // The longest signature test ends at byte 15, so 16 bytes cover each of them.
  if (head.size() < 16) return ImageFormat::Unknown;
  if (StartsWith(head, 0, "DDS ")) return ImageFormat::DDS;
  if (StartsWithBytes(head, 0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::PNG;
  // The first four bytes are the start marker and the first segment's marker; a two-byte segment
  // length follows, which puts the identifier at offset 6.
  if ((StartsWithBytes(head, 0, {0xFF, 0xD8, 0xFF, 0xE0}) && StartsWith(head, 6, "JFIF")) ||
      (StartsWithBytes(head, 0, {0xFF, 0xD8, 0xFF, 0xE1}) && StartsWith(head, 6, "Exif")))
    return ImageFormat::JPEG;
  if (StartsWithBytes(head, 0, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}))
    return ImageFormat::JPEG2000;
  if (StartsWith(head, 0, "BM")) return ImageFormat::BMP;
  // Bytes 4 to 7 hold the RIFF size and are skipped. Stopping at VP8 accepts the lossy, lossless
  // and extended variants, which differ in the next character.
  if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WEBPVP8")) return ImageFormat::WebP;
  if (StartsWith(head, 0, "GIF")) return ImageFormat::GIF;
  // The two TIFF byte orders, little-endian and big-endian.
  if (StartsWithBytes(head, 0, {'I', 'I', '*', 0x00}) || StartsWithBytes(head, 0, {'M', 'M', 0x00, '*'}))
    return ImageFormat::TIFF;
  if (PathEndsWith(path, u".tga")) return ImageFormat::TGA;
  if (PathEndsWith(path, u".ppm") || StartsWith(head, 0, "P3")) return ImageFormat::PPM;
  return ImageFormat::Unknown;
}

Image::Image(int32_t width, int32_t height, const Color& color) {
  // A side of zero or less leaves an empty 0 x 0 image, so the sides and the pixel count always
  // agree here.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(std::size_t(width) * height, color);
}

Image::Image(IReader& reader) {
  if (!reader.isOpen()) return;
  uint8_t head[16] = {};
  // The whole picture is read from the current position further down, so the signature is taken by
  // a peek or by a read at an explicit offset instead of a plain read.
  const int64_t got = reader.canPeek() ? reader.peek(head, 16) : reader.readAt(head, reader.position(), 16);
  // A negative count becomes an empty span, which is detected as Unknown and leaves the image
  // empty.
  const ImageFormat format = DetectImageFormat({head, std::size_t(std::max<int64_t>(got, 0))});
  // Not a picture: the caller (a texture) says so in the log.
  if (format == ImageFormat::Unknown) return;
  const int64_t remaining = reader.size() - reader.position();
  if (remaining <= 0) return;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(remaining));
  const int64_t read = reader.read(bytes.data(), remaining);
  // A short read trims the buffer to what arrived and a failed one empties it; the decoder then
  // judges the data.
  bytes.resize(std::size_t(std::max<int64_t>(read, 0)));
  *this = DecodeImage(bytes, format);
}

Image::Image(const std::shared_ptr<IReader>& reader) {
  if (reader) *this = Image(*reader);
}

// The sides swap and the pixel count stays. In a 3 x 2 source, (0, 0) moves to (1, 0) and (2, 1)
// moves to (0, 2).
Image Image::rotated90() const {
  Image out;
  if (isEmpty()) return out;
  out.width_ = height_;
  out.height_ = width_;
  out.pixels_.resize(pixels_.size());
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) out.at(height_ - 1 - y, x) = at(x, y);
  return out;
}

void Image::overwrite(Image& dst, Point pos, const Color& tint) const {
  // Copying a picture onto itself is refused, since source rows could be overwritten before they
  // are read.
  if (&dst == this || isEmpty() || dst.isEmpty()) return;
  // The overlap in destination coordinates; subtracting pos gives the source position. With pos.x
  // = -3, a source 10 wide and a destination 5 wide, columns 0 to 4 receive source columns 3 to 7.
  const int32_t x0 = std::max(0, pos.x), y0 = std::max(0, pos.y);
  const int32_t x1 = std::min(dst.width_, pos.x + width_), y1 = std::min(dst.height_, pos.y + height_);
  // A fully white, opaque tint changes nothing, so whole rows can be copied without the
  // per-channel arithmetic.
  const bool plain = tint == Color(255, 255, 255, 255);
  for (int32_t y = y0; y < y1; ++y) {
    const Color* src = (*this)[y - pos.y] + (x0 - pos.x);
    Color* out = dst[y] + x0;
    if (plain) {
      std::copy(src, src + (x1 - x0), out);
      continue;
    }
    // The division truncates: a channel of 200 under a tint of 128 gives 25600 / 255 = 100.
    for (int32_t x = x0; x < x1; ++x, ++src, ++out)
      *out = Color(uint8_t(src->r * tint.r / 255), uint8_t(src->g * tint.g / 255), uint8_t(src->b * tint.b / 255),
                   uint8_t(src->a * tint.a / 255));
  }
}

Image Image::halved() const {
  if (isEmpty()) return {};
  Image out(std::max(1, width_ / 2), std::max(1, height_ / 2));
  for (int32_t y = 0; y < out.height_; ++y) {
    for (int32_t x = 0; x < out.width_; ++x) {
      // Colour weighted by alpha, so transparent pixels do not darken the edges of shapes.
      uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int32_t dy = 0; dy < 2; ++dy) {
        for (int32_t dx = 0; dx < 2; ++dx) {
          // The clamp matters when a side is 1: the same column or row is then read twice. For an
          // odd side above 1 the last column or row is not sampled, as 5 halves to 2 and uses
          // columns 0 to 3.
          const Color& c = at(std::min(width_ - 1, x * 2 + dx), std::min(height_ - 1, y * 2 + dy));
          // The largest sum is 4 * 255 * 255 = 260,100, well within 32 bits.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
          ++n;
        }
      }
      Color& o = out.at(x, y);
      // Adding half the divisor rounds to nearest. One opaque pixel with red 200 beside three
      // transparent ones gives alpha (255 + 2) / 4 = 64, and red (51000 + 127) / 255 = 200,
      // undimmed.
      o.a = uint8_t((a + n / 2) / n);
      if (a) {
        o.r = uint8_t((r + a / 2) / a);
        o.g = uint8_t((g + a / 2) / a);
        o.b = uint8_t((b + a / 2) / a);
      } else {
        // With four transparent pixels there is no weight to divide by, so the colour is set to
        // black.
        o.r = o.g = o.b = 0;
      }
    }
  }
  return out;
}

void OverwriteRect(const Rect& rect, Image& image, const Color& color) {
  const int32_t x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int32_t x1 = std::min(image.width(), rect.x + rect.w), y1 = std::min(image.height(), rect.y + rect.h);
  // For a rectangle wholly left or right of the image x1 falls below x0; taking the larger of the
  // two makes the fill range empty instead of reversed.
  for (int32_t y = y0; y < y1; ++y) std::fill(image[y] + x0, image[y] + std::max(x0, x1), color);
}

void Rect::overwrite(Image& image, const Color& color) const { OverwriteRect(*this, image, color); }

}  // namespace varnel
