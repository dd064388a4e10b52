// Named asset registries: groups ("Sound", "Texture") of registration records, each knowing how
// to load, refresh and release its asset. Assets load at registration (preload) or at their
// first lookup. Everything here runs on the game thread; there is no lock.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/String.hpp"

namespace varnel {

struct AssetOperation;

// A registration record.
class IAsset {
 public:
  virtual ~IAsset() = default;
  // Makes the asset available; true when it is (at once when it already was).
  virtual bool load() = 0;
  // The per-frame refresh.
  virtual bool update() = 0;
  // Drops the loaded asset and keeps the registration.
  virtual bool release() = 0;
  virtual const std::vector<String>& tags() const = 0;
};

class IVarnelAsset {
 public:
  virtual ~IVarnelAsset() = default;
  // The per-frame step run by System::Update: `update` of every record.
  virtual void update() = 0;
  // False (logged) when the name is taken: the new record is destroyed, the old one stays.
  // With preload, the result of the record's load.
  virtual bool registerAsset(const String& group, const String& name, std::unique_ptr<IAsset> record, bool preload) = 0;
  // The loaded record, or nullptr when unregistered (logged once) or when loading fails.
  virtual IAsset* get(const String& group, const String& name) = 0;
  virtual bool isRegistered(const String& group, const String& name) const = 0;
  virtual bool preload(const String& group, const String& name) = 0;
  virtual bool preloadByTag(const String& group, const String& tag) = 0;
  virtual bool preloadAll(const String& group) = 0;
  virtual bool release(const String& group, const String& name) = 0;
  virtual bool releaseByTag(const String& group, const String& tag) = 0;
  virtual bool releaseAll(const String& group) = 0;
  virtual void unregister(const String& group, const String& name) = 0;
  virtual void unregisterByTag(const String& group, const String& tag) = 0;
  virtual void unregisterAll(const String& group) = 0;
};

class CAsset final : public IVarnelAsset {
 public:
  void update() override;
  bool registerAsset(const String& group, const String& name, std::unique_ptr<IAsset> record, bool preload) override;
  IAsset* get(const String& group, const String& name) override;
  bool isRegistered(const String& group, const String& name) const override;
  bool preload(const String& group, const String& name) override;
  bool preloadByTag(const String& group, const String& tag) override;
  bool preloadAll(const String& group) override;
  bool release(const String& group, const String& name) override;
  bool releaseByTag(const String& group, const String& tag) override;
  bool releaseAll(const String& group) override;
  void unregister(const String& group, const String& name) override;
  void unregisterByTag(const String& group, const String& tag) override;
  void unregisterAll(const String& group) override;

 private:
  using Group = std::unordered_map<String, std::unique_ptr<IAsset>>;

  Group* findGroup(const String& group, const AssetOperation& op);
  IAsset* findRecord(const String& group, const String& name, const AssetOperation& op);
  template <typename F>
  bool forEachRecord(const String& group, const String* tag, const AssetOperation& op, F&& f);

  std::unordered_map<String, Group> groups_;
};

std::unique_ptr<IVarnelAsset> CreateAssetService();

// The container's registry; nullptr outside its lifetime unless one is set here (tests and
// tools without the container). nullptr restores the container's.
IVarnelAsset* ActiveAssetService();
void SetActiveAssetService(IVarnelAsset* service);

}  // namespace varnel
