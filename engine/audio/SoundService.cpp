#include "engine/audio/SoundService.hpp"

namespace varnel {
namespace {
// Placeholder until the mixer lands: starts and plays nothing.
class CXAudio28 final : public IVarnelSound {
 public:
  bool init() override { return true; }
};
}  // namespace

std::unique_ptr<IVarnelSound> CreateSoundService() { return std::make_unique<CXAudio28>(); }

}  // namespace varnel
