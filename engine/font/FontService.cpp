#include "engine/font/FontService.hpp"

namespace varnel {
namespace {
class CFont final : public IVarnelFont {
 public:
  bool init() override { return true; }
};
}  // namespace

std::unique_ptr<IVarnelFont> CreateFontService() { return std::make_unique<CFont>(); }

}  // namespace varnel
