/*
 * Chooses a decoder for an audio stream from its leading bytes and can also synthesise a sine
 * tone. Detection peeks without moving the reader, so the chosen decoder starts again at the first
 * header byte. Both routes give a Wave whose rate has passed through the same clamp. The stream
 * adapter here lets a decoder treat the place where decoding began as offset zero.
 */
#include "engine/audio/Wave.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel {

Wave::Wave(std::size_t frames, uint32_t sampleRate) : samples_(frames) { setSampleRate(sampleRate); }

// Out-of-range rates are pulled in, not refused: 0 becomes 4000. That keeps the divisions by the
// rate, here and in lengthSec, away from zero.
void Wave::setSampleRate(uint32_t rate) { sampleRate_ = std::clamp(rate, kMinRate, kMaxRate); }

namespace codec {
// Works in absolute reader positions and answers relative to start. With start 100, SEEK_SET 20
// moves the reader to 120 and returns 20.
int64_t StreamSource::seek(int64_t offset, int whence) {
  int64_t target = offset;
  switch (whence) {
    case SEEK_SET:
      target += start;
      break;
    case SEEK_CUR:
      target += reader->position();
      break;
    case SEEK_END:
      target += reader->size();
      break;
    default:
      return -1;
  }
  // A target in front of start is refused before the reader moves.
  if (target < start || !reader->seek(target)) return -1;
  return target - start;
}

int64_t PeekAt(IReader& reader, void* buffer, int64_t pos, int64_t count) {
  if (reader.canPeek()) return reader.peekAt(buffer, pos, count);
  const int64_t back = reader.position();
  const int64_t got = reader.readAt(buffer, pos, count);
  reader.seek(back);
  return got;
}
}  // namespace codec

namespace {
bool Has(const uint8_t* bytes, int64_t got, int64_t at, const char* text) {
  // The length test comes first, so a short read cannot match: with 10 bytes, a four-letter text
  // at 8 would need 12.
  const auto n = static_cast<int64_t>(std::strlen(text));
  return at + n <= got && std::memcmp(bytes + at, text, n) == 0;
}

// The ASF header object's GUID {75B22630-668E-11CF-A6D9-00AA0062CE6C} as stored.
constexpr uint8_t kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// An MPEG audio frame header of layer III. Besides FF FB (MPEG-1 without CRC) this takes the
// other versions and the CRC variants, which encoders write for low sample rates.
bool IsMp3Sync(const uint8_t* b, int64_t got) {
  return got >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) == 0x02 && (b[1] & 0x18) != 0x08;
}
}  // namespace

AudioFormat DetectAudioFormat(IReader& reader) {
  uint8_t head[48] = {};
  const int64_t got = codec::PeekAt(reader, head, reader.position(), sizeof(head));
  if (got <= 0) return AudioFormat::Unknown;
  if (Has(head, got, 0, "RIFF")) return AudioFormat::WAVE;
  if (Has(head, got, 0, "Ogg")) {
    // An Ogg page header comes before the codec's own name, so the name is searched for, not
    // expected at a fixed offset.
    for (int64_t i = 0; i + 4 <= got; ++i)
      if (Has(head, got, i, "Opus")) return AudioFormat::Opus;
    return AudioFormat::Ogg;
  }
  if (Has(head, got, 0, "ID3") || IsMp3Sync(head, got)) return AudioFormat::MP3;
  // An MP4 file opens with a four-byte box size, which puts "ftyp" at 4 and the brand at 8.
  if (Has(head, got, 4, "ftyp") &&
      (Has(head, got, 8, "mp42") || Has(head, got, 8, "M4A ") || Has(head, got, 8, "isom")))
    return AudioFormat::AAC;
  if (got >= 16 && std::memcmp(head, kAsfHeader, 16) == 0) return AudioFormat::WMA;
  return AudioFormat::Unknown;
}

Wave DecodeWave(const ReaderPtr& reader) { return reader ? DecodeWave(*reader) : Wave(); }

Wave DecodeWave(IReader& reader) {
  if (!reader.isOpen()) return {};
  switch (DetectAudioFormat(reader)) {
    case AudioFormat::WAVE:
      return codec::DecodeRiffWave(reader);
    case AudioFormat::MP3:
      return codec::DecodeMp3(reader);
    case AudioFormat::Ogg:
      return codec::DecodeVorbis(reader);
    case AudioFormat::Opus:
      return codec::DecodeOpus(reader);
    case AudioFormat::AAC:
    case AudioFormat::WMA:
      // Windows hands these to its platform decoder; there is none here.
      Log::Message(LogLevel::Fail, 71);
      Log::Write(LogLevel::Fail, "AAC/WMA: no decoder for this format on this platform");
      return {};
    case AudioFormat::Unknown:
      break;
  }
  Log::Message(LogLevel::Fail, 71);
  return {};
}

Wave MakeSineWave(double frequency, double amplitude, double seconds, uint32_t sampleRate) {
  Wave wave(static_cast<std::size_t>(seconds * sampleRate), sampleRate);
  const double step = 2.0 * std::numbers::pi * frequency / wave.sampleRate();
  for (std::size_t i = 0; i < wave.size(); ++i) {
    // The phase comes from the index, so rounding errors do not add up. At 11025 Hz, rate 44100
    // and amplitude 1 the values run 0, 32767, 0, -32767.
    const auto v = static_cast<int16_t>(std::lround(std::sin(step * static_cast<double>(i)) * amplitude * 32767.0));
    wave[i] = {v, v};
  }
  return wave;
}

}  // namespace varnel
