// JPEG (libjpeg-turbo), JPEG 2000 (OpenJPEG), WebP (libwebp) and TIFF (libtiff) into
// straight-alpha RGBA8. Each decoder works on the whole file in memory and answers a failure
// with an empty image and one logged line.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// clang-format off
#include <cstdio>  // jpeglib.h uses size_t and FILE without declaring them
#include <jpeglib.h>
// clang-format on
#include <openjpeg.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "engine/core/Log.hpp"
#include "engine/graphics/ImageDecoders.hpp"

namespace varnel::imagecodec {

namespace {

// These codes go with each logged failure, one per format, so the log tells which decoder gave up;
// the text beside the code names the step or carries libjpeg's own message.
constexpr int kJpegFailed = 91;
constexpr int kJpeg2000Failed = 92;
constexpr int kWebPFailed = 93;
constexpr int kTiffFailed = 94;

// ---- JPEG -------------------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: libjpeg only knows the jpeg_error_mgr pointer, and JpegOnError
  // casts that pointer back to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, and its default ends the process. This one formats
// the message while the decompressor is still alive, then jumps back to the setjmp in
// DecodeJPEGHere.
void JpegOnError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, err->text);
  std::longjmp(err->jump, 1);
}

Image DecodeJPEGHere(std::span<const uint8_t> data) {
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegOnError;
  err.mgr.output_message = [](j_common_ptr) {};
  // Assigned after setjmp and read after longjmp, so the pointer itself has to be volatile or its
  // value would be indeterminate there. Holding the image on the heap lets the error path free it,
  // since longjmp runs no destructors.
  Image* volatile result = nullptr;
  // Every libjpeg error from the calls below lands here. The jump target must be set before the
  // first of them, jpeg_create_decompress.
  if (setjmp(err.jump)) {
    delete result;
    jpeg_destroy_decompress(&info);
    Log::Message(LogLevel::Fail, kJpegFailed, std::string(err.text));
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so those files come out as CMYK and
  // are converted by hand at the end. Either choice gives four bytes per pixel, which is what lets
  // rows be written straight into the Image.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  // Before jpeg_start_decompress, which already allocates by the size (a progressive file keeps
  // every coefficient of the picture).
  jpeg_calc_output_dimensions(&info);
  if (!SizeAcceptable(info.output_width, info.output_height)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_start_decompress(&info);
  result = new Image(int32_t(info.output_width), int32_t(info.output_height));
  // jpeg_read_scanlines advances output_scanline itself, so the row pointer has to be taken afresh
  // on each pass.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>((*result)[int32_t(info.output_scanline)]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  Image out = std::move(*result);
  delete result;
  if (cmyk) {
    // Adobe writes CMYK inverted: each byte is already 255 - ink.
    for (std::size_t i = 0; i < out.num_pixels(); ++i) {
      Color& c = out.data()[i];
      // The fourth byte holds K until the pixel is rewritten as opaque. With inverted values, red
      // is C * K / 255: 200 and 128 give 25600 / 255 = 100.
      const uint32_t k = c.a;
      c = Color(uint8_t(c.r * k / 255), uint8_t(c.g * k / 255), uint8_t(c.b * k / 255), 255);
    }
  }
  return out;
}

// ---- JPEG 2000 --------------------------------------------------------------------------------

struct J2kSource {
  std::span<const uint8_t> data;
  OPJ_OFF_T pos = 0;
};

OPJ_SIZE_T J2kRead(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  const OPJ_OFF_T left = OPJ_OFF_T(s->data.size()) - s->pos;
  // OpenJPEG takes (OPJ_SIZE_T)-1 as the end of the stream; a shorter count than requested is a
  // normal partial read.
  if (left <= 0) return OPJ_SIZE_T(-1);
  const OPJ_SIZE_T n = std::min<OPJ_SIZE_T>(count, OPJ_SIZE_T(left));
  std::memcpy(buffer, s->data.data() + s->pos, n);
  s->pos += OPJ_OFF_T(n);
  return n;
}

OPJ_OFF_T J2kSkip(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  // Clamped to the data, so the returned distance may be less than requested: at 90 of 100 bytes,
  // a skip of 20 moves 10.
  const OPJ_OFF_T to = std::clamp<OPJ_OFF_T>(s->pos + count, 0, OPJ_OFF_T(s->data.size()));
  const OPJ_OFF_T moved = to - s->pos;
  s->pos = to;
  return moved;
}

OPJ_BOOL J2kSeek(OPJ_OFF_T pos, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  // The position just past the last byte is allowed; a read from there reports the end.
  if (pos < 0 || pos > OPJ_OFF_T(s->data.size())) return OPJ_FALSE;
  s->pos = pos;
  return OPJ_TRUE;
}

// Brings one component's sample to 0..255. Components may be subsampled, so x and y are divided by
// the component's step and held to its last column and row: with dx = 2, x = 5 reads column 2.
// Signed samples are first shifted up by half their range. Deeper samples lose low bits (12-bit
// 4095 >> 4 = 255), while shallower ones are stretched (4-bit 9 * 255 / 15 = 153).
uint8_t J2kSample(const opj_image_comp_t& c, uint32_t x, uint32_t y) {
  const uint32_t cx = std::min(c.w - 1, x / std::max(1u, c.dx)), cy = std::min(c.h - 1, y / std::max(1u, c.dy));
  int32_t v = c.data[std::size_t(cy) * c.w + cx];
  if (c.sgnd) v += 1 << (c.prec - 1);
  if (c.prec > 8)
    v >>= (c.prec - 8);
  else if (c.prec < 8)
    v = v * 255 / ((1 << c.prec) - 1);
  return uint8_t(std::clamp(v, 0, 255));
}

Image DecodeJPEG2000Here(std::span<const uint8_t> data) {
  J2kSource source{data};
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  // No free function is passed, because source lives on this stack frame; it must outlive the
  // stream.
  opj_stream_set_user_data(stream, &source, nullptr);
  opj_stream_set_user_data_length(stream, data.size());
  opj_stream_set_read_function(stream, J2kRead);
  opj_stream_set_skip_function(stream, J2kSkip);
  opj_stream_set_seek_function(stream, J2kSeek);
  opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  opj_image_t* image = nullptr;
  Image out;
  const char* failure = nullptr;
  // The chain stops at the first step that fails and records its name, so the cleanup below runs
  // on every path. The x1 <= x0 and y1 <= y0 tests come before the unsigned subtractions, which
  // would otherwise wrap to huge sizes.
  if (!opj_setup_decoder(codec, &params))
    failure = "setup";
  else if (!opj_read_header(stream, codec, &image))
    failure = "header";
  else if (image->x1 <= image->x0 || image->y1 <= image->y0 ||
           !SizeAcceptable(image->x1 - image->x0, image->y1 - image->y0))
    failure = "size";
  else if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream))
    failure = "decode";
  else if (image->numcomps == 0 || !image->comps[0].data)
    failure = "no components";
  if (!failure) {
    const uint32_t w = image->x1 - image->x0, h = image->y1 - image->y0;
    out = Image(int32_t(w), int32_t(h));
    // One component is grey, two are grey and alpha, three are RGB, and from four on the fourth is
    // taken as alpha.
    const uint32_t n = image->numcomps;
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        Color& p = out.at(int32_t(x), int32_t(y));
        if (n >= 3) {
          p = Color(J2kSample(image->comps[0], x, y), J2kSample(image->comps[1], x, y),
                    J2kSample(image->comps[2], x, y), n >= 4 ? J2kSample(image->comps[3], x, y) : 255);
        } else {
          const uint8_t g = J2kSample(image->comps[0], x, y);
          p = Color(g, g, g, n == 2 ? J2kSample(image->comps[1], x, y) : 255);
        }
      }
    }
  }
  if (image) opj_image_destroy(image);
  opj_destroy_codec(codec);
  opj_stream_destroy(stream);
  if (failure) {
    Log::Message(LogLevel::Fail, kJpeg2000Failed, failure);
    return {};
  }
  return out;
}

