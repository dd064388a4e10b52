// The optional start-up splash: shown only when the executable carries resource 101. This
// program does not, so start() finds nothing and the splash never appears.
#pragma once

#include <atomic>
#include <thread>

namespace varnel {

class IVarnelSplash {
 public:
  virtual ~IVarnelSplash() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
};

class CSplash final : public IVarnelSplash {
 public:
  ~CSplash() override { stop(); }
  void start() override;
  void stop() override;

 private:
  std::atomic<bool> stopFlag_{false};
  std::thread thread_;
};

}  // namespace varnel
