/*
 * Owns the OpenGL context and an offscreen scene target, and carries each frame from there to the
 * window, to screenshots and to the recorder. beginFrame() clears the target, renderFrame()
 * executes the recorded 2D list into it and hands the result to the presenter, and present() swaps
 * the window, then serves keys, recording and captures in that order. Captures read the scene
 * target and not the window, so they have the scene's size and are unaffected by the swap. init()
 * must succeed before the frame calls are used.
 */
#include "engine/graphics/gl/CD3D11.hpp"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/TextureManager.hpp"
#include "engine/graphics/gl/GLPresenter.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Os.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {

// A null context_ means init() never got a context, so there is nothing to free. Otherwise the GL
// objects go first, because deleting them needs the context.
CD3D11::~CD3D11() {
  if (context_) {
    recorder_.stop(RecordingStop::Shutdown);
    releaseSceneTarget();
    GLContext::Destroy(context_);
    context_ = nullptr;
  }
}

// Each step relies on the one before: GL calls need the context, and the renderer keeps textures
// of its own, so the texture service is ready before it. When a later step fails, the context
// stays in context_ for the destructor.
bool CD3D11::init() {
  auto* window = VarnelEngine::GetWindow();
  if (!window) return false;
  std::string error;
  context_ = GLContext::Create(error);
  if (!context_) {
    Log::Format(LogLevel::Error, "OpenGL 3.3 コンテキストの作成に失敗しました。({})", error);
    return false;
  }
  Log::Format(LogLevel::Info, "OpenGL: {} / {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  const bool vsync = GLContext::SetSwapInterval(1);
  const double reported = GLContext::DisplayRefreshRate();
  // A display that reports no rate counts as 60 Hz, so the pacer is given a positive rate.
  const double hz = reported > 0.0 ? reported : 60.0;
  pacer_.setRefreshRate(hz);
  pacer_.setEnabled(!FastMode() && !GLContext::SwapPaces());
  Log::Format(LogLevel::Info, "垂直同期: {} / リフレッシュレート {} Hz", vsync ? "on" : "off", hz);
  const auto state = window->getState();
  if (!createSceneTarget(state.clientSize.x, state.clientSize.y)) return false;

  // The texture service, then the 2D renderer (which serves the shaders and input layout).
  if (auto* textures = dynamic_cast<CTextureD3D11*>(VarnelEngine::GetTexture())) {
    // A device set beforehand is kept; the GL one is only the default.
    if (!textures->device()) textures->setDevice(CreateGLTextureDevice());
    if (!textures->init()) return false;
  } else {
    return false;
  }
  auto* renderer = VarnelEngine::GetRenderer2D();
  if (!renderer || !renderer->init()) {
    Log::Write(LogLevel::Error, String(u"2D Renderer の初期化に失敗しました。"));
    return false;
  }
  renderer->setTargetSize(width_, height_);
  return true;
}

bool CD3D11::createSceneTarget(int width, int height) {
  // A side of 0 would leave the framebuffer incomplete, so 0 x 600 becomes 1 x 600.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  glGenTextures(1, &sceneTexture_);
  glBindTexture(GL_TEXTURE_2D, sceneTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Log::Write(LogLevel::Fail, std::string_view("CD3D11: the scene render target could not be made"));
  return complete;
}

void CD3D11::releaseSceneTarget() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneTexture_) glDeleteTextures(1, &sceneTexture_);
  // Zeroed names make a second call do nothing.
  sceneFbo_ = sceneTexture_ = 0;
}

void CD3D11::makeCurrent() {
  if (context_) GLContext::MakeCurrent(context_);
}

// A context can be current on only one thread at a time, so its holder lets go here before another
// thread calls makeCurrent().
void CD3D11::releaseCurrent() { GLContext::MakeCurrent(nullptr); }

void CD3D11::beginFrame() {
  const ColorF c(getBackground());
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width_, height_);
  // glClear obeys the scissor test, so a rectangle left by the last command list would limit the
  // clear to its area.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(float(c.r), float(c.g), float(c.b), float(c.a));
  glClear(GL_COLOR_BUFFER_BIT);
}

// flush() draws into whatever target is bound, so the scene target and its viewport are set again
// first.
bool CD3D11::renderFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width_, height_);
  if (auto* renderer = VarnelEngine::GetRenderer2D()) {
    renderer->setTargetSize(width_, height_);
    renderer->flush();
  }
  // Scene frame -> presenter -> window.
  GLPresenter::Present(sceneFbo_, {width_, height_}, 0, windowDrawable(), getBackground(), windowBase());
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  // Only running out of memory fails the frame; reading the error also clears it.
  return glGetError() != GL_OUT_OF_MEMORY;
}

