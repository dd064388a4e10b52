// Sound handles: small values sharing one reference-counted id of the sound service. The last
// copy releases the record. A default Sound, and every failed creation, is the null sound.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundService.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

class Sound {
 public:
  Sound() = default;
  // Decodes the reader whole. monoFilter is accepted for the registry's sake; this engine plays
  // every sound as stereo.
  explicit Sound(const ReaderPtr& reader, const SoundLoop& loop = {}, bool monoFilter = false, double maxSpeed = 2.0);
  explicit Sound(const Wave& wave, const SoundLoop& loop = {}, bool monoFilter = false, double maxSpeed = 2.0);

  uint32_t id() const { return handle_ ? handle_->id : 0; }
  bool isEmpty() const { return id() == 0; }
  explicit operator bool() const { return !isEmpty(); }
  // Drops this copy's share; the handle becomes the null sound.
  void release() { handle_.reset(); }

  void play(double fadeSeconds = 0) const;
  void pause(double fadeSeconds = 0) const;
  void stop(double fadeSeconds = 0) const;
  bool isPlaying() const;
  bool isPaused() const;
  void setVolume(double volume) const { setVolume(volume, volume); }
  void setVolume(double left, double right) const;
  // The two channel volumes; their mean when asked for one.
  double getVolume() const;
  std::pair<double, double> getVolumeLR() const;
  void setSpeed(double speed) const;
  double getSpeed() const;
  // Seconds become frames by multiplying by the sample rate and truncating; an end of 0, or one
  // not after the begin, means the end of the sound.
  void setLoop(bool enabled, double beginSeconds = 0, double endSeconds = 0) const;
  bool isLoop() const;
  std::pair<int64_t, int64_t> loopRange() const;
  bool playMulti(double volume, double speed = 1.0) const;
  int64_t samplesPlayed() const;
  void setPosition(int64_t frame) const;
  int64_t samples() const;
  uint32_t sampleRate() const;
  double lengthSec() const;
  // Which of the player's volumes the sound follows; effects unless set.
  void setGroup(VoiceGroup group) const;

 private:
  struct Handle {
    explicit Handle(uint32_t i) : id(i) {}
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    uint32_t id;
  };
  void adopt(uint32_t id);

  std::shared_ptr<Handle> handle_;
};

namespace MasterVolume {
double Get();
// Clamped into 0..1; the output changes only when the value does.
void Set(double volume);
}  // namespace MasterVolume

// The player's own volumes (the settings screen's), on top of the master volume, every fade and
// every sound's volume; and mute, which silences the output while the sounds go on in time.
namespace PlayerVolume {
double Get(VoiceGroup group);
// Clamped into 0..1.
void Set(VoiceGroup group, double volume);
bool Muted();
void SetMuted(bool muted);
}  // namespace PlayerVolume

}  // namespace varnel
