// RIFF/WAVE: PCM of 8 (unsigned), 16 or 24 bits and 32-bit float, one or two channels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel::codec {
namespace {
constexpr int kNoRiffHeader = 62;
constexpr int kNoFmtChunk = 63;
constexpr int kNoDataChunk = 64;
constexpr int kUnsupportedFormat = 65;
constexpr int kFormatDetails = 66;
constexpr int kBadDataSize = 67;

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;

struct FmtChunk {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks chunk headers from the reader's position until `id`; returns its size, or -1 at the end.
int64_t FindChunk(IReader& reader, const char* id) {
  uint8_t header[8];
  while (reader.read(header, 8) == 8) {
    const uint32_t size = Le32(header + 4);
    if (std::memcmp(header, id, 4) == 0) return size;
    // Chunks are padded to even sizes.
    reader.skip(static_cast<int64_t>(size) + (size & 1));
  }
  return -1;
}

int16_t FloatToSample(float v) {
  // A damaged file can hold NaN, which has no sample value: it plays as silence.
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
}

// Converts `frames` frames of one PCM layout at `src` into the wave from `first` on.
void Convert(const uint8_t* src, std::size_t frames, const FmtChunk& fmt, WaveSample* out) {
  const int bytes = fmt.bitsPerSample / 8;
  const int stride = bytes * fmt.channels;
  for (std::size_t i = 0; i < frames; ++i, src += stride) {
    int16_t v[2];
    for (int c = 0; c < fmt.channels; ++c) {
      const uint8_t* s = src + c * bytes;
      switch (fmt.bitsPerSample) {
        case 8:
          v[c] = static_cast<int16_t>((s[0] - 128) * 256);
          break;
        case 16:
          v[c] = static_cast<int16_t>(Le16(s));
          break;
        case 24:
          v[c] = static_cast<int16_t>(Le16(s + 1));
          break;
        default: {
          float f;
          std::memcpy(&f, s, 4);
          v[c] = FloatToSample(f);
        }
      }
    }
    out[i] = {v[0], fmt.channels == 2 ? v[1] : v[0]};
  }
}

bool Supported(const FmtChunk& fmt) {
  if (fmt.channels != 1 && fmt.channels != 2) return false;
  if (fmt.formatTag == kTagFloat) return fmt.bitsPerSample == 32;
  return fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 || fmt.bitsPerSample == 24;
}
}  // namespace

Wave DecodeRiffWave(IReader& reader) {
  uint8_t riff[12];
  if (reader.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    Log::Message(LogLevel::Fail, kNoRiffHeader);
    return {};
  }

  const int64_t fmtSize = FindChunk(reader, "fmt ");
  uint8_t raw[16];
  if (fmtSize < 16 || reader.read(raw, 16) != 16) {
    Log::Message(LogLevel::Fail, kNoFmtChunk);
    return {};
  }
  FmtChunk fmt{Le16(raw), Le16(raw + 2), Le32(raw + 4), Le32(raw + 8), Le16(raw + 12), Le16(raw + 14)};
  reader.skip(fmtSize - 16 + (fmtSize & 1));

  const int64_t dataSize = FindChunk(reader, "data");
  if (dataSize < 0) {
    Log::Message(LogLevel::Fail, kNoDataChunk);
    return {};
  }
  // Tag 1 is PCM; extensible headers (0xFFFE) carry PCM or float in their sub-format, and the
  // bit depth tells them apart well enough here.
  const bool tagOk = fmt.formatTag == kTagPcm || fmt.formatTag == kTagFloat || fmt.formatTag == 0xFFFE;
  if (fmt.formatTag == 0xFFFE && fmt.bitsPerSample == 32) fmt.formatTag = kTagFloat;
  if (!tagOk || !Supported(fmt)) {
    Log::Message(LogLevel::Fail, kUnsupportedFormat);
    Log::Message(LogLevel::Fail, kFormatDetails, fmt.formatTag, fmt.channels, fmt.bitsPerSample);
    return {};
  }

  const int frameBytes = fmt.channels * fmt.bitsPerSample / 8;
  const int64_t available = std::max<int64_t>(0, reader.size() - reader.position());
  const int64_t frames = std::min(dataSize, available) / frameBytes;
  if (frames <= 0) {
    Log::Message(LogLevel::Fail, kBadDataSize);
    return {};
  }
  Wave wave(static_cast<std::size_t>(frames), fmt.sampleRate);

  // Read in blocks so a large file never needs a second copy of its whole data.
  constexpr int64_t kBlockFrames = 16384;
  std::vector<uint8_t> block(static_cast<std::size_t>(kBlockFrames * frameBytes));
  for (int64_t done = 0; done < frames;) {
    const int64_t n = std::min(kBlockFrames, frames - done);
    if (reader.read(block.data(), n * frameBytes) != n * frameBytes) {
      Log::Message(LogLevel::Fail, kBadDataSize);
      return {};
    }
    Convert(block.data(), static_cast<std::size_t>(n), fmt, wave.data() + done);
    done += n;
  }
  return wave;
}

}  // namespace varnel::codec