// ---- WebP -------------------------------------------------------------------------------------

Image DecodeWebPHere(std::span<const uint8_t> data) {
  int w = 0, h = 0;
  if (!WebPGetInfo(data.data(), data.size(), &w, &h)) {
    Log::Message(LogLevel::Fail, kWebPFailed, "header");
    return {};
  }
  // Nothing is logged here, since SizeAcceptable reports its own refusal. It runs on the header's
  // size, before any pixel memory is allocated.
  if (!SizeAcceptable(uint32_t(w), uint32_t(h))) return {};
  Image out(w, h);
  if (!WebPDecodeRGBAInto(data.data(), data.size(), reinterpret_cast<uint8_t*>(out.data()), out.num_pixels() * 4,
                          w * 4)) {
    Log::Message(LogLevel::Fail, kWebPFailed, "decode");
    return {};
  }
  return out;
}

// ---- TIFF -------------------------------------------------------------------------------------

struct TiffSource {
  std::span<const uint8_t> data;
  toff_t pos = 0;
};

tmsize_t TiffRead(thandle_t h, void* buf, tmsize_t size) {
  auto* s = static_cast<TiffSource*>(h);
  // TiffSeek may leave pos beyond the end; left is then 0 and the read returns 0 bytes instead of
  // wrapping around.
  const toff_t left = s->pos < s->data.size() ? s->data.size() - s->pos : 0;
  const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), left));
  std::memcpy(buf, s->data.data() + s->pos, std::size_t(n));
  s->pos += toff_t(n);
  return n;
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
// toff_t is unsigned, so a backward move arrives as a wrapped value and the addition wraps back:
// 100 plus (toff_t)-20 gives 80.
toff_t TiffSeek(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  if (whence == SEEK_SET)
    s->pos = off;
  else if (whence == SEEK_CUR)
    s->pos += off;
  else if (whence == SEEK_END)
    s->pos = s->data.size() + off;
  return s->pos;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->data.size(); }
