// CFont: the font records behind Font handles. Each record holds a face sized to its cell
// height and the glyph atlas of that face; the atlas texture is made on the first draw.
#include "engine/font/FontService.hpp"

#include <set>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/font/FontFace.hpp"
#include "engine/font/GlyphAtlas.hpp"
#include "engine/font/TextLayout.hpp"
#include "engine/graphics/HandleTable.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {
namespace {

// The built-in face every build carries (DejaVu Sans): the null font and the face of family
// names that no registered file declares.
constexpr uint32_t kBuiltInFontResource = 64600;
constexpr const char16_t* kBuiltInFontName = u"DejaVu Sans";
constexpr int32_t kNullFontSize = 24;
constexpr std::size_t kMaxNameLength = 31;

void Fail(const char16_t* text) { Log::Write(LogLevel::Fail, String(text)); }

// The GPU side of an atlas: an A8 dynamic texture written glyph by glyph.
class AtlasTexture final : public IAtlasTexture {
 public:
  bool isEmpty() const override { return texture_.isEmpty(); }
  bool create(int32_t width, int32_t height) override {
    texture_ = DynamicTexture(width, height, TextureFormat::A8_Unorm);
    return !texture_.isEmpty();
  }
  bool upload(const Rect& rect, const uint8_t* pixels, int32_t stride) override {
    auto* service = VarnelEngine::GetTexture();
    return service && service->mapFont(texture_.id(), rect, pixels, stride);
  }
  const Texture& texture() const { return texture_; }

 private:
  DynamicTexture texture_;
};

struct FontData {
  String name;
  int32_t size = 0;
  FontStyle style = FontStyle::Regular;
  std::unique_ptr<ISizedFace> face;
  std::unique_ptr<GlyphAtlas> atlas;
  GlyphBitmap scratch;  // the last glyph fetched for rendering into an image

  int32_t cellHeight() const { return face->cellHeight(); }
  // A glyph's metrics without caching it: from the atlas when it is there, else from the face.
  Glyph measure(char16_t unit) {
    if (const Glyph* g = atlas->find(unit)) return *g;
    GlyphMetrics m;
    if (!face->metrics(unit, m)) return {};
    return fromMetrics(m);
  }
  Glyph fromMetrics(const GlyphMetrics& m) const {
    Glyph g;
    g.advance = m.advance;
    g.xOffset = m.originX;
    g.yOffset = face->ascent() - m.originY;
    g.hasBitmap = m.hasBox();
    g.w = m.boxWidth;
    g.h = m.boxHeight;
    return g;
  }
  // Tab stops are eight spaces apart.
  int32_t tabWidth() { return 8 * measure(u' ').advance; }
};

class CFont final : public IVarnelFont {
 public:
  ~CFont() override {
    // The records read from the registered files; they go first, then the files themselves.
    table_.clear();
    if (registry_) registry_->clear();
  }

  bool init() override {
    registry_ = CreateFontRegistry();
    const EmbeddedResource* builtIn = FindEmbeddedResource(kBuiltInFontResource);
    if (builtIn && registry_->addMemory(std::vector<uint8_t>(builtIn->data, builtIn->data + builtIn->size))) {
      registry_->setFallback(kBuiltInFontName);
    } else {
      Log::Write(LogLevel::Fail, String(u"フォント ") + kBuiltInFontName + u": インストールに失敗しました。");
    }
    auto null = makeFont(kBuiltInFontName, kNullFontSize, FontStyle::Regular);
    if (!null) {
      Fail(u"CFont: Null Font の作成に失敗しました。");
      return false;
    }
    table_.setNullData(std::move(null));
    return true;
  }

  bool registerFont(IReader& reader) override {
    if (!reader.isOpen()) {
      Fail(kReaderRegistrationFailed);
      return false;
    }
    std::vector<uint8_t> bytes(std::size_t(std::max<int64_t>(reader.size(), 0)));
    const int64_t got = bytes.empty() ? 0 : reader.readAt(bytes.data(), 0, int64_t(bytes.size()));
    bytes.resize(std::size_t(std::max<int64_t>(got, 0)));
    if (!registry_ || !registry_->addMemory(std::move(bytes))) {
      Fail(kReaderRegistrationFailed);
      return false;
    }
    return true;
  }

  bool registerFont(const String& path) override {
    if (registeredPaths_.contains(path)) {
      Log::Write(LogLevel::Warning, String(u"フォント \"") + path + u"\" はすでにシステムに登録されています。");
      return true;
    }
    if (IsResourcePath(path)) {
      const std::span<const uint8_t> bytes = ResourceBytes(path);
      if (bytes.data() == nullptr || !registry_ || !registry_->addMemory({bytes.begin(), bytes.end()})) {
        Fail(kReaderRegistrationFailed);
        return false;
      }
    } else if (!registry_ || !registry_->addFile(path)) {
      Log::Write(LogLevel::Fail,
                 String(u"システムに登録しようとしたフォント \"") + path + u"\" が見つかりませんでした。");
      return false;
    }
    registeredPaths_.insert(path);
    return true;
  }

  uint32_t create(const String& name, int32_t size, FontStyle style) override {
    if (name.isEmpty()) {
      Fail(u"CFont: 空のフォント名です。");
      return 0;
    }
    if (name.length() > kMaxNameLength) {
      Fail(u"フォントの名前が長すぎるため、Font の作成に失敗しました。");
    } else if (size < 1 || size > 128) {
      Fail(u"Font のサイズは 1 以上 128 以下にしてください。");
    } else if (auto data = makeFont(name, size, style)) {
      return table_.add(std::move(data));
    }
    Fail(u"CFont: Font の作成に失敗しました。");
    return 0;
  }

