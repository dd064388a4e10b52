// Frame rate, per-frame draw counters and the asset-churn check: if in each of the last 30
// frames some media object was both created and released, the code is probably recreating
// assets every frame, and the program is stopped with a warning.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace varnel {

struct DrawStats {
  uint32_t drawCalls = 0;
  uint32_t triangles = 0;
  uint32_t vertices = 0;
  uint32_t stateChanges = 0;
};

class IVarnelProfiler {
 public:
  virtual ~IVarnelProfiler() = default;
  virtual bool init() = 0;
  virtual void countFrame() = 0;
  virtual void resetDrawStats() = 0;
  virtual int getFrameRate() const = 0;
  virtual void onAssetCreated() = 0;
  virtual void onAssetReleased() = 0;
  virtual bool checkAssetChurn() = 0;
  virtual DrawStats getDrawStats() const = 0;
  virtual void addDrawCalls(uint32_t n) = 0;
  virtual void addTriangles(uint32_t n) = 0;
  virtual void addVertices(uint32_t n) = 0;
  virtual void addStateChanges(uint32_t n) = 0;
};

class CProfiler final : public IVarnelProfiler {
 public:
  static constexpr int kRing = 30;

  bool init() override;
  void countFrame() override;
  void resetDrawStats() override;
  int getFrameRate() const override { return frameRate_; }
  void onAssetCreated() override { created_[0].fetch_add(1, std::memory_order_relaxed); }
  void onAssetReleased() override { released_[0].fetch_add(1, std::memory_order_relaxed); }
  bool checkAssetChurn() override;
  // The counters of the last finished frame.
  DrawStats getDrawStats() const override { return previous_; }
  void addDrawCalls(uint32_t n) override { current_.drawCalls += n; }
  void addTriangles(uint32_t n) override { current_.triangles += n; }
  void addVertices(uint32_t n) override { current_.vertices += n; }
  void addStateChanges(uint32_t n) override { current_.stateChanges += n; }

  void enableWarning(bool on) { warning_ = on; }

 private:
  int frameCount_ = 0;
  int frameRate_ = 0;
  unsigned int windowStart_ = 0;
  bool warning_ = true;
  std::array<std::atomic<uint32_t>, kRing> created_{};
  std::array<std::atomic<uint32_t>, kRing> released_{};
  DrawStats current_{};
  DrawStats previous_{};
};

namespace Profiler {
void EnableWarning(bool on);
int FrameRate();
// Media services report their objects here.
void AssetCreated();
void AssetReleased();
}  // namespace Profiler

}  // namespace varnel
