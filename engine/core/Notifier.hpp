// The request slot between the game thread and the main thread: the game thread posts a
// request (a message box), the main thread serves it in its next loop pass.
#pragma once

#include <atomic>
#include <cstdint>

namespace varnel {

class IVarnelNotifier {
 public:
  virtual ~IVarnelNotifier() = default;
  virtual void post(int32_t kind) = 0;
  virtual int32_t poll() const = 0;
  virtual void complete(int32_t result) = 0;
  // The stored result once no request is pending; nullopt-like -1 sentinel is not used: callers
  // ask `pending()` first.
  virtual int32_t take() const = 0;
  virtual bool pending() const = 0;
};

class CNotifier final : public IVarnelNotifier {
 public:
  static constexpr int32_t kMessageBox = 1;

  void post(int32_t kind) override;
  int32_t poll() const override;
  void complete(int32_t result) override;
  int32_t take() const override;
  bool pending() const override { return pending_.load() == 1; }

 private:
  std::atomic<int32_t> pending_{0};
  std::atomic<int32_t> kind_{0};
  std::atomic<int32_t> result_{0};
};

}  // namespace varnel
