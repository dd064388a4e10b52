// The graphics service on OpenGL 3.3 core (the name is the service's place in the engine; the
// device behind it is GL through libepoxy). The frame is drawn into the scene target, an FBO
// with an RGBA8 texture of the client size, and presented into the window (scaled by a whole
// factor and centred, GLPresenter.hpp) before the swap.
#pragma once

#include <mutex>

#include "engine/graphics/FramePacer.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/gl/GLFrameRecorder.hpp"

namespace varnel {

class CD3D11 final : public IVarnelGraphics {
 public:
  ~CD3D11() override;
  bool init() override;
  Point getSceneSize() const override { return {width_, height_}; }
  bool present() override;
  void beginFrame() override;
  bool resizeBuffers(int width, int height) override;
  bool renderFrame() override;
  void setBackground(const Color& color) override;
  Color getBackground() const override;
  void makeCurrent() override;
  void releaseCurrent() override;
  void requestCapture() override;
  bool hasNewFrame() const override { return newFrame_; }
  Image takeCapturedFrame() override;
  Image readSceneTarget() override;
  Image readWindowPicture() override;

 private:
  bool createSceneTarget(int width, int height);
  void releaseSceneTarget();
  void serveScreenshotKeys();
  // The window's drawable in pixels (the frame's size until the window says otherwise).
  Point windowDrawable() const;
  // The size the game's frame is a whole multiple of (the window's base size).
  Point windowBase() const;

  void* context_ = nullptr;
  mutable std::mutex mutex_;
  Color background_{0, 0, 0, 255};
  int width_ = 640;
  int height_ = 480;
  unsigned sceneFbo_ = 0;
  unsigned sceneTexture_ = 0;
  FramePacer pacer_;

  bool captureRequested_ = false;
  bool newFrame_ = false;
  Image captured_;
  // Where the next captured frame is also saved (a screenshot), or empty.
  String screenshotPath_;
  // Ctrl+PrintScreen's recording of the presented frames.
  GLFrameRecorder recorder_;
};

}  // namespace varnel
