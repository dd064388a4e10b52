// Pictures on the CPU: format detection, decoding of every supported format (test files are
// written here with the libraries' own encoders, the expected pixels computed by hand), and the
// image operations.
#include <gtest/gtest.h>
// clang-format off
#include <cstdio>  // jpeglib.h uses size_t and FILE without declaring them
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/io/ByteArray.hpp"

using namespace varnel;
using namespace std::literals;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Head(std::initializer_list<uint8_t> start, std::string_view tail = "") {
  Bytes b(start);
  b.insert(b.end(), tail.begin(), tail.end());
  b.resize(16, 0);
  return b;
}
Bytes Text(std::string_view s) {
  Bytes b(s.begin(), s.end());
  b.resize(std::max<std::size_t>(16, b.size()), 0);
  return b;
}

Image Decode(const Bytes& bytes) { return Image(ByteArray(bytes)); }

// A baseline JFIF file of the picture (its alpha left out) at the given quality.
Bytes EncodeJpeg(const Image& image, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &data, &size);
  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<Color*>(image[int(cinfo.next_scanline)]));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(data, data + size);
  free(data);
  return out;
}

// A PNG written by libpng with the given layout; `rows` are the raw packed rows.
struct PngSpec {
  int width, height, depth, colorType;
  std::vector<Bytes> rows;
  std::vector<png_color> palette = {};
  std::vector<uint8_t> trnsAlpha = {};  // palette alpha
  bool grayTrns = false;
  png_uint_16 grayTrnsValue = 0;
  double gamma = 0;
};

void WriteToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

Bytes MakePng(const PngSpec& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, WriteToVector, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.trnsAlpha.empty()) png_set_tRNS(png, info, s.trnsAlpha.data(), int(s.trnsAlpha.size()), nullptr);
  if (s.grayTrns) {
    png_color_16 c{};
    c.gray = s.grayTrnsValue;
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  if (s.gamma > 0) png_set_gAMA(png, info, s.gamma);
  png_write_info(png, info);
  for (const Bytes& row : s.rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

TEST(ImageFormat, DetectedByTheFirstBytesInTableOrder) {
  const struct {
    Bytes head;
    const char16_t* path;
    ImageFormat expected;
  } cases[] = {
      {Text("DDS |"), u"", ImageFormat::DDS},
      {Head({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), u"", ImageFormat::PNG},
      {Head({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, "JFIF"), u"", ImageFormat::JPEG},
      {Head({0xFF, 0xD8, 0xFF, 0xE1, 0, 0x10}, "Exif"), u"", ImageFormat::JPEG},
      {Head({0xFF, 0xD8, 0xFF, 0xE1, 0, 0x10}, "JFIF"), u"", ImageFormat::Unknown},
      {Head({0xFF, 0xD8, 0xFF, 0xDB, 0, 0x10}, "JFIF"), u"", ImageFormat::Unknown},
      {Head({0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}), u"", ImageFormat::JPEG2000},
      {Text("BM6"), u"", ImageFormat::BMP},
      {Text("RIFF\x10\0\0\0WEBPVP8L"sv), u"", ImageFormat::WebP},
      {Text("RIFF\x10\0\0\0WAVEfmt "sv), u"", ImageFormat::Unknown},
      {Text("GIF89a"), u"", ImageFormat::GIF},
      {Head({'I', 'I', '*', 0}), u"", ImageFormat::TIFF},
      {Head({'M', 'M', 0, '*'}), u"", ImageFormat::TIFF},
      {Text("anything at all"), u"picture.TGA", ImageFormat::TGA},
      {Text("P3\n2 2\n255\n"), u"", ImageFormat::PPM},
      {Text("P6 binary"), u"x.ppm", ImageFormat::PPM},
      {Text("P6 binary"), u"", ImageFormat::Unknown},
      // Fewer than 16 bytes: unknown whatever they say.
      {Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, u"", ImageFormat::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectImageFormat(c.head, c.path), c.expected) << String(c.path).toUtf8();
}

TEST(ImageDecoding, PngLayoutsBecomeStraightRGBA) {
  const png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
  const struct {
    const char* name;
    PngSpec spec;
    std::vector<Color> expected;  // row-major
  } cases[] = {
      {"rgb 8", {2, 1, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 250, 251, 252}}}, {{1, 2, 3, 255}, {250, 251, 252, 255}}},
      {"rgba 8", {2, 1, 8, PNG_COLOR_TYPE_RGBA, {{1, 2, 3, 4, 5, 6, 7, 0}}}, {{1, 2, 3, 4}, {5, 6, 7, 0}}},
      {"rgb 16 reduced to 8",
       {1, 1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}}},
       {{0x12, 0xAB, 0xFF, 255}}},
      {"grey 1 bit expanded",
       {3, 1, 1, PNG_COLOR_TYPE_GRAY, {{0b10100000}}},
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
      {"grey 4 bit", {2, 1, 4, PNG_COLOR_TYPE_GRAY, {{0x5F}}}, {{0x55, 0x55, 0x55, 255}, {255, 255, 255, 255}}},
      {"grey alpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{90, 40}}}, {{90, 90, 90, 40}}},
      {"grey with transparent value",
       {2, 1, 8, PNG_COLOR_TYPE_GRAY, {{7, 8}}, {}, {}, true, 7},
       {{7, 7, 7, 0}, {8, 8, 8, 255}}},
      {"palette 2 bit with alpha",
       {3, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0b01000100}}, {palette[0], palette[1]}, {128}},
       {{200, 100, 50, 255}, {10, 20, 30, 128}, {200, 100, 50, 255}}},
      {"two rows", {1, 2, 8, PNG_COLOR_TYPE_RGB, {{1, 1, 1}, {2, 2, 2}}}, {{1, 1, 1, 255}, {2, 2, 2, 255}}},
  };
  for (const auto& c : cases) {
    const Image image = Decode(MakePng(c.spec));
    ASSERT_EQ(image.width(), c.spec.width) << c.name;
    ASSERT_EQ(image.height(), c.spec.height) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const Color got = image.data()[i];
      EXPECT_EQ(got, c.expected[i]) << c.name << " pixel " << i << ": " << int(got.r) << "," << int(got.g) << ","
                                    << int(got.b) << "," << int(got.a);
    }
  }
}

