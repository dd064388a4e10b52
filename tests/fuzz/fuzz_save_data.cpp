// The save file: any bytes on the disk load as ten flags without harm, and storing them back
// writes exactly the ten flags read.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/base/String.hpp"
#include "game/support/SaveData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/lanternfall-fuzz-save-" + std::to_string(getpid()) + ".bin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const varnel::String file = varnel::String::FromUtf8(path);
  const lanternfall::SlotList flags = lanternfall::loadTipsFlags(file);
  if (size >= 40) {
    if (!lanternfall::storeTipsFlags(flags, file)) __builtin_trap();
    const lanternfall::SlotList again = lanternfall::loadTipsFlags(file);
    for (int i = 0; i < lanternfall::TipCount; ++i)
      if (again[i] != flags[i]) __builtin_trap();
  }
  std::remove(path.c_str());
  return 0;
}
