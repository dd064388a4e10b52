// The texture values (Texture, DynamicTexture, TextureRegion) and the texture service.
#include "engine/graphics/Texture.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/TextureManager.hpp"
#include "engine/io/BinaryReader.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

// ---- the shared handle ------------------------------------------------------------------------

// A texture's size and format never change while its id lives, so the handle keeps them: every
// draw asks for both, and this spares two table look-ups per quad.
struct Texture::Handle {
  // Id 0 stands for the null texture; the 16 x 16 RGBA defaults here match it and remain when no
  // service exists to ask.
  uint32_t id = 0;
  Point size{16, 16};
  TextureFormat format = TextureFormat::R8G8B8A8_Unorm;
  // The size and format are read once, so the id must already be in the service's table when the
  // handle is built.
  explicit Handle(uint32_t id_) : id(id_) {
    if (auto* service = VarnelEngine::GetTexture()) {
      size = service->size(id);
      format = service->format(id);
    }
  }
  // Runs when the last Texture sharing the handle goes. Id 0 is skipped because the service owns
  // the null texture.
  ~Handle() {
    // After the engine has shut down there is nothing left to release.
    if (id != 0)
      if (auto* service = VarnelEngine::GetTexture()) service->release(id);
  }
};

namespace {
IVarnelTexture* Service() { return VarnelEngine::GetTexture(); }
}  // namespace

Texture::Texture() : handle_(std::make_shared<Handle>(0)) {}
// Takes over the id: its handle releases it. Building a second handle for the same id would
// release it twice, so sharing is done by copying the Texture.
Texture::Texture(uint32_t id) : handle_(std::make_shared<Handle>(id)) {}
Texture::~Texture() = default;

Texture::Texture(IReader& reader, TextureDesc desc) : Texture(Image(reader), desc) {}
Texture::Texture(const std::shared_ptr<IReader>& reader, TextureDesc desc) : Texture(Image(reader), desc) {}
Texture::Texture(const String& path, TextureDesc desc) : Texture(BinaryReader(path), desc) {}

// Delegating to the default constructor first leaves a valid null handle in place, so with no
// service, or when create returns 0, the value still draws as the null texture.
Texture::Texture(const Image& image, TextureDesc desc) : Texture() {
  Profiler::AssetCreated();
  if (auto* service = Service()) reset(service->create(image, desc));
}

// Replaces the handle of this value only. Copies made earlier keep the old handle, and its id is
// released when the last of them goes.
void Texture::reset(uint32_t id) { handle_ = std::make_shared<Handle>(id); }

// The handle pointer is null only in a moved-from Texture, which then reads as the null texture
// here and in size() and format().
uint32_t Texture::id() const { return handle_ ? handle_->id : 0; }

Point Texture::size() const { return handle_ ? handle_->size : Point{16, 16}; }

TextureFormat Texture::format() const { return handle_ ? handle_->format : TextureFormat::R8G8B8A8_Unorm; }

TextureRegion Texture::operator()(double x, double y, double w, double h) const { return texture(x, y, w, h); }

// Pixels become fractions of the texture's size: on a 64 x 32 texture, (16, 8, 32, 16) gives u
// 0.25 to 0.75 and v 0.25 to 0.75. Nothing is clamped, so a rectangle past the edge yields
// coordinates outside 0 to 1.
TextureRegion Texture::texture(double x, double y, double w, double h) const {
  const Point s = size();
  const double W = s.x, H = s.y;
  return TextureRegion(*this, float(x / W), float(y / H), float((x + w) / W), float((y + h) / H), w, h);
}

TextureRegion Texture::scale(double s) const { return scale(s, s); }

// The coordinates stay 0 to 1 and only the drawn size changes: a 64 x 32 texture at (0.5, 2) is
// drawn 32 x 64.
TextureRegion Texture::scale(double sx, double sy) const {
  const Point s = size();
  return TextureRegion(*this, 0, 0, 1, 1, s.x * sx, s.y * sy);
}

RectF Texture::draw(const Color& color) const { return draw(0, 0, color); }

RectF Texture::draw(double x, double y, const Color& color) const {
  const Point s = size();
  return TextureRegion(*this, 0, 0, 1, 1, s.x, s.y).draw(x, y, color);
}

RectF Texture::drawAt(double x, double y, const Color& color) const {
  const Point s = size();
  return TextureRegion(*this, 0, 0, 1, 1, s.x, s.y).drawAt(x, y, color);
}

// ---- DynamicTexture -----------------------------------------------------------------------------