TEST(ImageDecoding, PngGammaChunkIsCorrectedForAScreenGammaOf2_2) {
  // File gamma 1.0 (linear samples) shown on a 2.2 screen: out = 255 * (in / 255) ^ (1 / 2.2).
  PngSpec spec{3, 1, 8, PNG_COLOR_TYPE_RGB, {{0, 0, 0, 64, 64, 64, 128, 128, 128}}};
  spec.gamma = 1.0;
  const Image image = Decode(MakePng(spec));
  ASSERT_EQ(image.width(), 3);
  for (int x = 0; x < 3; ++x) {
    const double in = spec.rows[0][std::size_t(x) * 3];
    const double expected = 255.0 * std::pow(in / 255.0, 1 / 2.2);
    EXPECT_NEAR(image.at(x, 0).g, expected, 1.0) << x;
    EXPECT_EQ(image.at(x, 0).a, 255);
  }
  // A file already at the screen's gamma is left alone.
  spec.gamma = 1 / 2.2;
  EXPECT_EQ(Decode(MakePng(spec)).at(2, 0).g, 128);
}

TEST(ImageDecoding, OtherFormatsThroughTheirLibraries) {
  // 4 x 2: a red, green, blue, white row and a row of greys with varying alpha.
  Image source(4, 2);
  const Color pixels[8] = {{255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255}, {255, 255, 255, 255},
                           {100, 100, 100, 255}, {100, 100, 100, 128}, {200, 50, 0, 64}, {0, 0, 0, 0}};
  std::copy(std::begin(pixels), std::end(pixels), source.data());

  // WebP, lossless: exact.
  uint8_t* webp = nullptr;
  const std::size_t webpSize = WebPEncodeLosslessRGBA(source.bytes().data(), 4, 2, 16, &webp);
  ASSERT_GT(webpSize, 0u);
  const Image fromWebp = Decode(Bytes(webp, webp + webpSize));
  WebPFree(webp);
  ASSERT_EQ(fromWebp.size(), Point(4, 2));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fromWebp.data()[i], pixels[i]) << "webp " << i;
  EXPECT_EQ(fromWebp.data()[7].a, 0);

  // TIFF with unassociated alpha: libtiff hands it back premultiplied; the decoder undoes that.
  char path[] = "/tmp/lanternfall-tiff-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  TIFF* tif = TIFFOpen(path, "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  for (uint32_t y = 0; y < 2; ++y) TIFFWriteScanline(tif, const_cast<Color*>(source[int(y)]), y, 0);
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  const Bytes tiffBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  const Image fromTiff = Decode(tiffBytes);
  ASSERT_EQ(fromTiff.size(), Point(4, 2));
  for (int i = 0; i < 7; ++i) {
    const Color got = fromTiff.data()[i], want = pixels[i];
    EXPECT_EQ(got.a, want.a) << "tiff " << i;
    EXPECT_NEAR(got.r, want.r, 2) << "tiff " << i;
    EXPECT_NEAR(got.g, want.g, 2) << "tiff " << i;
    EXPECT_NEAR(got.b, want.b, 2) << "tiff " << i;
  }

  // JPEG (JFIF): lossy, so flat 16 x 16 blocks of one colour each and a tolerance.
  Image flat(32, 16, Color(200, 40, 40));
  Rect(16, 0, 16, 16).overwrite(flat, Color(30, 60, 220));
  const Image fromJpeg = Decode(EncodeJpeg(flat, 95));
  ASSERT_EQ(fromJpeg.size(), Point(32, 16));
  for (const auto& [x, want] : {std::pair{4, Color(200, 40, 40)}, std::pair{28, Color(30, 60, 220)}}) {
    const Color got = fromJpeg.at(x, 8);
    EXPECT_NEAR(got.r, want.r, 6) << x;
    EXPECT_NEAR(got.g, want.g, 6) << x;
    EXPECT_NEAR(got.b, want.b, 6) << x;
    EXPECT_EQ(got.a, 255);
  }
}

