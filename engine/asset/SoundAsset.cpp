/*
 * Loads, refreshes and releases named sounds, and gives access to them through the active
 * registry. A record's own callbacks take precedence over the default file handling. The default
 * load starts watching a native file once it has decoded, and update polls that watch to reload
 * the sound in place. The static functions report failure when no registry is active.
 */
#include "engine/asset/SoundAsset.hpp"

#include "engine/io/BinaryReader.hpp"
#include "engine/io/FileSystem.hpp"

namespace varnel {

namespace {
Sound LoadFrom(const SoundAssetData& d) {
  return Sound(std::make_shared<BinaryReader>(d.path), d.loop, d.monoFilter, d.maxSpeed);
}
}  // namespace

bool SoundAssetData::load() {
  if (!sound.isEmpty()) return true;
  if (onLoad) return onLoad(*this);
  if (!FileSystem::Exists(path)) return false;
  sound = LoadFrom(*this);
  if (!sound.isEmpty() && !IsResourcePath(path)) fileMonitor.watch(path);
  return !sound.isEmpty();
}

bool SoundAssetData::update() {
  if (!(flags & kReloadOnChange)) return true;
  if (onUpdate) return onUpdate(*this);
  // A sound that was never loaded or has no path is nothing to refresh, and this is not a failure.
  if (sound.isEmpty() || path.isEmpty()) return true;
  if (fileMonitor.modified()) {
    // Carry what the player hears across the reload.
    const bool playing = sound.isPlaying();
    const auto [left, right] = sound.getVolumeLR();
    const double speed = sound.getSpeed();
    const bool looping = sound.isLoop();
    const auto [loopBegin, loopEnd] = sound.loopRange();
    const int64_t position = sound.samplesPlayed();
    sound = LoadFrom(*this);
    if (!sound.isEmpty()) {
      const double rate = sound.sampleRate();
      // loopRange gives samples while setLoop takes seconds: at 44,100 Hz a loop end of 88,200
      // becomes 2.0.
      sound.setLoop(looping, loopBegin / rate, loopEnd / rate);
      sound.setVolume(left, right);
      sound.setSpeed(speed);
      sound.setPosition(position);
      if (playing) sound.play();
    }
    fileMonitor.watch(path);
  }
  return !sound.isEmpty();
}

bool SoundAssetData::release() {
  if (onRelease) return onRelease(*this);
  sound.release();
  return true;
}

SoundAsset::SoundAsset(const String& name) {
  auto* registry = ActiveAssetService();
  if (!registry) return;
  // A missing record or one of another type casts to null and leaves this the null sound.
  if (auto* record = dynamic_cast<SoundAssetData*>(registry->get(kGroup, name))) Sound::operator=(record->sound);
}

bool SoundAsset::Register(const String& name, const SoundAssetData& data) {
  auto* registry = ActiveAssetService();
  if (!registry) return false;
  // With preload, false can mean a taken name or a failed load.
  return registry->registerAsset(kGroup, name, std::make_unique<SoundAssetData>(data),
                                 (data.flags & SoundAssetData::kPreload) != 0);
}

bool SoundAsset::IsRegistered(const String& name) {
  auto* registry = ActiveAssetService();
  return registry && registry->isRegistered(kGroup, name);
}

bool SoundAsset::Release(const String& name) {
  auto* registry = ActiveAssetService();
  return registry && registry->release(kGroup, name);
}

void SoundAsset::Unregister(const String& name) {
  if (auto* registry = ActiveAssetService()) registry->unregister(kGroup, name);
}

}  // namespace varnel