DynamicTexture::DynamicTexture(const Image& image, TextureFormat format) {
  Profiler::AssetCreated();
  if (auto* service = Service()) {
    const std::size_t size = image.bytes().size();
    reset(service->createDynamic(image.width(), image.height(), image.isEmpty() ? nullptr : image.data(), size,
                                 image.width() * 4, format));
  }
}

DynamicTexture::DynamicTexture(int32_t width, int32_t height, TextureFormat format) {
  Profiler::AssetCreated();
  // Null data must come with size 0, or createDynamic refuses it. The texture then starts
  // zero-filled.
  if (auto* service = Service()) reset(service->createDynamic(width, height, nullptr, 0, 0, format));
}

bool DynamicTexture::fill(const Image& image) {
  auto* service = Service();
  if (!service) return false;
  // An empty texture first gets storage of the image's size and then goes on to the copy below, so
  // the same call uploads the pixels too. Only this value gets the new id; earlier copies stay
  // empty.
  if (isEmpty()) {
    Profiler::AssetCreated();
    reset(service->createDynamic(image.width(), image.height(), nullptr, 0, 0, TextureFormat::R8G8B8A8_Unorm));
    if (isEmpty()) return false;
  }
  return service->fill(id(), image.isEmpty() ? nullptr : image.data(), image.bytes().size(), image.width() * 4,
                       TextureFormat::R8G8B8A8_Unorm, true);
}

// ---- TextureRegion ------------------------------------------------------------------------------

TextureRegion TextureRegion::scale(double sx, double sy) const {
  return TextureRegion(texture, uvLeft, uvTop, uvRight, uvBottom, w * sx, h * sy);
}

// The far edges are summed in double before narrowing, so a region ending at x + w and a neighbour
// starting there get the same float edge. The rectangle is returned even when there is no
// renderer.
RectF TextureRegion::draw(double x, double y, const Color& color) const {
  if (auto* r = VarnelEngine::GetRenderer2D())
    r->addTexturedQuad(texture, {float(x), float(y), float(x + w), float(y + h)}, {uvLeft, uvTop, uvRight, uvBottom},
                       color);
  return {x, y, w, h};
}

RectF TextureRegion::drawAt(double x, double y, const Color& color) const {
  // Half the size to each side: 64 x 32 at (100, 50) covers 68 to 132 across and 34 to 66 down.
  const double left = x - w / 2, top = y - h / 2;
  if (auto* r = VarnelEngine::GetRenderer2D())
    r->addTexturedQuad(texture, {float(left), float(top), float(x + w / 2), float(y + h / 2)},
                       {uvLeft, uvTop, uvRight, uvBottom}, color);
  return {left, top, w, h};
}

// ---- the texture service ------------------------------------------------------------------------

CTextureD3D11::CTextureD3D11() = default;
CTextureD3D11::~CTextureD3D11() { shutdown(); }

void CTextureD3D11::shutdown() {
  // GPU objects must go while the device still exists. The records follow, and the device last, so
  // no record outlives it; fill and mapFont rely on that when they use device_ after finding a
  // record. A second call finds no device and skips this loop.
  if (device_) table_.forEach([&](uint32_t, TextureData11& d) { device_->destroyTexture(d.native); });
  table_.clear();
  device_.reset();
}

bool CTextureD3D11::init() {
  // A device that is already set is kept.
  if (!device_) device_ = CreateGLTextureDevice();
  const Image yellow(16, 16, Color(255, 255, 0, 255));
  // The level only points at the image's pixels, so the image has to live until createTexture
  // returns.
  const TextureLevel level{16, 16, yellow.data(), 16 * 4};
  const uint64_t native = device_->createTexture(TextureFormat::R8G8B8A8_Unorm, {&level, 1});
  if (!native) {
    Log::Write(LogLevel::Error, String(u"CTextureD3D11: Null Texture(Yellow) の作成に失敗しました。"));
    return false;
  }
  auto data = std::make_shared<TextureData11>();
  data->width = data->height = 16;
  data->native = native;
  // This record is what findOrNull falls back to, so size, native and the bind calls work for id 0
  // and for unknown ids.
  table_.setNullData(std::move(data));
  return true;
}

uint32_t CTextureD3D11::create(const Image& image, TextureDesc desc) {
  if (image.isEmpty()) {
    Log::Write(LogLevel::Fail, String(u"CTextureD3D11: 空の Image から Texture を作成することはできません。"));
    return 0;
  }
  std::vector<Image> levels;
  levels.push_back(image);
  // The chain ends as soon as either side reaches 1, not at 1 x 1: 64 x 16 gives 32 x 8, 16 x 4, 8
  // x 2 and 4 x 1, five levels with the original.
  if (desc == TextureDesc::Mipped || desc == TextureDesc::MippedSRGB) {
    // One level per halving while both sides still exceed 1.
    while (levels.back().width() > 1 && levels.back().height() > 1) levels.push_back(levels.back().halved());
  }
  return createFromLevels(levels, desc);
}

