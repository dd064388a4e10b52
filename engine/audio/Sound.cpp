/*
 * Forwards operations on a sound handle to whichever sound service is active at the moment of the
 * call, identified by the id the handle shares. The constructors have the service create a record
 * and adopt wraps its id in a shared Handle, whose destructor gives the id back. Queries made
 * without a service answer with a fixed fallback. The two volume namespaces reach the service's
 * master volume and its mixer in the same way.
 */
#include "engine/audio/Sound.hpp"

#include <algorithm>

#include "engine/core/Profiler.hpp"

namespace varnel {

namespace {
// Commands go to the active service; without one (no engine) they do nothing.
template <typename F>
void Do(F&& f) {
  if (auto* s = ActiveSoundService()) f(*s);
}
// R is deduced from the fallback alone and the service's answer is converted to it, so the
// fallback must have the exact result type, hence int64_t{0} rather than 0.
template <typename R, typename F>
R Ask(R fallback, F&& f) {
  auto* s = ActiveSoundService();
  return s ? f(*s) : fallback;
}

const Wave& SoundWave(uint32_t id) {
  // Static, so that the returned reference outlives the call when there is no service.
  static const Wave empty;
  auto* s = ActiveSoundService();
  return s ? s->wave(id) : empty;
}
}  // namespace

// The service is looked up again here rather than remembered, so the id goes to the one active
// when the last copy dies.
Sound::Handle::~Handle() {
  if (id == 0) return;
  if (auto* s = ActiveSoundService()) s->release(id);
  Profiler::AssetReleased();
}

Sound::Sound(const ReaderPtr& reader, const SoundLoop& loop, bool monoFilter, double maxSpeed) {
  Profiler::AssetCreated();
  // Decoding comes before the service lookup, so the reader is consumed even when no service is
  // active.
  const Wave wave = DecodeWave(reader);
  if (auto* s = ActiveSoundService()) adopt(s->create(wave, loop, monoFilter, maxSpeed));
}

Sound::Sound(const Wave& wave, const SoundLoop& loop, bool monoFilter, double maxSpeed) {
  Profiler::AssetCreated();
  if (auto* s = ActiveSoundService()) adopt(s->create(wave, loop, monoFilter, maxSpeed));
}

void Sound::adopt(uint32_t id) {
  // With id 0 handle_ stays empty, so isEmpty() is true and no release will follow.
  if (id != 0) handle_ = std::make_shared<Handle>(id);
}

void Sound::play(double fadeSeconds) const {
  Do([&](IVarnelSound& s) { s.play(id(), fadeSeconds); });
}
void Sound::pause(double fadeSeconds) const {
  Do([&](IVarnelSound& s) { s.pause(id(), fadeSeconds); });
}
void Sound::stop(double fadeSeconds) const {
  Do([&](IVarnelSound& s) { s.stop(id(), fadeSeconds); });
}
bool Sound::isPlaying() const {
  return Ask(false, [&](IVarnelSound& s) { return s.isPlaying(id()); });
}
bool Sound::isPaused() const {
  return Ask(false, [&](IVarnelSound& s) { return s.isPaused(id()); });
}
void Sound::setVolume(double left, double right) const {
  Do([&](IVarnelSound& s) { s.setVolume(id(), left, right); });
}
std::pair<double, double> Sound::getVolumeLR() const {
  return Ask(std::pair{0.0, 0.0}, [&](IVarnelSound& s) { return s.getVolume(id()); });
}
double Sound::getVolume() const {
  // Volumes of 1.0 left and 0.5 right give 0.75.
  const auto [l, r] = getVolumeLR();
  return (l + r) / 2;
}
void Sound::setSpeed(double speed) const {
  Do([&](IVarnelSound& s) { s.setSpeed(id(), speed); });
}
double Sound::getSpeed() const {
  return Ask(1.0, [&](IVarnelSound& s) { return s.getSpeed(id()); });
}
bool Sound::isLoop() const {
  return Ask(false, [&](IVarnelSound& s) { return s.isLoop(id()); });
}
std::pair<int64_t, int64_t> Sound::loopRange() const {
  return Ask(std::pair<int64_t, int64_t>{0, 0}, [&](IVarnelSound& s) { return s.loopRange(id()); });
}
bool Sound::playMulti(double volume, double speed) const {
  return Ask(false, [&](IVarnelSound& s) { return s.playMulti(id(), volume, speed); });
}
int64_t Sound::samplesPlayed() const {
  return Ask(int64_t{0}, [&](IVarnelSound& s) { return s.position(id()); });
}
void Sound::setPosition(int64_t frame) const {
  Do([&](IVarnelSound& s) { s.setPosition(id(), frame); });
}

void Sound::setGroup(VoiceGroup group) const {
  Do([&](IVarnelSound& s) { s.setGroup(id(), group); });
}

void Sound::setLoop(bool enabled, double beginSeconds, double endSeconds) const {
  auto* s = ActiveSoundService();
  if (!s) return;
  // The rate comes from the decoded wave: 1.5 s at 44100 Hz becomes frame 66150. The service does
  // the range checks.
  const double rate = sampleRate();
  s->setLoop(id(), enabled, static_cast<int64_t>(beginSeconds * rate), static_cast<int64_t>(endSeconds * rate));
}

int64_t Sound::samples() const { return static_cast<int64_t>(SoundWave(id()).size()); }
uint32_t Sound::sampleRate() const { return SoundWave(id()).sampleRate(); }
double Sound::lengthSec() const { return SoundWave(id()).lengthSec(); }

namespace MasterVolume {
double Get() {
  auto* s = ActiveSoundService();
  return s ? s->getMasterVolume() : 1.0;
}
void Set(double volume) {
  if (auto* s = ActiveSoundService()) s->setMasterVolume(std::clamp(volume, 0.0, 1.0));
}
}  // namespace MasterVolume

namespace PlayerVolume {
double Get(VoiceGroup group) {
  auto* s = ActiveSoundService();
  // Without a mixer to ask, the gain reads as 1, which changes nothing.
  return s ? s->outputMixer().groupGain(group) : 1.0;
}
void Set(VoiceGroup group, double volume) {
  if (auto* s = ActiveSoundService())
    s->outputMixer().setGroupGain(group, static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}
bool Muted() {
  auto* s = ActiveSoundService();
  // No service counts as not muted.
  return s && s->outputMixer().muted();
}
void SetMuted(bool muted) {
  if (auto* s = ActiveSoundService()) s->outputMixer().setMuted(muted);
}
}  // namespace PlayerVolume

}  // namespace varnel
