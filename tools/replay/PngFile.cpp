// PNG files of the replay's shots, through libpng's simplified writer.
#include <png.h>

#include "tools/replay/ReplayDriver.hpp"

namespace lanternfall::replay {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  // The buffer must hold exactly four bytes per pixel, 24 for a 2 x 3 picture, because libpng gets
  // only a pointer and a row stride and cannot notice a short buffer itself.
  if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * height * 4) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace lanternfall::replay