// The flip swaps rows in pairs up to the middle: with height 5, rows 0 and 1 trade with 4 and 3,
// and row 2 stays.
Image CD3D11::readSceneTarget() {
  Image out(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL's rows run bottom first; the engine's pictures top first.
  for (int y = 0; y < height_ / 2; ++y) std::swap_ranges(out[y], out[y] + width_, out[height_ - 1 - y]);
  return out;
}

Point CD3D11::windowDrawable() const {
  auto* window = VarnelEngine::GetWindow();
  const Point drawable = window ? window->getSizes().drawableSize : Point{};
  // Both sides must be positive; a drawable of 800 x 0 is replaced whole by the scene's size.
  return drawable.x > 0 && drawable.y > 0 ? drawable : Point{width_, height_};
}

Point CD3D11::windowBase() const {
  auto* window = VarnelEngine::GetWindow();
  return window ? window->getBaseSize() : Point{};
}

// Goes through the presenter with the same inputs as renderFrame(), so this has the drawable's
// size, unlike readSceneTarget().
Image CD3D11::readWindowPicture() {
  Image out =
      GLPresenter::PresentToImage(sceneFbo_, {width_, height_}, windowDrawable(), getBackground(), windowBase());
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  return out;
}

void CD3D11::serveScreenshotKeys() {
  if (!Keys::PrintScreen.clicked()) return;
  if (Keys::Control.pressed()) {
    // The frame rate is the pacer's interval inverted and rounded: 59.94 becomes 60. Returning
    // here keeps Control+PrintScreen from also taking a screenshot.
    recorder_.toggle(width_, height_, int(std::lround(1.0 / pacer_.interval())));
    return;
  }
  const std::string name = CaptureTimeStamp(std::chrono::system_clock::now());
  screenshotPath_ = String(u"Screenshot/") + String::FromUtf8(name) + String(u".png");
  captureRequested_ = true;
}

bool CD3D11::present() {
  auto* window = VarnelEngine::GetWindow();
  if (!window || !window->getHandle()) return false;
  // Decided again for every swap, so a change of fast mode takes effect at once.
  pacer_.setEnabled(!FastMode() && !GLContext::SwapPaces());
  pacer_.beforeSwap();
  GLContext::Swap();
  // A minimised window shows nothing; do not spin through frames for it.
  if (GLContext::WindowMinimized()) std::this_thread::sleep_for(std::chrono::milliseconds(13));
  pacer_.afterSwap();
  serveScreenshotKeys();
  recorder_.capture(sceneFbo_);
  if (captureRequested_) {
    // Cleared before the read, so a failed capture is not tried again next frame.
    captureRequested_ = false;
    Image frame = readSceneTarget();
    // GL errors stay recorded until read, so one raised earlier can also reject the capture. The
    // previous captured_ picture is then kept, and present() still returns true.
    if (frame.isEmpty() || glGetError() != GL_NO_ERROR) {
      Log::Write(LogLevel::Fail, std::string_view("Core11SwapChain::captureScreen() : m_context->Map) failed."));
      screenshotPath_.clear();
      return true;
    }
    captured_ = std::move(frame);
    newFrame_ = true;
    // Only the PrintScreen key sets a path; a capture asked for through requestCapture() alone
    // stays in memory.
    if (!screenshotPath_.isEmpty()) {
      if (SavePNG(captured_, screenshotPath_)) os::Offer(NativePath(screenshotPath_));
      screenshotPath_.clear();
    }
  }
  return true;
}

bool CD3D11::resizeBuffers(int width, int height) {
  if (width == width_ && height == height_) return true;
  // A recording is started with a fixed size, so it ends before the target changes. The early
  // return above lets it run on when the size is the same.
  recorder_.stop(RecordingStop::Resize);
  releaseSceneTarget();
  // The window's own buffers follow the window; only the scene target is ours to remake.
  if (!createSceneTarget(width, height)) {
    Log::Write(LogLevel::Fail,
               std::string_view("Core11SwapChain::resizeTarget() : m_swapChain->ResizeBuffers() failed."));
    return false;
  }
  if (auto* renderer = VarnelEngine::GetRenderer2D()) renderer->setTargetSize(width_, height_);
  return true;
}

// The new colour shows from the next clear in beginFrame(), and the presenter is given it too.
void CD3D11::setBackground(const Color& color) {
  std::lock_guard lock(mutex_);
  background_ = color;
}

Color CD3D11::getBackground() const {
  std::lock_guard lock(mutex_);
  return background_;
}

// The next present() serves the request, so several made before it yield one picture.
void CD3D11::requestCapture() {
  // A pending request stays as it is.
  captureRequested_ = true;
}

// Only the flag is reset; calling again returns the same picture until another capture replaces
// it.
Image CD3D11::takeCapturedFrame() {
  newFrame_ = false;
  return captured_;
}

namespace Graphics {
void SetBackground(const Color& color) {
  if (auto* g = VarnelEngine::GetGraphics()) g->setBackground(color);
}
}  // namespace Graphics

namespace ScreenCapture {
void Request() {
  if (auto* g = VarnelEngine::GetGraphics()) g->requestCapture();
}
// Turns true after the present() that served a request, and stays so until GetFrame(). A
// PrintScreen screenshot sets it as well.
bool HasNewFrame() {
  auto* g = VarnelEngine::GetGraphics();
  return g && g->hasNewFrame();
}
Image GetFrame() {
  auto* g = VarnelEngine::GetGraphics();
  return g ? g->takeCapturedFrame() : Image();
}
}  // namespace ScreenCapture

std::unique_ptr<IVarnelGraphics> CreateGraphicsService() { return std::make_unique<CD3D11>(); }

}  // namespace varnel
