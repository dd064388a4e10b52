// The graphics service on OpenGL 3.3 core (the name is the service's place in the engine, the
// device behind it is GL through libepoxy). Only files in this folder call GL.
#pragma once

#include <atomic>
#include <mutex>

#include <memory>

#include "engine/graphics/FramePacer.hpp"
#include "engine/graphics/Graphics.hpp"

namespace varnel {

class CD3D11 final : public IVarnelGraphics {
 public:
  ~CD3D11() override;
  bool init() override;
  void beginFrame() override;
  bool renderFrame() override;
  bool present() override;
  bool resizeBuffers(int width, int height) override;
  void setBackground(const Color& color) override;
  Color getBackground() const override;
  void makeCurrent() override;
  void releaseCurrent() override;

 private:
  void* context_ = nullptr;
  mutable std::mutex mutex_;
  Color background_{0, 0, 0, 255};
  int width_ = 640;
  int height_ = 480;
  FramePacer pacer_;
};

}  // namespace varnel
