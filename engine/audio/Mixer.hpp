// The engine's voice mixer: source voices of 16-bit stereo PCM at any rate, each with a queue
// of buffers that point into the caller's memory, mixed into 44,100 Hz stereo. An output
// device (sdl/) pulls frames through render(); tests call render() themselves with no device.
//
// Threads: render() runs on the audio thread and never blocks on another thread or allocates.
// Voice operations may come from any thread. destroyVoice() and flush() wait for a pass in
// progress to finish (never call them from a voice callback). Buffers of one voice are submitted
// by one thread at a time: the voice's own callback, or its owner before the voice starts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/Wave.hpp"

namespace varnel {

struct AudioBuffer {
  const WaveSample* data = nullptr;
  uint32_t frames = 0;
  // The last buffer of a stream: once it has played, the voice reports the end of the stream.
  bool endOfStream = false;
};

// The player's two volume controls: each voice belongs to one group.
enum class VoiceGroup : int { Effects = 0, Music = 1 };
inline constexpr int kVoiceGroups = 2;

struct VoiceState {
  // Source frames consumed since the voice was created (flushing does not reset it).
  uint64_t framesPlayed = 0;
  // Buffers submitted and not yet played to their end.
  uint32_t buffersQueued = 0;
};

// Called on the audio thread.
class VoiceCallback {
 public:
  virtual ~VoiceCallback() = default;
  // Before each pass of a running voice, with the bytes it still needs to play the whole pass
  // (0 when enough is queued).
  virtual void onPassStart(uint32_t bytesRequired) = 0;
  virtual void onStreamEnd() = 0;
  virtual void onVoiceError() = 0;
};

class Mixer;

class SourceVoice {
 public:
  static constexpr uint32_t kQueueCapacity = 64;

  // False when the queue is full or the buffer is empty.
  bool submit(const AudioBuffer& buffer);
  VoiceState state() const;
  void start() { running_.store(true); }
  void stop() { running_.store(false); }
  bool isRunning() const { return running_.load(); }
  // Drops every queued buffer; the voice must be stopped.
  void flush();
  void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
  float volume() const { return volume_.load(std::memory_order_relaxed); }
  void setChannelVolumes(float left, float right);
  // Clamped into 1/1,024 .. the voice's maximum ratio.
  void setFrequencyRatio(float ratio);
  float frequencyRatio() const { return ratio_.load(std::memory_order_relaxed); }
  uint32_t sampleRate() const { return sampleRate_; }
  void setGroup(VoiceGroup group) { group_.store(static_cast<int>(group), std::memory_order_relaxed); }
  VoiceGroup group() const { return static_cast<VoiceGroup>(group_.load(std::memory_order_relaxed)); }

 private:
  friend class Mixer;
  enum Slot : int { Free, Claimed, Live, Dying };

  void reset();
  bool popFrame(float& left, float& right);

  std::atomic<int> slot_{Free};
  Mixer* mixer_ = nullptr;
  uint32_t sampleRate_ = 44100;
  float maxRatio_ = 2.0f;
  VoiceCallback* callback_ = nullptr;

  std::atomic<bool> running_{false};
  std::atomic<float> volume_{1.0f};
  std::atomic<float> left_{1.0f};
  std::atomic<float> right_{1.0f};
  std::atomic<float> ratio_{1.0f};
  std::atomic<int> group_{0};

  // Single-producer, single-consumer ring of buffers.
  std::array<AudioBuffer, kQueueCapacity> ring_{};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
  std::atomic<uint64_t> framesSubmitted_{0};
  std::atomic<uint64_t> framesPlayed_{0};

  // Audio-thread state: the frame now playing and the position between it and the next one.
  uint32_t offset_ = 0;
  uint64_t played_ = 0;
  float curLeft_ = 0, curRight_ = 0;
  double frac_ = 0;
  bool hasCurrent_ = false;
  bool lastWasEnd_ = false;
  bool drained_ = true;
  bool starved_ = false;
};

struct MixerStats {
  uint64_t renders = 0;
  // Longest render() call, in nanoseconds, and its frame count.
  int64_t worstRenderNs = 0;
  uint32_t worstRenderFrames = 0;
  int64_t totalRenderNs = 0;
  // Passes in which a playing voice ran out of data before the end of its stream.
  uint64_t underruns = 0;
};

// Running sums of squared output samples (16-bit units, both channels) since the mixer was made:
// the output as heard, and each group's share after its gain and the master volume (muting
// leaves the shares alone). RMS over a span = sqrt(delta sum / (2 * delta frames)).
struct MixerLevels {
  uint64_t frames = 0;
  double output = 0;
  std::array<double, kVoiceGroups> groups{};
};

class Mixer {
 public:
  static constexpr uint32_t kOutputRate = 44100;
  static constexpr int kMaxVoices = 256;
  // One pass mixes at most this many frames (10 ms); longer renders run several passes.
  static constexpr uint32_t kPassFrames = 441;

  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // A stopped voice at full volume, or nullptr when every voice is in use. The maximum ratio is
  // clamped into 1/1,024 .. 1,024.
  SourceVoice* createSourceVoice(uint32_t sampleRate, float maxFrequencyRatio, VoiceCallback* callback);
  void destroyVoice(SourceVoice* voice);
  int liveVoices() const;

  void setMasterVolume(float volume) { master_.store(volume, std::memory_order_relaxed); }
  float masterVolume() const { return master_.load(std::memory_order_relaxed); }
  // The player's volume of a group, applied on top of every voice's own volume and fade.
  void setGroupGain(VoiceGroup group, float gain);
  float groupGain(VoiceGroup group) const;
  // Muted, the output is silent but every voice goes on playing, so a sound comes back at its
  // place in time. Takes effect from the next pass (10 ms).
  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  MixerLevels levels() const;

  // Mixes `frames` interleaved stereo frames (left, right) into `out`.
  void render(int16_t* out, uint32_t frames);

  MixerStats stats() const;
  void resetStats();

 private:
  friend class SourceVoice;
  void renderPass(int16_t* out, uint32_t frames);
  void mixVoice(SourceVoice& v, uint32_t frames, float* accum);
  // Returns once no pass that began before the call is still running.
  void waitForPass() const;

  std::array<SourceVoice, kMaxVoices> voices_;
  std::array<std::array<float, 2 * kPassFrames>, kVoiceGroups> accum_{};
  std::atomic<float> master_{1.0f};
  std::array<std::atomic<float>, kVoiceGroups> groupGain_{1.0f, 1.0f};
  std::atomic<bool> muted_{false};
  // Written by the audio thread only.
  std::atomic<uint64_t> levelFrames_{0};
  std::atomic<double> levelOutput_{0};
  std::array<std::atomic<double>, kVoiceGroups> levelGroups_{};
  // Odd while a pass runs.
  std::atomic<uint64_t> passSeq_{0};
  std::atomic<uint64_t> renders_{0};
  std::atomic<int64_t> worstNs_{0};
  std::atomic<int64_t> totalNs_{0};
  std::atomic<uint32_t> worstFrames_{0};
  std::atomic<uint64_t> underruns_{0};
};

}  // namespace varnel