// Expects the largest image first: the first one gives the texture its width and height, and it
// alone is checked for being empty. Returns 0 on failure.
uint32_t CTextureD3D11::createFromLevels(const std::vector<Image>& images, TextureDesc desc) {
  if (!device_ || images.empty() || images.front().isEmpty()) return 0;
  const bool srgb = desc == TextureDesc::UnmippedSRGB || desc == TextureDesc::MippedSRGB;
  const TextureFormat format = srgb ? TextureFormat::R8G8B8A8_Unorm_SRGB : TextureFormat::R8G8B8A8_Unorm;
  std::vector<TextureLevel> levels;
  // The levels borrow the images' pixels, four bytes each, so the images must stay unchanged until
  // the device has taken them.
  for (const Image& im : images) levels.push_back({im.width(), im.height(), im.data(), im.width() * 4});
  const uint64_t native = device_->createTexture(format, levels);
  if (!native) {
    Log::Write(LogLevel::Fail,
               std::string_view(levels.size() > 1 ? "failed: mipped CreateTexture2D" : "failed: CreateTexture2D"));
    Log::Write(LogLevel::Fail, String(u"CTextureD3D11: Texture の作成に失敗しました。"));
    return 0;
  }
  auto data = std::make_shared<TextureData11>();
  data->width = images.front().width();
  data->height = images.front().height();
  data->levels = int32_t(levels.size());
  data->format = format;
  data->native = native;
  const uint32_t id = table_.add(data);
  // An id of 0 means the table did not take the record. No handle would then ever release the GPU
  // object, so it is destroyed here.
  if (id == 0) device_->destroyTexture(native);
  return id;
}

uint32_t CTextureD3D11::createDynamic(int32_t width, int32_t height, const void* data, std::size_t size, int32_t stride,
                                      TextureFormat format) {
  if (!device_) return 0;
  if (width <= 0 || height <= 0 || (!data && size != 0)) {
    Log::Write(LogLevel::Fail, String(u"CTextureD3D11: 空の src から Texture を作成することはできません。"));
    return 0;
  }
  // Bytes per row without padding: a width of 100 gives 100 for A8 and 400 for the four-byte
  // formats.
  const int32_t pitch = width * BytesPerPixel(format);
  auto record = std::make_shared<TextureData11>();
  record->width = width;
  record->height = height;
  record->format = format;
  record->dynamic = true;
  // The CPU copy of the pixels, kept as long as the record. fill and mapFont write here first and
  // upload from it. Zeroing gives a defined value to whatever the initial data does not cover.
  record->staging.assign(std::size_t(pitch) * height, 0);
  if (data) {
    // Initial rows of `stride` bytes, as many as the data holds.
    const auto* src = static_cast<const uint8_t*>(data);
    const int32_t copy = std::min(pitch, stride);
    // A row is copied only if its used bytes lie within the data; the last one may lack its
    // padding. With pitch 16, stride 20 and size 56, rows start at 0, 20 and 40, and the third
    // ends exactly at 56.
    for (int32_t y = 0; y < height && std::size_t(y) * stride + copy <= size; ++y)
      std::memcpy(record->staging.data() + std::size_t(y) * pitch, src + std::size_t(y) * stride, copy);
  }
  const TextureLevel level{width, height, record->staging.data(), pitch};
  record->native = device_->createTexture(format, {&level, 1});
  if (!record->native) {
    Log::Write(LogLevel::Fail, std::string_view("failed: CreateTexture2D"));
    Log::Write(LogLevel::Fail, String(u"CTextureD3D11: Texture の作成に失敗しました。"));
    return 0;
  }
  const uint32_t id = table_.add(record);
  if (id == 0) device_->destroyTexture(record->native);
  return id;
}

// Id 0 returns early, so the null texture is never destroyed this way. The GPU object goes at
// once, which is why the 2D renderer must hold a Texture for each draw still waiting in its list.
// It is destroyed before the erase, since the record holds its native name.
void CTextureD3D11::release(uint32_t id) {
  if (id == 0) return;
  Profiler::AssetReleased();
  if (auto* d = table_.find(id); d && device_) device_->destroyTexture(d->native);
  table_.erase(id);
}

Point CTextureD3D11::size(uint32_t id) const {
  const TextureData11* d = table_.findOrNull(id);
  // The literal answer serves when there is not even a null record, as before init.
  return d ? Point{d->width, d->height} : Point{16, 16};
}

