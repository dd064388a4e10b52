// Pictures for the replay's shots come from the graphics service's scene target, which holds the
// presented picture from the present until the next frame clears it; shots are taken in between.
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "tools/replay/ReplayDriver.hpp"

namespace lanternfall::replay {

bool ReadPresentedPicture(std::vector<uint8_t>& rgba, int& width, int& height) {
  auto* graphics = varnel::VarnelEngine::GetGraphics();
  if (!graphics) return false;
  const varnel::Image picture = graphics->readSceneTarget();
  if (picture.isEmpty()) return false;
  const auto bytes = picture.bytes();
  rgba.assign(bytes.begin(), bytes.end());
  width = picture.width();
  height = picture.height();
  return true;
}

}  // namespace lanternfall::replay
