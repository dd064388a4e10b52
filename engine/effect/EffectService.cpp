#include "engine/effect/EffectService.hpp"

namespace varnel {
namespace {
class CEffect final : public IVarnelEffect {
 public:
  bool init() override { return true; }
};
}  // namespace

std::unique_ptr<IVarnelEffect> CreateEffectService() { return std::make_unique<CEffect>(); }

}  // namespace varnel