  void release(uint32_t id) override {
    if (id != 0 && table_.erase(id)) Profiler::AssetReleased();
  }

  int32_t size(uint32_t id) const override {
    const FontData* f = table_.findOrNull(id);
    return f ? f->size : 0;
  }

  FontMetrics metrics(uint32_t id) const override {
    const FontData* f = table_.findOrNull(id);
    return f ? FontMetrics{f->cellHeight(), f->face->ascent()} : FontMetrics{};
  }

  Rect overwrite(uint32_t id, Image& image, const String& text, Point pos, const Color& color,
                 double lineHeight) override {
    FontData* f = table_.findOrNull(id);
    if (!f) return {pos.x, pos.y, 0, 0};
    const int32_t spacing = LineSpacing(f->cellHeight(), lineHeight);
    // Every bitmap is fetched again: an image is written once, the atlas is for drawing.
    auto glyphOf = [&](char16_t unit) {
      if (!f->face->render(unit, f->scratch)) return Glyph{};
      return f->fromMetrics(f->scratch.metrics);
    };
    auto ink = [&](char16_t, const Glyph& g, double x, double y) {
      WriteCoverage(image, int32_t(x), int32_t(y), g.w, g.h, f->scratch.coverage, color);
    };
    const TextExtent e = WalkText(text, Vec2(pos), spacing, f->tabWidth(), glyphOf, ink);
    return {pos.x, pos.y, int32_t(e.width), e.lines * spacing};
  }

  Rect region(uint32_t id, const String& text, double lineHeight) override {
    FontData* f = table_.findOrNull(id);
    if (!f) return {};
    const int32_t spacing = LineSpacing(f->cellHeight(), lineHeight);
    auto glyphOf = [&](char16_t unit) { return f->measure(unit); };
    const TextExtent e = WalkText(text, Vec2(0, 0), spacing, f->tabWidth(), glyphOf, [](auto&&...) {});
    return {0, 0, int32_t(e.width), e.lines * spacing};
  }

  RectF draw(uint32_t id, const String& text, Vec2 pos, const Color& color, double lineHeight) override {
    FontData* f = table_.findOrNull(id);
    if (!f) return {pos.x, pos.y, 0, 0};
    const int32_t spacing = LineSpacing(f->cellHeight(), lineHeight);
    GlyphAtlas& atlas = *f->atlas;
    atlas.cache(text);
    const double invW = 1.0 / atlas.width();
    const double invH = 1.0 / atlas.height();
    vertices_.clear();
    indices_.clear();
    auto glyphOf = [&](char16_t unit) { return atlas.glyph(unit); };
    auto ink = [&](char16_t, const Glyph& g, double x, double y) {
      const uint32_t base = uint32_t(vertices_.size());
      const float l = float(x), t = float(y), r = float(x + g.w), b = float(y + g.h);
      const float ul = float(g.x * invW), vt = float(g.y * invH);
      const float ur = float((g.x + g.w) * invW), vb = float((g.y + g.h) * invH);
      vertices_.push_back({l, t, ul, vt, color});
      vertices_.push_back({r, t, ur, vt, color});
      vertices_.push_back({l, b, ul, vb, color});
      vertices_.push_back({r, b, ur, vb, color});
      for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) indices_.push_back(base + i);
    };
    const TextExtent e = WalkText(text, pos, spacing, f->tabWidth(), glyphOf, ink);
    auto* texture = static_cast<AtlasTexture*>(atlas.texture());
    if (!vertices_.empty() && !texture->isEmpty())
      if (auto* renderer = VarnelEngine::GetRenderer2D())
        renderer->addTexturedVertices(texture->texture(), vertices_, indices_);
    return {pos.x, pos.y, e.width, double(e.lines * spacing)};
  }

 private:
  std::shared_ptr<FontData> makeFont(const String& name, int32_t size, FontStyle style) {
    if (!registry_) return nullptr;
    // The large-raster style has no separate path here; it is drawn like the regular style.
    FaceRequest request;
    request.family = name;
    request.cellHeight = 2 * size;
    request.bold = IsBold(style);
    request.italic = IsItalic(style);
    request.antialiased = !IsBitmap(style);
    auto face = registry_->open(request);
    if (!face) return nullptr;
    auto data = std::make_shared<FontData>();
    data->name = name;
    data->size = size;
    data->style = style;
    data->face = std::move(face);
    data->atlas = std::make_unique<GlyphAtlas>(*data->face, size, std::make_unique<AtlasTexture>());
    return data;
  }

  // Every pixel of the box, clipped to the image, takes the colour with coverage as alpha.
  static void WriteCoverage(Image& image, int32_t left, int32_t top, int32_t w, int32_t h,
                            const std::vector<uint8_t>& coverage, const Color& color) {
    const int32_t x0 = std::max(left, 0), x1 = std::min(left + w, image.width());
    const int32_t y0 = std::max(top, 0), y1 = std::min(top + h, image.height());
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) {
        const uint8_t c = coverage[std::size_t(y - top) * w + (x - left)];
        const Color written(color.r, color.g, color.b, uint8_t(c * color.a / 255));
        // A box that starts inside the glyph before it (a left overhang at small sizes) must not
        // wipe that glyph's ink: where the pixel already holds this colour more strongly, it stays.
        Color& pixel = image.at(x, y);
        const bool sameInk = pixel.r == written.r && pixel.g == written.g && pixel.b == written.b;
        if (!sameInk || pixel.a <= written.a) pixel = written;
      }
  }

  std::unique_ptr<IFontRegistry> registry_;
  HandleTable<FontData> table_{u"Font"};
  std::set<String> registeredPaths_;
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace

std::unique_ptr<IVarnelFont> CreateFontService() { return std::make_unique<CFont>(); }

}  // namespace varnel
