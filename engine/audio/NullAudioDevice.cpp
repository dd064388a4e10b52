// The output used when no device can be opened: a thread that pulls the mixer in real time and
// throws the frames away, so sounds still advance, end and loop as they would when heard.
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/platform/GameLoop.hpp"

namespace varnel {
namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  ~NullAudioDevice() override { close(); }

  bool open(Mixer& mixer, std::string&) override {
    if (!GameLoop::ThreadsAvailable()) {
      repeat_ = GameLoop::Repeat(10, [&mixer] {
        std::vector<int16_t> scratch(2 * Mixer::kPassFrames);
        mixer.render(scratch.data(), Mixer::kPassFrames);
      });
      return true;
    }
    running_ = true;
    thread_ = std::thread([this, &mixer] {
      std::vector<int16_t> scratch(2 * Mixer::kPassFrames);
      auto next = std::chrono::steady_clock::now();
      while (running_.load()) {
        mixer.render(scratch.data(), Mixer::kPassFrames);
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
      }
    });
    return true;
  }

  void close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    GameLoop::StopRepeating(repeat_);
    repeat_ = 0;
  }

  std::string driverName() const override { return "null"; }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
  int repeat_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace varnel
