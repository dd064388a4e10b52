#include "engine/graphics/FramePacer.hpp"

#include <thread>

namespace varnel {

void FramePacer::setRefreshRate(double hz) {
  if (!(hz >= 20.0 && hz <= 500.0)) hz = 60.0;
  interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

void FramePacer::beforeSwap() {
  swapStart_ = Clock::now();
  swapTimed_ = true;
}

void FramePacer::afterSwap() {
  if (!enabled_) return;
  const auto now = Clock::now();
  const bool timed = swapTimed_;
  swapTimed_ = false;
  if (!started_) {
    started_ = true;
    deadline_ = now + interval_;
    return;
  }
  // A swap that blocked for a quarter of a frame or more waited for the display's vertical
  // blank: the display paces this frame, and the schedule restarts from it.
  if (timed && now - swapStart_ >= interval_ / 4) {
    deadline_ = now + interval_;
    return;
  }
  if (now < deadline_) {
    // Sleep most of the way, then yield: the kernel's sleep overshoots by up to ~100 us.
    const auto coarse = deadline_ - std::chrono::microseconds(500);
    if (now < coarse) std::this_thread::sleep_until(coarse);
    while (Clock::now() < deadline_) std::this_thread::yield();
    deadline_ += interval_;
  } else {
    // Late (a long frame, or a vsync'd swap that already waited): never try to catch up with a
    // burst of short frames; the next deadline is one interval from the later of the two.
    deadline_ += interval_;
    if (deadline_ < now) deadline_ = now + interval_;
  }
}

}  // namespace varnel
