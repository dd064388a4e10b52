// The sound back end: the engine's voice mixer over one SDL2 output device.
#pragma once

#include <memory>

namespace varnel {

class IVarnelSound {
 public:
  virtual ~IVarnelSound() = default;
  virtual bool init() = 0;
};

std::unique_ptr<IVarnelSound> CreateSoundService();

}  // namespace varnel
