// The graphics device: the scene render target the frame is drawn into, the frame's start, its
// execution and its presentation with frame pacing, the background colour and screen capture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/graphics/Image.hpp"

namespace varnel {

class IVarnelGraphics {
 public:
  virtual ~IVarnelGraphics() = default;
  // Creates the context, the scene target and starts the texture and 2D services.
  virtual bool init() = 0;
  // The scene render target's size (the client area's).
  virtual Point getSceneSize() const = 0;
  // Presents, paced to the display; serves capture requests and the screenshot keys. False when
  // presenting failed.
  virtual bool present() = 0;
  // Clears the scene target to the background colour (a new frame begins).
  virtual void beginFrame() = 0;
  virtual bool resizeBuffers(int width, int height) = 0;
  // Executes the frame's 2D command list into the scene target and copies it to the window.
  virtual bool renderFrame() = 0;

  virtual void setBackground(const Color& color) = 0;
  virtual Color getBackground() const = 0;
  // The GL context is created on the main thread and used on the game thread.
  virtual void makeCurrent() = 0;
  virtual void releaseCurrent() = 0;
  // The engine's own drawing at the end of a frame runs with default states.
  virtual void beginEngineOverlay() {}
  virtual void endEngineOverlay() {}

  // Screen capture: a request is served by the next present.
  virtual void requestCapture() = 0;
  virtual bool hasNewFrame() const = 0;
  virtual Image takeCapturedFrame() = 0;
  // The scene target as it is now (after renderFrame and until the next beginFrame it holds the
  // presented picture), RGBA rows top first.
  virtual Image readSceneTarget() = 0;
  // The whole window as the last present showed it (bars, scale and all), rows top first.
  virtual Image readWindowPicture() { return readSceneTarget(); }
};

namespace Graphics {
void SetBackground(const Color& color);
}  // namespace Graphics

namespace ScreenCapture {
// Asks for the next presented frame (ignored while a request is pending).
void Request();
bool HasNewFrame();
// Clears the new-frame flag and returns the captured picture.
Image GetFrame();
}  // namespace ScreenCapture

std::unique_ptr<IVarnelGraphics> CreateGraphicsService();

}  // namespace varnel