// Returning 0 declines memory mapping, so libtiff goes through TiffRead and TiffSeek.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

Image DecodeTIFFHere(std::span<const uint8_t> data) {
  // These handlers are global to libtiff, so silencing them also affects its other users in the
  // process and lasts after this call.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TiffSource source{data};
  TIFF* tif =
      TIFFClientOpen("memory", "rm", &source, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap, TiffUnmap);
  if (!tif) {
    Log::Message(LogLevel::Fail, kTiffFailed, "open");
    return {};
  }
  // The sizes start at 0 because TIFFGetField leaves them untouched when the tag is absent.
  uint32_t w = 0, h = 0;
  uint16_t extra = 0;
  uint16_t* extraTypes = nullptr;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  Image out;
  if (SizeAcceptable(w, h)) {
    out = Image(int32_t(w), int32_t(h));
    // The RGBA interface hands back 0xAABBGGRR words: on a little-endian machine, r g b a bytes.
    if (!TIFFReadRGBAImageOriented(tif, w, h, reinterpret_cast<uint32_t*>(out.data()), ORIENTATION_TOPLEFT, 0)) {
      Log::Message(LogLevel::Fail, kTiffFailed, "decode");
      out = Image();
    } else if (extra > 0) {
      // libtiff returns premultiplied colour; the engine's images are straight alpha.
      for (std::size_t i = 0; i < out.num_pixels(); ++i) {
        Color& c = out.data()[i];
        // Alpha 0 would divide by zero, and 255 needs no change. Otherwise red 100 at alpha 128
        // becomes 25500 / 128 = 199; the min catches colour above its alpha, such as 130 at 128,
        // which would give 258.
        if (c.a == 0 || c.a == 255) continue;
        c.r = uint8_t(std::min(255, c.r * 255 / c.a));
        c.g = uint8_t(std::min(255, c.g * 255 / c.a));
        c.b = uint8_t(std::min(255, c.b * 255 / c.a));
      }
    }
  }
  // Frees libtiff's own state, including what extraTypes points to; the file bytes stay with the
  // caller, as TiffClose does nothing.
  TIFFClose(tif);
  return out;
}

}  // namespace

Image DecodeJPEG(std::span<const uint8_t> data) { return DecodeJPEGHere(data); }
Image DecodeJPEG2000(std::span<const uint8_t> data) { return DecodeJPEG2000Here(data); }
Image DecodeWebP(std::span<const uint8_t> data) { return DecodeWebPHere(data); }
Image DecodeTIFF(std::span<const uint8_t> data) { return DecodeTIFFHere(data); }

}  // namespace varnel::imagecodec
