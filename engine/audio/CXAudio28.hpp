// The sound back end: records of decoded sounds in a handle table, each streamed into one voice
// of the engine's mixer, plus the sound thread that steps fades. The name is the engine's name
// for its sound back end on every platform; here the output is SDL2 (sdl/).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundService.hpp"

namespace varnel {

struct SoundServiceOptions {
  // False: no output device; whoever owns the service calls mixer().render() (tests, tools).
  bool openDevice = true;
  // False: no sound thread; whoever owns the service calls update().
  bool runSoundThread = true;
  // Milliseconds for the fade stopwatches; a monotonic clock when empty.
  std::function<double()> clockMs;
};

// Feeds one sound's voice from its wave, keeping about 1/30 s queued, looping when asked.
// Called on the audio thread. It touches the read position and loop only while the voice runs
// and the stream has not ended; the game side changes them only while the sound is not started
// (or after destroying the voice), and the started/ended flags order the two sides.
class SoundStream final : public VoiceCallback {
 public:
  void onPassStart(uint32_t bytesRequired) override;
  void onStreamEnd() override;
  void onVoiceError() override;

  const Wave* wave = nullptr;
  SourceVoice* voice = nullptr;
  std::atomic<int64_t> readPos{0};
  std::atomic<int64_t> submitted{0};
  std::atomic<bool> loop{false};
  std::atomic<int64_t> loopBegin{0};
  std::atomic<int64_t> loopEnd{0};
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
};

class CXAudio28 final : public IVarnelSound {
 public:
  static constexpr int kMaxOneShots = 20;
  static constexpr int kStepMs = 20;

  explicit CXAudio28(SoundServiceOptions options = {});
  ~CXAudio28() override;

  bool init() override;
  void setMasterVolume(double volume) override;
  double getMasterVolume() const override;
  uint32_t create(const Wave& wave, const SoundLoop& loop, bool monoFilter, double maxSpeed) override;
  void release(uint32_t id) override;
  void play(uint32_t id, double fadeSec) override;
  void pause(uint32_t id, double fadeSec) override;
  void stop(uint32_t id, double fadeSec) override;
  bool isPlaying(uint32_t id) override;
  bool isPaused(uint32_t id) override;
  int64_t position(uint32_t id) override;
  const Wave& wave(uint32_t id) override;
  bool isLoop(uint32_t id) override;
  std::pair<int64_t, int64_t> loopRange(uint32_t id) override;
  void setLoop(uint32_t id, bool enabled, int64_t beginSample, int64_t endSample) override;
  void setVolume(uint32_t id, double left, double right) override;
  std::pair<double, double> getVolume(uint32_t id) override;
  bool playMulti(uint32_t id, double volume, double speed) override;
  void update() override;
  void setSpeed(uint32_t id, double speed) override;
  double getSpeed(uint32_t id) override;
  void setPosition(uint32_t id, int64_t frame) override;
  int oneShotCount(uint32_t id) override;
  void setGroup(uint32_t id, VoiceGroup group) override;
  Mixer& outputMixer() override { return mixer_; }

  Mixer& mixer() { return mixer_; }
  // The overall volume last given to the sound's voice (the square of its fade factor).
  float voiceVolume(uint32_t id);
  std::size_t soundCount();

 private:
  struct Record;
  enum Status : int { Pending = 0, Fading = 1, Done = 2, Finished = 3 };

  std::unique_ptr<Record> makeRecord(const Wave& wave, const SoundLoop& loop, double maxSpeed);
  Record* find(uint32_t id);
  void command(uint32_t id, SoundCommand cmd, double fadeSec);
  void step(Record& r);
  void startVoice(Record& r);
  void pauseVoice(Record& r);
  void stopCompletely(Record& r);
  bool fadeOut(Record& r);
  double elapsedMs(Record& r);
  void setFade(Record& r, double factor);
  double nowMs() const;
  void threadMain();

  SoundServiceOptions options_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::mutex mutex_;
  std::unordered_map<uint32_t, std::unique_ptr<Record>> table_;
  uint32_t nextId_ = 1;
  std::atomic<double> masterVolume_{1.0};
  std::atomic<bool> running_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread thread_;
  int repeat_ = 0;  // the timer that stands in for the thread where there are none
};

}  // namespace varnel
