// Keeps presents at the display's rate when the swap does not wait for it (no vsync: Xvfb,
// llvmpipe, some compositors). With a working vsync the swap itself waits; the pacer sees that
// wait and never sleeps on top of it, so a display slightly faster than its reported rate does
// not slowly push frames past its vertical blank.
#pragma once

#include <chrono>

namespace varnel {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  void setRefreshRate(double hz);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  double interval() const { return std::chrono::duration<double>(interval_).count(); }
  // Called right before each swap (optional: without it every frame is paced by sleeping).
  void beforeSwap();
  // Called right after each swap; sleeps until the next frame's deadline if it lies ahead.
  void afterSwap();

 private:
  Clock::duration interval_ = std::chrono::microseconds(16667);
  Clock::time_point deadline_{};
  Clock::time_point swapStart_{};
  bool swapTimed_ = false;
  bool enabled_ = true;
  bool started_ = false;
};

}  // namespace varnel
