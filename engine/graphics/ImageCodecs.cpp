// Decoding PNG (libpng) into straight-alpha RGBA8 and writing PNG for screenshots; the other
// formats' decoders are in ImageDecoders.cpp. Each decoder works on the whole file in memory and
// answers a failure with an empty image and one logged line.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/ImageDecoders.hpp"

namespace varnel {

namespace imagecodec {

// Every decoder checks the size its file declares against these limits before it allocates the
// picture (or lets its library decode it), so a few damaged or hostile bytes cannot ask for a
// gigabyte. The game's largest picture is 240 x 2160 (518,400 pixels); 4096 x 4096 (64 MB of
// RGBA) leaves it a margin of thirty times.
constexpr uint32_t kMaxSide = 16384;
// A separate limit from the side length: 16384 x 1024 is exactly this many pixels and passes,
// while 16384 x 1025 is refused although both sides are allowed.
constexpr uint64_t kMaxPixels = 4096 * 4096;

// A zero side is refused without a message of its own, an oversized picture with one. The product
// is formed in 64 bits so that two large 32-bit sides cannot wrap round to a small number.
bool SizeAcceptable(uint32_t w, uint32_t h) {
  if (w == 0 || h == 0) return false;
  if (w > kMaxSide || h > kMaxSide || uint64_t(w) * h > kMaxPixels) {
    Log::Message(LogLevel::Fail, 84, w, h);
    return false;
  }
  return true;
}

}  // namespace imagecodec

namespace {

using imagecodec::SizeAcceptable;
constexpr int kUnsupportedFormat = 89;
constexpr int kPngFailed = 90;

// ---- PNG --------------------------------------------------------------------------------------

struct PngSource {
  // A view of the caller's buffer, which must outlive the decoding.
  std::span<const uint8_t> data;
  std::size_t pos = 0;
};

struct PngError {
  std::string text;
};

// Feeds libpng from memory. png_error() does not return, so a request beyond the end never reaches
// the memcpy.
void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (src->pos + count > src->data.size()) png_error(png, "unexpected end of data");
  std::memcpy(out, src->data.data() + src->pos, count);
  src->pos += count;
}

// libpng requires its error handler not to return, so this jumps back to the setjmp in DecodePNG()
// or EncodePNG(). The text is copied first, because the message may not outlive the jump.
void PngOnError(png_structp png, png_const_charp message) {
  static_cast<PngError*>(png_get_error_ptr(png))->text = message ? message : "";
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr; warnings do not stop decoding.
void PngOnWarning(png_structp, png_const_charp) {}

// Reads the header, asks libpng to convert whatever layout the file has to 8-bit RGBA, then
// decodes straight into the image's pixels. Failures after setjmp, including the checks made here,
// go through png_error() and share one cleanup path.
Image DecodePNG(std::span<const uint8_t> data) {
  PngError error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngOnError, PngOnWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {};
  }
  PngSource source{data};
  // Declared before setjmp so that a longjmp leaves them in a defined state.
  Image* volatile result = nullptr;
  // Lives outside the code that longjmp can leave, so its destructor still runs on the error path.
  std::vector<png_bytep> rows;
  // Returns 0 when first called and nonzero after an error. The image pointer changes after this
  // point, and volatile is what keeps its value reliable here; deleting it while still null is
  // harmless.
  if (setjmp(png_jmpbuf(png))) {
    delete result;
    png_destroy_read_struct(&png, &info, nullptr);
    Log::Message(LogLevel::Fail, kPngFailed, error.text);
    return {};
  }
  png_set_read_fn(png, &source, PngRead);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  // Checked before the pixels are allocated; png_error() jumps to the cleanup above.
  if (!SizeAcceptable(width, height)) png_error(png, "picture size out of range");

  // The following calls only register conversions: palette to RGB, a transparency chunk to alpha,
  // small greys to 8 bits, 16 bits to 8, and grey to RGB.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // An opaque alpha byte is added only when neither the colour type nor a transparency chunk
  // supplies one; otherwise pixels would get a fifth byte.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  double fileGamma = 0;
  // Only files that state a gamma are corrected, towards a display gamma of 2.2. A file gamma of
  // 1/2.2 multiplies with that to 1 and leaves the values practically unchanged.
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  // Has to follow the conversions: it applies them to the info structure, so the row size tested
  // next is that of the converted output.
  png_read_update_info(png, info);
  // Rows are written directly into the image, so anything but four bytes per pixel would misplace
  // or overrun them.
  if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");

  result = new Image(int32_t(width), int32_t(height));
  rows.resize(height);
  // The row pointers aim into the image's own storage, which must not be resized until reading has
  // finished.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>((*result)[int32_t(y)]);
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels, so an error there also discards the picture.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  Image out = std::move(*result);
  delete result;
  return out;
}

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

}  // namespace

// DetectImageFormat() recognises more formats than are decoded here: DDS, BMP, GIF, TGA and PPM
// reach the default branch, which logs a message and returns an empty image.
Image DecodeImage(std::span<const uint8_t> data, ImageFormat format) {
  switch (format) {
    case ImageFormat::PNG:
      return DecodePNG(data);
    case ImageFormat::JPEG:
      return imagecodec::DecodeJPEG(data);
    case ImageFormat::JPEG2000:
      return imagecodec::DecodeJPEG2000(data);
    case ImageFormat::WebP:
      return imagecodec::DecodeWebP(data);
    case ImageFormat::TIFF:
      return imagecodec::DecodeTIFF(data);
    default:
      Log::Message(LogLevel::Fail, kUnsupportedFormat);
      return {};
  }
}

std::vector<uint8_t> EncodePNG(const Image& image) {
  std::vector<uint8_t> out;
  if (image.isEmpty()) return out;
  PngError error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngOnError, PngOnWarning);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp, like the output buffer, so that a jump back does not skip its
  // destructor.
  std::vector<png_bytep> rows(std::size_t(image.height()));
  // If the info structure could not be created, setjmp is not called and the same cleanup runs.
  // Bytes already collected in out are dropped, so callers never receive a partial file.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWrite, nullptr);
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng takes non-const row pointers, though writing does not alter the pixels; the cast avoids
  // copying the image.
  for (int32_t y = 0; y < image.height(); ++y)
    rows[std::size_t(y)] = reinterpret_cast<png_bytep>(const_cast<Color*>(image[y]));
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool SavePNG(const Image& image, const String& path) {
  const std::vector<uint8_t> bytes = EncodePNG(image);
  const std::filesystem::path file(path.toUtf8());
  std::error_code ec;
  // The error code overload keeps a failure from throwing. ec is not examined, because a missing
  // folder shows up as a stream that did not open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  if (bytes.empty() || !out) {
    Log::Message(LogLevel::Fail, 86, path);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace varnel
