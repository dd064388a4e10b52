// The graphics device: the scene render target, the frame's start, its execution and its
// presentation with frame pacing.
#pragma once

#include <cstdint>

#include "engine/base/Color.hpp"

namespace varnel {

class IVarnelGraphics {
 public:
  virtual ~IVarnelGraphics() = default;
  virtual bool init() = 0;
  // Clears the render target to the background colour (a new frame begins).
  virtual void beginFrame() = 0;
  // Executes what was recorded during the frame and copies it to the window's back buffer.
  virtual bool renderFrame() = 0;
  // Presents with vertical synchronisation, or sleeps to the display's rate where swapping does
  // not wait; false when presenting failed.
  virtual bool present() = 0;
  virtual bool resizeBuffers(int width, int height) = 0;
  virtual void setBackground(const Color& color) = 0;
  virtual Color getBackground() const = 0;
  // The GL context is created on the main thread and used on the game thread.
  virtual void makeCurrent() = 0;
  virtual void releaseCurrent() = 0;
  // The engine's own drawing at the end of a frame runs with default states.
  virtual void beginEngineOverlay() {}
  virtual void endEngineOverlay() {}
};

namespace Graphics {
void SetBackground(const Color& color);
}  // namespace Graphics

}  // namespace varnel

#include <memory>

namespace varnel {
std::unique_ptr<IVarnelGraphics> CreateGraphicsService();
}  // namespace varnel
