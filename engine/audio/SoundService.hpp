// The sound service: sounds decoded whole into memory, each played by one voice of the engine's
// mixer, driven by play/pause/stop commands with optional fades. The commands are carried out by
// a small state machine per sound, stepped at once and then every 20 ms on the sound thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/audio/Wave.hpp"

namespace varnel {

class Mixer;
enum class VoiceGroup : int;

// A sound's loop. When both second values are present they win over the frame values (each
// multiplied by the sample rate and truncated).
struct SoundLoop {
  int64_t beginSample = 0;
  int64_t endSample = 0;
  std::optional<double> beginSec;
  std::optional<double> endSec;
  bool enabled = false;
};

enum class SoundCommand : int { Play = 0, PlayFadeIn = 1, Pause = 2, PauseFadeOut = 3, Stop = 4, StopFadeOut = 5 };

// Ids name records of the service's table; id 0 is the null sound (a 440 Hz tone).
class IVarnelSound {
 public:
  virtual ~IVarnelSound() = default;
  virtual bool init() = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual double getMasterVolume() const = 0;
  // A new record playing a copy of `wave`, or 0 (logged) when the wave is empty or no voice can
  // be made.
  virtual uint32_t create(const Wave& wave, const SoundLoop& loop, bool monoFilter, double maxSpeed) = 0;
  virtual void release(uint32_t id) = 0;
  virtual void play(uint32_t id, double fadeSec) = 0;
  virtual void pause(uint32_t id, double fadeSec) = 0;
  virtual void stop(uint32_t id, double fadeSec) = 0;
  virtual bool isPlaying(uint32_t id) = 0;
  virtual bool isPaused(uint32_t id) = 0;
  // The frame playing now.
  virtual int64_t position(uint32_t id) = 0;
  // The record's decoded sound; it stays valid while the record lives (waves never change).
  virtual const Wave& wave(uint32_t id) = 0;
  virtual bool isLoop(uint32_t id) = 0;
  // [begin, end) in frames.
  virtual std::pair<int64_t, int64_t> loopRange(uint32_t id) = 0;
  virtual void setLoop(uint32_t id, bool enabled, int64_t beginSample, int64_t endSample) = 0;
  virtual void setVolume(uint32_t id, double left, double right) = 0;
  virtual std::pair<double, double> getVolume(uint32_t id) = 0;
  virtual bool playMulti(uint32_t id, double volume, double speed) = 0;
  // One step of every record's state machine (the sound thread's call).
  virtual void update() = 0;

  // Frequency ratio of the sound's voice, within its maximum speed; reset by a stop.
  virtual void setSpeed(uint32_t id, double speed) = 0;
  virtual double getSpeed(uint32_t id) = 0;
  // Where the next play starts, in frames; only for a sound that is not started.
  virtual void setPosition(uint32_t id, int64_t frame) = 0;
  // One-shot voices of the sound still queued or playing.
  virtual int oneShotCount(uint32_t id) = 0;
  // Which of the player's volumes the sound's voices follow (effects until told otherwise).
  virtual void setGroup(uint32_t id, VoiceGroup group) = 0;
  // The mixer every voice plays through: the player's volumes, mute and output levels.
  virtual Mixer& outputMixer() = 0;
};

std::unique_ptr<IVarnelSound> CreateSoundService();

// The service that Sound handles use: the container's, or the one set here (tests and tools
// that run without the container). nullptr restores the container's.
IVarnelSound* ActiveSoundService();
void SetActiveSoundService(IVarnelSound* service);

// Automated runs that measure what is heard: the sound service opens no output device and the
// mixer plays only as far as the caller renders it (outputMixer().render), so the output follows
// the game's frames exactly. Set before start-up.
void SetMixerRenderedByCaller(bool byCaller);

}  // namespace varnel
