// Stores the save file over and over, alternating between two sets of flags, until it is killed.
// Used by kill_save_writer.sh to kill a writer at random moments.
//   save_writer PATH
#include <cstdio>

#include "engine/base/String.hpp"
#include "game/support/SaveData.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_writer PATH\n");
    return 2;
  }
  const varnel::String path = varnel::String::FromUtf8(argv[1]);
  lanternfall::SlotList odd, even;
  for (int i = 0; i < lanternfall::TipCount; ++i) {
    odd[i] = i % 2;        // 01 00 00 00 00 00 00 00 01 00 ...
    even[i] = 0x01010101;  // every byte 01
  }
  for (unsigned long n = 0;; ++n)
    if (!lanternfall::storeTipsFlags(n % 2 ? odd : even, path)) {
      std::fprintf(stderr, "save_writer: store failed\n");
      return 1;
    }
}
