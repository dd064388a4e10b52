// The Font handle, DrawableString and FontManager: thin values over the font service.
#include "engine/font/Font.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/font/FontService.hpp"

namespace varnel {
namespace {
// Looked up on every call instead of being kept, as it can be null; each caller tests for that and
// falls back to a default result.
IVarnelFont* Service() { return VarnelEngine::GetFont(); }
}  // namespace

// Owns one id in the service's table. Copies of a Font share the handle, so the release runs once,
// when the last copy goes; id 0 has nothing to release.
struct Font::Handle {
  uint32_t id = 0;
  explicit Handle(uint32_t id_) : id(id_) {}
  ~Handle() {
    // After the engine has shut down there is nothing left to release.
    if (id != 0)
      if (auto* service = Service()) service->release(id);
  }
};

Font::Font() : handle_(std::make_shared<Handle>(0)) {}

Font::Font(int32_t size, const String& name, FontStyle style) {
  // A failed creation is counted too: the churn check is about the calls.
  Profiler::AssetCreated();
  auto* service = Service();
  // Without a service the handle holds 0, as after a failed create(), so such a font compares
  // equal to the null font.
  handle_ = std::make_shared<Handle>(service ? service->create(name, size, style) : 0);
}

// A moved-from Font has no handle and reads as the null font.
uint32_t Font::id() const { return handle_ ? handle_->id : 0; }

int32_t Font::size() const {
  auto* service = Service();
  return service ? service->size(id()) : 0;
}

int32_t Font::height() const {
  auto* service = Service();
  return service ? service->metrics(id()).height : 0;
}

int32_t Font::ascent() const {
  auto* service = Service();
  return service ? service->metrics(id()).ascent : 0;
}

DrawableString Font::operator()(const String& text) const { return DrawableString(*this, text); }

// ---- DrawableString -----------------------------------------------------------------------------

RectF DrawableString::draw(double x, double y, const Color& color, double lineHeight) const {
  return draw(Vec2(x, y), color, lineHeight);
}

RectF DrawableString::draw(Vec2 pos, const Color& color, double lineHeight) const {
  auto* service = Service();
  return service ? service->draw(font_.id(), text_, pos, color, lineHeight) : RectF(pos.x, pos.y, 0, 0);
}

RectF DrawableString::drawCenter(double x, double y, const Color& color, double lineHeight) const {
  return drawCenter(Vec2(x, y), color, lineHeight);
}

RectF DrawableString::drawCenter(Vec2 pos, const Color& color, double lineHeight) const {
  // Only the width and height are used, so the text is measured at the origin, with the lineHeight
  // it is drawn with. The halves are whole numbers: a width of 25 centred on x 100 starts at 88.
  const Rect r = region({0, 0}, lineHeight);
  return draw(Vec2(pos.x - r.w / 2, pos.y - r.h / 2), color, lineHeight);
}

Rect DrawableString::region(Point pos, double lineHeight) const {
  auto* service = Service();
  // The service measures at (0, 0), so the position is filled in afterwards.
  Rect r = service ? service->region(font_.id(), text_, lineHeight) : Rect();
  r.x = pos.x;
  r.y = pos.y;
  return r;
}

RectF DrawableString::regionCenter(Vec2 pos, double lineHeight) const {
  const Rect r = region({0, 0}, lineHeight);
  // Halved as doubles, unlike in drawCenter: a width of 25 centred on x 100 gives 87.5.
  return {pos.x - r.w / 2.0, pos.y - r.h / 2.0, double(r.w), double(r.h)};
}

Rect DrawableString::overwrite(Image& image, Point pos, const Color& color, double lineHeight) const {
  auto* service = Service();
  return service ? service->overwrite(font_.id(), image, text_, pos, color, lineHeight) : Rect(pos.x, pos.y, 0, 0);
}

// ---- FontManager --------------------------------------------------------------------------------

namespace FontManager {

bool Register(IReader& reader) {
  auto* service = Service();
  return service && service->registerFont(reader);
}

bool Register(const ReaderPtr& reader) {
  if (reader) return Register(*reader);
  // The service logs failures of the readers it is given; a null one never gets that far, so it is
  // reported here.
  Log::Write(LogLevel::Fail, String(kReaderRegistrationFailed));
  return false;
}

bool Register(const String& path) {
  auto* service = Service();
  // A path registered before gives true again, with a warning from the service.
  return service && service->registerFont(path);
}

}  // namespace FontManager
}  // namespace varnel