TEST(ImageDecoding, NotAPictureOrBrokenDataGivesAnEmptyImage) {
  EXPECT_TRUE(Decode(Text("just some text, not a picture")).isEmpty());
  EXPECT_TRUE(Decode({}).isEmpty());
  EXPECT_TRUE(Image(ByteArray()).isEmpty());  // not open
  Bytes png = MakePng({2, 1, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6}}});
  png.resize(png.size() - 20);  // cut inside the data
  EXPECT_TRUE(Decode(png).isEmpty());
  EXPECT_TRUE(Image(std::shared_ptr<IReader>()).isEmpty());
}

namespace {

void Put16BE(Bytes& b, std::size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
void Put32BE(Bytes& b, std::size_t at, uint32_t v) {
  Put16BE(b, at, v >> 16);
  Put16BE(b, at + 2, v & 0xFFFF);
}
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Where `what` first appears; the test's own files always hold it.
std::size_t Find(const Bytes& b, std::string_view what) {
  const auto it =
      std::search(b.begin(), b.end(), what.begin(), what.end(), [](uint8_t x, char y) { return x == uint8_t(y); });
  EXPECT_NE(it, b.end());
  return std::size_t(it - b.begin());
}

// Files that declare a picture of w x h and hold (almost) no pixel data: only their headers are
// valid, so a decoder either refuses them by their size or fails on the missing data.
Bytes PngHeaderOnly(uint32_t w, uint32_t h) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, WriteToVector, nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_destroy_write_struct(&png, &info);
  // An empty IDAT chunk: the header is read up to the first one.
  const uint8_t idat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  const uint32_t crc = uint32_t(crc32(0, idat + 4, 4));
  out.insert(out.end(), std::begin(idat), std::end(idat));
  out.insert(out.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
  return out;
}

// An 8 x 8 baseline JPEG whose frame header is rewritten to the given size.
Bytes JpegDeclaring(uint32_t w, uint32_t h) {
  Bytes out = EncodeJpeg(Image(8, 8, Color(0, 0, 0)), 75);
  const std::size_t sof = Find(out, "\xFF\xC0"sv);  // FF C0, length, precision, height, width
  Put16BE(out, sof + 5, h);
  Put16BE(out, sof + 7, w);
  return out;
}

// A lossless WebP header (the VP8L signature, then width - 1 and height - 1 in 14 bits each).
Bytes WebPDeclaring(uint32_t w, uint32_t h) {
  const uint32_t bits = (w - 1) | ((h - 1) << 14);
  Bytes out = Text("RIFF\x1A\0\0\0WEBPVP8L\x0E\0\0\0"sv);
  out.resize(20);
  const uint8_t stream[14] = {0x2F, uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  out.insert(out.end(), std::begin(stream), std::end(stream));
  return out;
}

// The corpus's JPEG 2000 file with its size rewritten in the header box and the code stream
// (one tile of the whole picture).
Bytes Jpeg2000Declaring(uint32_t w, uint32_t h) {
  Bytes out = ReadFile(std::string(LANTERNFALL_SOURCE_DIR) + "/tests/fuzz/corpus/image/frame.jp2");
  const std::size_t ihdr = Find(out, "ihdr"), siz = Find(out, "\xFF\x51"sv);
  Put32BE(out, ihdr + 4, h);
  Put32BE(out, ihdr + 8, w);
  // FF 51, Lsiz, Rsiz, Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz
  for (const auto& [at, v] : {std::pair{6, w}, {10, h}, {22, w}, {26, h}}) Put32BE(out, siz + at, v);
  return out;
}

// A little-endian greyscale TIFF, one strip of one byte.
Bytes TiffDeclaring(uint32_t w, uint32_t h) {
  const uint16_t kShort = 3, kLong = 4;
  const struct {
    uint16_t tag, type;
    uint32_t value;
  } entries[] = {{256, kLong, w}, {257, kLong, h},  {258, kShort, 8}, {259, kShort, 1}, {262, kShort, 1},
                 {273, kLong, 0}, {277, kShort, 1}, {278, kLong, h},  {279, kLong, 1}};
  const uint32_t dataAt = 8 + 2 + std::size(entries) * 12 + 4;
  Bytes out = {'I', 'I', 42, 0, 8, 0, 0, 0, uint8_t(std::size(entries)), 0};
  for (const auto& e : entries) {
    const uint32_t v = e.tag == 273 ? dataAt : e.value;
    const uint8_t entry[12] = {uint8_t(e.tag),  uint8_t(e.tag >> 8), uint8_t(e.type), 0, 1, 0, 0, 0, uint8_t(v),
                               uint8_t(v >> 8), uint8_t(v >> 16),    uint8_t(v >> 24)};
    out.insert(out.end(), std::begin(entry), std::end(entry));
  }
  out.insert(out.end(), {0, 0, 0, 0, 0x80});
  return out;
}

}  // namespace

TEST(ImageDecoding, OversizedPicturesAreRefusedFromTheirHeaders) {
  using Maker = Bytes (*)(uint32_t, uint32_t);
  const std::pair<const char*, Maker> formats[] = {{"png", PngHeaderOnly},
                                                   {"jpeg", JpegDeclaring},
                                                   {"webp", WebPDeclaring},
                                                   {"jpeg 2000", Jpeg2000Declaring},
                                                   {"tiff", TiffDeclaring}};
  // At most 4096 x 4096 pixels in all and 16384 on a side. WebP's header cannot say more than
  // 16384 on a side.
  const struct {
    uint32_t w, h;
    bool refused;
    bool webp;
  } sizes[] = {{4096, 4096, false, true},
               {4097, 4096, true, true},
               {1, 16385, true, false},
               {16384, 1, false, true},
               {16384, 1025, true, true}};
  for (const auto& [format, make] : formats) {
    for (const auto& c : sizes) {
      if (std::string_view(format) == "webp" && !c.webp) continue;
      std::vector<String> messages;
      Log::SetObserver([&](LogLevel, const String& text) { messages.push_back(text); });
      const Image image = Decode(make(c.w, c.h));
      Log::SetObserver(nullptr);
      const String refusal =
          String::FromUtf8("Image のサイズ " + std::to_string(c.w) + "x" + std::to_string(c.h) + " が大きすぎます。");
      const bool logged = std::find(messages.begin(), messages.end(), refusal) != messages.end();
      EXPECT_EQ(logged, c.refused) << format << " " << c.w << " x " << c.h
                                   << (messages.empty() ? "" : " " + messages[0].toUtf8());
      if (c.refused) {
        EXPECT_TRUE(image.isEmpty()) << format << " " << c.w << " x " << c.h;
      }
    }
  }
  // The fuzzer's find: 42 bytes of lossy WebP declaring 16383 x 16383 (a gigabyte of pixels).
  const Bytes lossy = {0x52, 0x49, 0x46, 0x46, 0x74, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
                       0x38, 0x20, 0x68, 0x00, 0x00, 0x00, 0x30, 0x04, 0x00, 0x9d, 0x01, 0x2a, 0xff, 0xff,
                       0xff, 0xff, 0xff, 0xff, 0x44, 0x44, 0x53, 0x20, 0x05, 0x00, 0x07, 0x00, 0x28, 0xb7};
  std::vector<String> messages;
  Log::SetObserver([&](LogLevel, const String& text) { messages.push_back(text); });
  EXPECT_TRUE(Decode(lossy).isEmpty());
  Log::SetObserver(nullptr);
  EXPECT_EQ(messages, std::vector<String>{String(u"Image のサイズ 16383x16383 が大きすぎます。")});
}

TEST(ImageDecoding, PngEncoderRoundTrips) {
  Image image(3, 2);
  for (int i = 0; i < 6; ++i) image.data()[i] = Color(uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(i * 50));
  EXPECT_EQ(Decode(EncodePNG(image)), image);
}

TEST(ImageOperations, QuarterTurnClockwise) {
  Image image(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.at(x, y) = Color(uint8_t(x), uint8_t(y), 0);
  const Image turned = image.rotated90();
  ASSERT_EQ(turned.size(), Point(2, 3));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(turned.at(2 - 1 - y, x), image.at(x, y));
  // Top-left goes to the top-right corner.
  EXPECT_EQ(turned.at(1, 0), Color(0, 0, 0));
}

TEST(ImageOperations, OverwriteReplacesClippedAndTinted) {
  const Color bg(9, 9, 9, 9);
  Image dst(4, 4, bg);
  Image src(3, 3, Color(200, 100, 255, 255));
  src.at(0, 0) = Color(255, 255, 255, 0);  // a transparent pixel replaces too: no blending
  src.overwrite(dst, Point(2, -1), Color(128, 255, 0, 255));
  // Source (x, y) lands at (2 + x, y - 1): only x 0..1, y 1..2 fit.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 2 && y <= 1;
      const Color expected = inside ? Color(200 * 128 / 255, 100, 0, 255) : bg;
      EXPECT_EQ(dst.at(x, y), expected) << x << "," << y;
    }
  }
  Image self(2, 2, Color(1, 2, 3));
  const Image before = self;
  self.overwrite(self, Point(1, 1), Color(0, 0, 0, 0));
  EXPECT_EQ(self, before);

  Image canvas(3, 3, bg);
  Rect(-1, 1, 3, 10).overwrite(canvas, Color(1, 2, 3, 4));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.at(x, y), (x < 2 && y >= 1) ? Color(1, 2, 3, 4) : bg) << x << y;
}

TEST(ImageOperations, HalvingAveragesBlocksAndStopsAtOne) {
  Image image(4, 1, Color(0, 0, 0, 255));
  image.at(0, 0) = Color(255, 255, 255, 255);
  const Image half = image.halved();
  ASSERT_EQ(half.size(), Point(2, 1));
  EXPECT_EQ(half.at(0, 0), Color(128, 128, 128, 255));
  EXPECT_EQ(half.at(1, 0), Color(0, 0, 0, 255));
  // Fully transparent neighbours do not darken a colour.
  Image edge(2, 2, Color(0, 0, 0, 0));
  edge.at(0, 0) = Color(255, 0, 0, 255);
  EXPECT_EQ(edge.halved().at(0, 0), Color(255, 0, 0, 64));
}
