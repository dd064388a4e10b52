// Decoded audio: stereo 16-bit frames at one sample rate, kept whole in memory. Every decoder
// produces this shape (mono is stored doubled), so playback never converts formats.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/Reader.hpp"

namespace varnel {

struct WaveSample {
  int16_t left = 0;
  int16_t right = 0;

  friend bool operator==(const WaveSample&, const WaveSample&) = default;
};
static_assert(sizeof(WaveSample) == 4);

class Wave {
 public:
  static constexpr uint32_t kMinRate = 4000;
  static constexpr uint32_t kMaxRate = 192000;
  static constexpr uint32_t kDefaultRate = 44100;

  Wave() = default;
  // `frames` silent frames; the rate is clamped into kMinRate..kMaxRate.
  Wave(std::size_t frames, uint32_t sampleRate);

  uint32_t sampleRate() const { return sampleRate_; }
  void setSampleRate(uint32_t rate);
  std::size_t size() const { return samples_.size(); }
  bool isEmpty() const { return samples_.empty(); }
  double lengthSec() const { return static_cast<double>(samples_.size()) / sampleRate_; }

  WaveSample* data() { return samples_.data(); }
  const WaveSample* data() const { return samples_.data(); }
  WaveSample& operator[](std::size_t i) { return samples_[i]; }
  const WaveSample& operator[](std::size_t i) const { return samples_[i]; }
  void resize(std::size_t frames) { samples_.resize(frames); }
  void clear() { samples_.clear(); }

 private:
  uint32_t sampleRate_ = kDefaultRate;
  std::vector<WaveSample> samples_;
};

enum class AudioFormat : int { Unknown = 0, WAVE = 1, Opus = 2, MP3 = 3, AAC = 4, WMA = 5, Ogg = 6 };

// The format of the data at the reader's position, from its first bytes (48 for Ogg); the
// position does not move.
AudioFormat DetectAudioFormat(IReader& reader);

// Decodes the whole stream from the reader's position. Failures are logged and give an empty
// Wave; a reader that is not open gives an empty Wave silently.
Wave DecodeWave(const ReaderPtr& reader);
Wave DecodeWave(IReader& reader);

// A sine of `frequency` Hz at `amplitude` (0..1) in both channels.
Wave MakeSineWave(double frequency, double amplitude, double seconds, uint32_t sampleRate = Wave::kDefaultRate);

}  // namespace varnel
