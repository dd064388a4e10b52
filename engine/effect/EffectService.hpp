// The effect manager: collections of short-lived visual effects, each asked once per update to
// advance to its age in seconds and draw itself, removed when it says so or after ten seconds.
// The game owns its `Effect` objects and updates them where in its drawing they should appear.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace varnel {

// What a visual effect implements: draw itself for age t (seconds); false to be removed.
class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual bool update(double t) = 0;
};

using EffectId = uint32_t;

class IVarnelEffect {
 public:
  virtual ~IVarnelEffect() = default;
  virtual bool init() = 0;
  virtual EffectId create() = 0;
  virtual void release(EffectId id) = 0;
  // Takes ownership; refused (and deleted) while the record is paused.
  virtual bool add(EffectId id, std::unique_ptr<IEffect> effect) = 0;
  virtual void pause(EffectId id) = 0;
  virtual void resume(EffectId id) = 0;
  virtual bool isPaused(EffectId id) const = 0;
  virtual std::size_t numEffects(EffectId id) const = 0;
  virtual double getSpeed(EffectId id) const = 0;
  virtual void setSpeed(EffectId id, double speed) = 0;
  virtual void update(EffectId id) = 0;
  virtual void clear(EffectId id) = 0;
};

// Microseconds from a monotonic clock; replaceable so tests can give exact ages.
using EffectClock = std::function<uint64_t()>;

class CEffect final : public IVarnelEffect {
 public:
  explicit CEffect(EffectClock clock = {});
  ~CEffect() override;

  bool init() override;
  EffectId create() override;
  void release(EffectId id) override;
  bool add(EffectId id, std::unique_ptr<IEffect> effect) override;
  void pause(EffectId id) override;
  void resume(EffectId id) override;
  bool isPaused(EffectId id) const override;
  std::size_t numEffects(EffectId id) const override;
  double getSpeed(EffectId id) const override;
  void setSpeed(EffectId id, double speed) override;
  void update(EffectId id) override;
  void clear(EffectId id) override;

  void setClock(EffectClock clock);
  // Live records, the null record included.
  std::size_t recordCount() const;

 private:
  struct Entry {
    std::unique_ptr<IEffect> effect;
    double age = 0;
  };
  struct EffectData {
    std::vector<Entry> entries;
    uint64_t lastTimeStamp = 0;
    double speed = 1.0;
    bool paused = false;
  };

  EffectData* find(EffectId id);
  const EffectData* find(EffectId id) const;

  EffectClock clock_;
  std::vector<std::unique_ptr<EffectData>> records_;  // index = id; empty slots are free
  std::vector<EffectId> freeIds_;
};

// A shared handle to one record of the effect service; the last copy releases the record and
// every effect still running in it. A failed creation gives the null effect (id 0).
class Effect {
 public:
  Effect();
  explicit Effect(IVarnelEffect& service);

  template <typename T, typename... Args>
  bool add(Args&&... args) {
    return addEffect(std::make_unique<T>(std::forward<Args>(args)...));
  }
  bool addEffect(std::unique_ptr<IEffect> effect);
  void update() const;
  void clear() const;
  void pause() const;
  void resume() const;
  bool isPaused() const;
  std::size_t num_effects() const;
  void setSpeed(double speed) const;
  double getSpeed() const;
  EffectId id() const { return handle_ ? handle_->id : 0; }

 private:
  struct Handle {
    IVarnelEffect* service = nullptr;
    EffectId id = 0;
    ~Handle();
  };
  std::shared_ptr<Handle> handle_;
};

std::unique_ptr<IVarnelEffect> CreateEffectService();

}  // namespace varnel
