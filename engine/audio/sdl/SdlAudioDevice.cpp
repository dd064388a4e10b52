// The audio output over SDL2: one device, 44,100 Hz signed 16-bit stereo, whose callback thread
// renders the mixer straight into SDL's buffer. SDL converts if the hardware wants another format.
#include <SDL.h>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Mixer.hpp"

namespace varnel {
namespace {

// Keeps a plain pointer to the mixer, which must therefore outlive the open device.
class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { close(); }

  bool open(Mixer& mixer, std::string& error) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
      }
      // Remembered so that closing shuts down only an audio subsystem that this object started.
      ownsSubsystem_ = true;
    }
    // Set before the device starts, because the callback thread reads it.
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(Mixer::kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // 1024 frames per callback is about 23 ms at 44,100 Hz.
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      shutDownSubsystem();
      return false;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void close() override {
    if (device_ != 0) {
      // SDL waits for a running callback to finish here, so the mixer is no longer used
      // afterwards. Zeroing the id makes a second close, such as the destructor's, harmless.
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    shutDownSubsystem();
  }

  std::string driverName() const override {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
  }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // SDL gives the length in bytes and a stereo frame takes four, so 4096 bytes ask for 1024
    // frames.
    self->mixer_->render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
  }

  void shutDownSubsystem() {
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }

  Mixer* mixer_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace varnel
