// The decoders of a build without libjpeg-turbo, OpenJPEG, libwebp and libtiff (see
// ImageDecoders.hpp): each says in the log that its format cannot be read in this build.
#include "engine/graphics/ImageDecoders.hpp"

#include "engine/core/Log.hpp"

namespace varnel::imagecodec {
namespace {

constexpr int kUnsupportedFormat = 89;

Image Missing(const char* format) {
  Log::Message(LogLevel::Fail, kUnsupportedFormat);
  Log::Format(LogLevel::Fail, "{}: no decoder for this format in this build", format);
  return {};
}

}  // namespace

Image DecodeJPEG(std::span<const uint8_t>) { return Missing("JPEG"); }
Image DecodeJPEG2000(std::span<const uint8_t>) { return Missing("JPEG 2000"); }
Image DecodeWebP(std::span<const uint8_t>) { return Missing("WebP"); }
Image DecodeTIFF(std::span<const uint8_t>) { return Missing("TIFF"); }

}  // namespace varnel::imagecodec
