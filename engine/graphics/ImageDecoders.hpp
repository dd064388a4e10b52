// The decoders behind DecodeImage other than PNG's. ImageDecoders.cpp decodes with libjpeg-turbo,
// OpenJPEG, libwebp and libtiff; a build without those libraries (the Windows build: the game's
// own pictures are all PNG) links without/ImageDecoders.cpp instead, whose decoders log that the
// format cannot be read in this build, as a missing decoder does on any system.
#pragma once

#include <cstdint>
#include <span>

#include "engine/graphics/Image.hpp"

namespace varnel::imagecodec {

// Whether a picture of w x h may be decoded; logs the refusal of one too large.
bool SizeAcceptable(uint32_t w, uint32_t h);

Image DecodeJPEG(std::span<const uint8_t> data);
Image DecodeJPEG2000(std::span<const uint8_t> data);
Image DecodeWebP(std::span<const uint8_t> data);
Image DecodeTIFF(std::span<const uint8_t> data);

}  // namespace varnel::imagecodec
