// The texture service and the 2D renderer service.
#pragma once

#include <memory>

namespace varnel {

class IVarnelTexture {
 public:
  virtual ~IVarnelTexture() = default;
};

class IVarnelRenderer2D {
 public:
  virtual ~IVarnelRenderer2D() = default;
};

std::unique_ptr<IVarnelTexture> CreateTextureService();
std::unique_ptr<IVarnelRenderer2D> CreateRenderer2DService();

}  // namespace varnel
