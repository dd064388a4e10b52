// Sound files as the engine opens them: detection, then the WAVE, MP3, Ogg Vorbis or Opus
// decoder the head selects. The decoded wave must be consistent with itself.
#include "engine/audio/Wave.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto reader = fuzz::ReaderOf(data, size);
  const varnel::Wave wave = varnel::DecodeWave(reader);
  if (!wave.isEmpty() && (wave.sampleRate() < varnel::Wave::kMinRate || wave.sampleRate() > varnel::Wave::kMaxRate))
    __builtin_trap();
  volatile int32_t sum = 0;
  for (std::size_t i = 0; i < wave.size(); i += 997) sum = sum + wave[i].left + wave[i].right;
  return 0;
}
