// What the sound service needs of an audio output: one stereo device at the mixer's rate that
// pulls frames from the mixer on its own thread. The SDL2 implementation lives in sdl/.
#pragma once

#include <memory>
#include <string>

namespace varnel {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Opens the default device and starts pulling from `mixer`; false (with `error` set) when no
  // device can be opened.
  virtual bool open(Mixer& mixer, std::string& error) = 0;
  // Stops pulling; after it returns the mixer is no longer called.
  virtual void close() = 0;
  // The driver in use, for the log.
  virtual std::string driverName() const = 0;
};

std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
// Pulls the mixer in real time and discards the output (no device available).
std::unique_ptr<AudioDevice> CreateNullAudioDevice();

}  // namespace varnel
