#include "game/support/MyMovie.hpp"

#include "engine/graphics/Image.hpp"
#include "engine/graphics/RenderState.hpp"
#include "engine/io/FileSystem.hpp"

namespace lanternfall {

namespace {

varnel::Texture TransparentPixel() { return varnel::Texture(varnel::Image(1, 1, varnel::Color(255, 255, 255, 0))); }

}  // namespace

MyMovie::MyMovie(const varnel::FileArchive& archive_, const String& folder_, const String& prefix_,
                 const String& extension_, Vec2 position_)
    : archive(archive_), folder(folder_), position(position_), prefix(prefix_), extension(extension_) {
  script.load(archive, folder + u"delay.txt");
  overlay = TransparentPixel();
}

MyMovie::~MyMovie() = default;

bool MyMovie::folderMissing() const { return !varnel::FileSystem::Exists(folder); }

bool MyMovie::isFinished() const { return script.cursor >= script.count && frameCounter >= frameDelay; }

void MyMovie::pause() { paused = true; }

void MyMovie::resume() { paused = false; }

bool MyMovie::advance() {
  // A stop entry pauses in the call after its time ran out.
  if (stopPending && frameCounter >= frameDelay - 1) {
    paused = true;
    stopPending = false;
  }
  if (!paused && frameCounter < frameDelay) ++frameCounter;
  if (frameCounter < frameDelay || script.cursor >= script.count) return false;

  const String entry = script.next(1);
  frameCounter = 0;
  auto delayOf = [this](const String& text) {
    const int32_t delay = varnel::ParseInt(text);
    return delay < 1 ? defaultDelay : delay;
  };
  const long long space = entry.indexOf(u" ");
  if (space == 0) {
    // "   100": hold the picture for that long.
    frameDelay = delayOf(entry);
    return false;
  }
  if (space < 0) {
    // "blank": hold the picture for the default time.
    frameDelay = defaultDelay;
    return false;
  }
  frameName = entry.substr(0, static_cast<std::size_t>(space));
  const String delayText = entry.substr(static_cast<std::size_t>(space) + 1);
  frameDelay = varnel::ParseInt(delayText);
  if (frameDelay < 1) {
    frameDelay = defaultDelay;
    if (delayText.startsWith(u"stop")) {
      stopPending = true;
      // A following indented number is how long the frame shows before the pause.
      const String held = script.peek();
      if (held.startsWith(u" ")) {
        script.next(1);
        frameDelay = delayOf(held);
      }
    }
  }
  return true;
}

void MyMovie::loadFrame() {
  const varnel::Image image(archive.load(folder + prefix + frameName + u"." + extension));
  // A frame that cannot be read leaves the previous one on screen.
  frameTexture.fill(image);
}

void MyMovie::draw() const {
  const varnel::SamplerState previous = varnel::Graphics2D::GetSamplerState();
  if (pointSampling) varnel::Graphics2D::SetSamplerState(varnel::SamplerState::Point);
  // Until a frame could be read there is nothing to show (an empty texture would draw the
  // engine's placeholder).
  if (!frameTexture.isEmpty()) frameTexture.scale(drawScale).drawAt(position, varnel::Color(255, 255, 255));
  overlay.scale(drawScale).drawAt(position, varnel::Color(255, 255, 255));
  varnel::Graphics2D::SetSamplerState(previous);
}

void MyMovie::updateAndDraw() {
  if (advance()) loadFrame();
  draw();
}

}  // namespace lanternfall
