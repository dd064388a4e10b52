// The per-frame update and the exit events. `System::Update` finishes the frame the game drew,
// presents it, checks whether the user asked to quit, polls the window and samples input for
// the frame that begins.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace varnel {

namespace ExitEvent {
constexpr uint32_t CloseButton = 0x01;
constexpr uint32_t EscapeKey = 0x02;
constexpr uint32_t LeftClick = 0x04;
constexpr uint32_t RightClick = 0x08;
constexpr uint32_t Unfocus = 0x10;
constexpr uint32_t AnyKey = 0x20;
constexpr uint32_t ExitRequest = 0x10000000;
}  // namespace ExitEvent

class IVarnelSystem {
 public:
  virtual ~IVarnelSystem() = default;
  virtual bool init() = 0;
  virtual void exit() = 0;
  virtual bool update(bool hold) = 0;
  virtual void onEvent(uint32_t flags) = 0;
  virtual void setExitEvent(uint32_t mask) = 0;
  virtual uint32_t getPreviousEvent() const = 0;
  virtual void destroyWindow() = 0;
  virtual uint32_t getFrameCount() const = 0;
  virtual void resetFrameCount() = 0;
};

// Points where an automated run (the replay driver) takes part in the frame. Both run on the
// game thread inside System::Update k (counting from 1, hold updates included) and are given k:
// `afterPresent` right after update k presented its picture, `beforeInput` just before update k
// samples the input of the frame it begins.
struct FrameHooks {
  std::function<void(uint32_t completedUpdates)> beforeInput;
  std::function<void(uint32_t completedUpdates)> afterPresent;
};
void SetFrameHooks(FrameHooks hooks);
const FrameHooks& GetFrameHooks();

// The game's part in every frame, whatever scene runs. `afterInput` runs in each update that
// begins a frame, right after its input was sampled and before the frame is cleared, so the scene
// target still holds the picture just presented; it may run frames of its own (a screen opened
// over the scene, which is paused meanwhile) and is not called again from within them. False from
// it ends the program as a closed window does. `overlay` draws over everything the frame drew,
// just before it is presented.
struct GameFrameHooks {
  std::function<bool()> afterInput;
  std::function<void()> overlay;
};
void SetGameFrameHooks(GameFrameHooks hooks);

// Automated runs: no frame pacing, and the game's blocking sleeps shortened to 1 ms.
void SetFastMode(bool fast);
bool FastMode();

class CSystem final : public IVarnelSystem {
 public:
  bool init() override;
  void exit() override { onEvent(ExitEvent::ExitRequest); }
  bool update(bool hold) override;
  void onEvent(uint32_t flags) override;
  void setExitEvent(uint32_t mask) override { exitMask_ = mask; }
  uint32_t getPreviousEvent() const override { return previousEvents_; }
  void destroyWindow() override;
  uint32_t getFrameCount() const override { return frameCount_; }
  void resetFrameCount() override { frameCount_ = 0; }

  int engineState() const { return state_; }
  // Number of System::Update calls (hold updates included) that have completed.
  uint32_t completedUpdates() const { return updates_; }

 private:
  bool checkExit();

  uint32_t exitMask_ = ExitEvent::CloseButton | ExitEvent::EscapeKey;
  uint32_t previousEvents_ = 0;
  std::atomic<uint32_t> frameCount_ = 0;  // read by the sound thread in fast mode
  uint32_t updates_ = 0;
  int state_ = 0;
  bool inGameHook_ = false;
};

// The process-wide event word, written by the window's event handling on the main thread.
std::atomic<uint32_t>& EventWord();

namespace System {
bool Update();
// The hold update: re-presents the current picture and polls, without starting a frame.
bool HoldUpdate();
void Exit();
void Sleep(int milliseconds);
uint32_t FrameCount();
}  // namespace System

}  // namespace varnel
