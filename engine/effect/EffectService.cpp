/*
 * Keeps visual effects in numbered records and ages, draws and removes them whenever their record
 * is updated. An Effect object shares a handle to one record and forwards its calls to the service
 * by id. Ids index records_ directly; released ones go to freeIds_ and are handed out again.
 * Record 0 is made by init() and stays, so the id of a failed creation still leads to a real
 * record. Ages come from clock_, which tests can replace.
 */
#include "engine/effect/EffectService.hpp"

#include <chrono>

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"

namespace varnel {
namespace {

constexpr double kMaxAge = 10.0;

// Real time; in fast mode (automated runs, frames as fast as they can be drawn) the game's own
// time instead, 1/60 s per frame, so that effects look as they would at that frame when played
// and a run is the same picture for picture on every machine.
uint64_t gameMicroseconds() {
  // Widened to 64 bits before the multiplication, which would overflow 32 bits after 4294 frames.
  // Frame 90 gives 1,500,000 microseconds.
  if (FastMode()) return uint64_t(System::FrameCount()) * 1'000'000 / 60;
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

CEffect::CEffect(EffectClock clock) : clock_(clock ? std::move(clock) : EffectClock(gameMicroseconds)) {}

CEffect::~CEffect() = default;

void CEffect::setClock(EffectClock clock) { clock_ = clock ? std::move(clock) : EffectClock(gameMicroseconds); }

bool CEffect::init() {
  records_.clear();
  freeIds_.clear();
  records_.push_back(std::make_unique<EffectData>());
  if (!records_[0]) {
    Log::Write(LogLevel::Fail, String(u"CEffect: Null Effect の作成に失敗しました。"));
    return false;
  }
  return true;
}

EffectId CEffect::create() {
  // Makes record 0 first if init() has not run, so that a normal record can't receive id 0.
  if (records_.empty()) init();
  auto record = std::make_unique<EffectData>();
  if (!freeIds_.empty()) {
    // The id released last is reused first: after releasing 1 and then 3, the next two creations
    // get 3 and 1. An id kept after its release may therefore name someone else's record.
    const EffectId id = freeIds_.back();
    freeIds_.pop_back();
    records_[id] = std::move(record);
    return id;
  }
  // Ids have 32 bits, so the list must not outgrow them.
  if (records_.size() >= UINT32_MAX) {
    Log::Write(LogLevel::Fail, String(u"CEffect: Effect の作成に失敗しました。"));
    return 0;
  }
  records_.push_back(std::move(record));
  return static_cast<EffectId>(records_.size() - 1);
}

void CEffect::release(EffectId id) {
  // Record 0 is never released. The empty-slot test stops a repeated release from listing the id
  // twice, which would give one record to two owners.
  if (id == 0 || id >= records_.size() || !records_[id]) return;
  records_[id].reset();
  freeIds_.push_back(id);
  Profiler::AssetReleased();
}

CEffect::EffectData* CEffect::find(EffectId id) { return id < records_.size() ? records_[id].get() : nullptr; }

const CEffect::EffectData* CEffect::find(EffectId id) const {
  return id < records_.size() ? records_[id].get() : nullptr;
}

bool CEffect::add(EffectId id, std::unique_ptr<IEffect> effect) {
  EffectData* d = find(id);
  // The effect came in by value, so a refusal destroys it on return.
  if (!d || d->paused || !effect) return false;
  d->entries.push_back({std::move(effect), 0.0});
  return true;
}

void CEffect::pause(EffectId id) {
  if (EffectData* d = find(id)) {
    d->paused = true;
    d->lastTimeStamp = 0;
  }
}

void CEffect::resume(EffectId id) {
  if (EffectData* d = find(id)) d->paused = false;
}

bool CEffect::isPaused(EffectId id) const {
  const EffectData* d = find(id);
  return d && d->paused;
}

std::size_t CEffect::numEffects(EffectId id) const {
  const EffectData* d = find(id);
  return d ? d->entries.size() : 0;
}

double CEffect::getSpeed(EffectId id) const {
  const EffectData* d = find(id);
  return d ? d->speed : 1.0;
}

void CEffect::setSpeed(EffectId id, double speed) {
  if (EffectData* d = find(id)) d->speed = speed;
}

void CEffect::update(EffectId id) {
  EffectData* d = find(id);
  if (!d) return;
  const uint64_t now = clock_();
  // A paused record ages by nothing, yet its effects are still drawn below at their frozen age.
  // The current speed applies to the whole time since the last update: 33,333 microseconds at
  // speed 0.5 become 16,666 after the cut to whole ones.
  const double elapsed = d->paused ? 0.0 : static_cast<double>(now - d->lastTimeStamp) * d->speed;
  // Whole microseconds, as the clock counts them.
  const double dt = static_cast<double>(static_cast<int64_t>(elapsed)) / 1'000'000.0;
  // Also stamped while paused, so time that passed before this update is not added after a resume.
  d->lastTimeStamp = now;
  // Effects may add to this record while they draw: walk by index, never by iterator.
  for (std::size_t i = 0; i < d->entries.size();) {
    Entry& e = d->entries[i];
    e.age += dt;
    // A negative speed can take an age below zero; such an effect waits undrawn and is kept.
    if (e.age < 0) {
      ++i;
      continue;
    }
    // Past ten seconds the effect is removed without another call; at exactly 10.0 it is still
    // drawn. The call may add entries and move the vector's storage, so e must not be used after
    // it.
    const bool keep = e.age <= kMaxAge && d->entries[i].effect->update(d->entries[i].age);
    if (keep) {
      ++i;
    } else {
      // i stays put because the next entry moves into this place; erasing in order also keeps the
      // drawing order.
      d->entries.erase(d->entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void CEffect::clear(EffectId id) {
  if (EffectData* d = find(id)) d->entries.clear();
}

std::size_t CEffect::recordCount() const {
  std::size_t n = 0;
  for (const auto& r : records_) n += r != nullptr;
  return n;
}

// Runs once, when the last Effect copy goes. The service pointer is not owning, so the service
// must outlive its handles.
Effect::Handle::~Handle() {
  if (service && id != 0) service->release(id);
}

Effect::Effect() {
  handle_ = std::make_shared<Handle>();
  // Null when no engine is running; the methods below then do nothing, or answer with false, 0 or
  // a speed of 1.0.
  handle_->service = VarnelEngine::GetEffect();
  if (handle_->service) handle_->id = handle_->service->create();
}

Effect::Effect(IVarnelEffect& service) {
  handle_ = std::make_shared<Handle>();
  handle_->service = &service;
  handle_->id = service.create();
}

bool Effect::addEffect(std::unique_ptr<IEffect> effect) {
  return handle_->service && handle_->service->add(handle_->id, std::move(effect));
}

void Effect::update() const {
  if (handle_->service) handle_->service->update(handle_->id);
}

void Effect::clear() const {
  if (handle_->service) handle_->service->clear(handle_->id);
}

void Effect::pause() const {
  if (handle_->service) handle_->service->pause(handle_->id);
}

void Effect::resume() const {
  if (handle_->service) handle_->service->resume(handle_->id);
}

bool Effect::isPaused() const { return handle_->service && handle_->service->isPaused(handle_->id); }

std::size_t Effect::num_effects() const { return handle_->service ? handle_->service->numEffects(handle_->id) : 0; }

void Effect::setSpeed(double speed) const {
  if (handle_->service) handle_->service->setSpeed(handle_->id, speed);
}

double Effect::getSpeed() const { return handle_->service ? handle_->service->getSpeed(handle_->id) : 1.0; }

std::unique_ptr<IVarnelEffect> CreateEffectService() { return std::make_unique<CEffect>(); }

}  // namespace varnel
