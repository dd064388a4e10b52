// The effect manager service.
#pragma once

#include <memory>

namespace varnel {

class IVarnelEffect {
 public:
  virtual ~IVarnelEffect() = default;
  virtual bool init() = 0;
};

std::unique_ptr<IVarnelEffect> CreateEffectService();

}  // namespace varnel
