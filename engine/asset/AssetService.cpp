#include "engine/asset/AssetService.hpp"

namespace varnel {
namespace {
class CAsset final : public IVarnelAsset {
 public:
  void update() override {}
};
}  // namespace

std::unique_ptr<IVarnelAsset> CreateAssetService() { return std::make_unique<CAsset>(); }

}  // namespace varnel
