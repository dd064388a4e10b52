// Sounds registered under names in the registry's "Sound" group and fetched anywhere by name.
// Every SoundAsset of one name shares the record's Sound.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/asset/AssetService.hpp"
#include "engine/asset/FileWatcher.hpp"
#include "engine/audio/Sound.hpp"

namespace varnel {

struct SoundAssetData final : IAsset {
  static constexpr uint8_t kReloadOnChange = 0x01;
  static constexpr uint8_t kPreload = 0x02;

  double maxSpeed = 2.0;
  String path;
  SoundLoop loop;
  bool monoFilter = false;
  FileWatcher fileMonitor;
  Sound sound;
  std::vector<String> tagList;
  uint8_t flags = 0;
  // Each replaces the default behaviour of its operation.
  std::function<bool(SoundAssetData&)> onLoad;
  std::function<bool(SoundAssetData&)> onUpdate;
  std::function<bool(SoundAssetData&)> onRelease;

  bool load() override;
  bool update() override;
  bool release() override;
  const std::vector<String>& tags() const override { return tagList; }
};

class SoundAsset : public Sound {
 public:
  static constexpr const char16_t* kGroup = u"Sound";

  SoundAsset() = default;
  // The registered sound of that name, loading it on first use; the null sound when the name is
  // unknown or fails to load.
  explicit SoundAsset(const String& name);

  // Registers a copy of `data`, preloading when its flag bit 1 is set.
  static bool Register(const String& name, const SoundAssetData& data);
  static bool IsRegistered(const String& name);
  static bool Release(const String& name);
  static void Unregister(const String& name);
};

}  // namespace varnel
