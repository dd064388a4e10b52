// Named asset registries (sounds registered under names and played by name).
#pragma once

#include <memory>

namespace varnel {

class IVarnelAsset {
 public:
  virtual ~IVarnelAsset() = default;
  // The per-frame step run by System::Update.
  virtual void update() = 0;
};

std::unique_ptr<IVarnelAsset> CreateAssetService();

}  // namespace varnel
