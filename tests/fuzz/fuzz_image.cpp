// Pictures as textures open them: the head picks PNG, JPEG, JPEG 2000, WebP, TIFF, BMP... and the
// decoder must give either nothing or a whole picture.
#include "engine/graphics/Image.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const varnel::Image image(fuzz::ReaderOf(data, size));
  if (image.isEmpty()) return 0;
  if (image.width() <= 0 || image.height() <= 0 ||
      image.num_pixels() != std::size_t(image.width()) * std::size_t(image.height()))
    __builtin_trap();
  volatile uint8_t sink = image.at(image.width() - 1, image.height() - 1).a;
  (void)sink;
  return 0;
}
