// The VRAF archive: mounting any bytes, then reading every entry it lists and some it does not.
#include "engine/io/FileArchive.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  varnel::FileArchive archive;
  if (!archive.open(fuzz::ReaderOf(data, size))) return 0;
  volatile uint32_t sink = 0;
  std::size_t listed = 0;
  for (const varnel::String& name : archive.names()) {
    if (++listed > 64) break;
    if (varnel::ReaderPtr entry = archive.load(name)) sink = sink + fuzz::Drain(*entry);
  }
  // An entry the table does not hold gives a reader that is not open.
  if (!archive.contains(u"no/such/entry.txt") && archive.load(u"no/such/entry.txt")->isOpen()) __builtin_trap();
  (void)archive.load(u"");
  (void)sink;
  return 0;
}