TextureFormat CTextureD3D11::format(uint32_t id) const {
  const TextureData11* d = table_.findOrNull(id);
  return d ? d->format : TextureFormat::R8G8B8A8_Unorm;
}

void CTextureD3D11::clearRT(uint32_t id, const ColorF& color) {
  // Looks up with find, not findOrNull, so an unknown id clears nothing instead of painting over
  // the shared null texture.
  if (const TextureData11* d = table_.find(id); d && device_) device_->clearTexture(d->native, color);
}

uint64_t CTextureD3D11::native(uint32_t id) const {
  const TextureData11* d = table_.findOrNull(id);
  return d ? d->native : 0;
}

// Id 0 does not unbind the slot: native turns it into the yellow texture.
void CTextureD3D11::setPS(uint32_t slot, uint32_t id) {
  if (device_) device_->bindTexture(ShaderStage::Pixel, slot, native(id));
}

void CTextureD3D11::setVS(uint32_t slot, uint32_t id) {
  if (device_) device_->bindTexture(ShaderStage::Vertex, slot, native(id));
}

bool CTextureD3D11::fill(uint32_t id, const void* data, std::size_t size, int32_t stride, TextureFormat format,
                         bool /*wait: the copy below never waits for the GPU's use of the texture*/) {
  TextureData11* d = table_.find(id);
  if (!d || !d->dynamic || !data || format != d->format || stride <= 0) return false;
  // Every row needs its full stride here, the last included, and there must be one for each row of
  // the texture.
  if (size < std::size_t(stride) * d->height) return false;
  const int32_t pitch = d->width * BytesPerPixel(d->format);
  // Rows may be narrower than the texture but not wider. For a 100 x 50 RGBA texture the pitch is
  // 400: an 80 x 50 image (stride 320, 16000 bytes) passes, while an 80 x 40 one (12800 bytes) has
  // already failed the size check.
  if (pitch < stride) return false;
  const auto* src = static_cast<const uint8_t*>(data);
  if (pitch == stride) {
    std::memcpy(d->staging.data(), src, std::size_t(stride) * d->height);
  } else {
    // Narrow rows land at the left edge; the columns to their right keep their earlier staging
    // content.
    for (int32_t y = 0; y < d->height; ++y)
      std::memcpy(d->staging.data() + std::size_t(y) * pitch, src + std::size_t(y) * stride, stride);
  }
  // The whole staging copy is uploaded, including the columns this call left alone.
  return device_->writeTexture(d->native, d->format, Rect(0, 0, d->width, d->height), d->staging.data(), pitch);
}

bool CTextureD3D11::mapFont(uint32_t id, const Rect& rect, const uint8_t* data, int32_t stride) {
  TextureData11* d = table_.find(id);
  if (!d) return false;
  if (!d->dynamic) {
    Log::Write(LogLevel::Fail, String(u"failed: CTextureD3D11::mapFont() Texture usage が Dyanmic ではありません。"));
    return false;
  }
  if (d->format != TextureFormat::A8_Unorm) {
    Log::Write(LogLevel::Fail, String(u"failed: CTextureD3D11::mapFont() TextureFormat が A8_Unorm ではありません。"));
    return false;
  }
  // The rectangle must lie wholly inside the texture; touching the right or bottom edge is
  // allowed.
  if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > d->width ||
      rect.y + rect.h > d->height || !data)
    return false;
  // A8 has one byte per pixel, so the width is also the row pitch. In a 256-wide atlas, a
  // rectangle at (10, 3) starts at byte 3 * 256 + 10 = 778, and its next row at 1034. The upload
  // starts at that same byte and steps by the atlas pitch.
  const int32_t pitch = d->width;
  for (int32_t y = 0; y < rect.h; ++y)
    std::memcpy(d->staging.data() + std::size_t(rect.y + y) * pitch + rect.x, data + std::size_t(y) * stride, rect.w);
  // Only the glyph's rectangle goes to the GPU.
  return device_->writeTexture(d->native, d->format, rect, d->staging.data() + std::size_t(rect.y) * pitch + rect.x,
                               pitch);
}

// An unknown id reads back the null texture; with no record or no device the result is an empty
// image.
Image CTextureD3D11::read(uint32_t id) const {
  const TextureData11* d = table_.findOrNull(id);
  return d && device_ ? device_->readTexture(d->native) : Image();
}

// The caller must still run init, which sets up the device and the null texture; without a device,
// both create calls return 0.
std::unique_ptr<IVarnelTexture> CreateTextureService() { return std::make_unique<CTextureD3D11>(); }

}  // namespace varnel
