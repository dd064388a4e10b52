/*
 * Keeps asset records in named groups and looks them up, loads, releases and removes them by group
 * and name, by tag or by whole group. Operations on existing entries pass an AssetOperation to the
 * find helpers, which log a miss in that operation's words and return null, so callers only turn
 * null into a failure result. Registration takes ownership of a record and creates its group on
 * first use. The free functions at the end choose which service callers reach: an override if one
 * is set, otherwise the engine's own.
 */
#include "engine/asset/AssetService.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"

namespace varnel {

// What an operation says about unregistered groups and names, and how often. Keys below 0 mean
// "log every time" (the unregister operations warn each time).
struct AssetOperation {
  const char16_t* groupEnding;
  const char16_t* assetEnding;
  // Keys 0 to 9 are taken by the constants below, so a new log-once message needs an unused
  // number.
  int groupKey;
  int assetKey;
  LogLevel level = LogLevel::Fail;
};

namespace {
using Op = AssetOperation;

constexpr char16_t kGetGroup[] = u" のアセットを取得しようとしました。";
constexpr char16_t kGetAsset[] = u" を取得しようとしました。";
constexpr char16_t kPreloadGroup[] = u" のアセットをプリロードしようとしました。";
constexpr char16_t kPreloadAsset[] = u" をプリロードしようとしました。";
constexpr char16_t kReleaseGroup[] = u" のアセットをリリースしようとしました。";
constexpr char16_t kReleaseAsset[] = u" をリリースしようとしました。";
constexpr char16_t kUnregisterGroup[] = u" のアセットを登録解除しようとしました。";
constexpr char16_t kUnregisterAsset[] = u" を登録解除しようとしました。";

const Op kGet{kGetGroup, kGetAsset, 0, 1};
const Op kPreload{kPreloadGroup, kPreloadAsset, 2, 3};
// The tag and whole-group operations stop at findGroup, which reads neither the null asset ending
// nor its key.
const Op kPreloadByTag{kPreloadGroup, nullptr, 4, -1};
const Op kPreloadAll{kPreloadGroup, nullptr, 5, -1};
const Op kRelease{kReleaseGroup, kReleaseAsset, 6, 7};
const Op kReleaseByTag{kReleaseGroup, nullptr, 8, -1};
const Op kReleaseAll{kReleaseGroup, nullptr, 9, -1};
const Op kUnregister{kUnregisterGroup, kUnregisterAsset, -1, -1, LogLevel::Warning};

void Report(LogLevel level, const String& text, int key) {
  if (key >= 0)
    Log::WriteOnce(level, text, key);
  else
    Log::Write(level, text);
}

bool HasTag(const IAsset& record, const String& tag) {
  const auto& tags = record.tags();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
}  // namespace

CAsset::Group* CAsset::findGroup(const String& group, const AssetOperation& op) {
  auto it = groups_.find(group);
  if (it != groups_.end()) return &it->second;
  Report(op.level, u"登録されていないアセットグループ " + group + op.groupEnding, op.groupKey);
  return nullptr;
}

// A missing group returns before the name is looked up, so one call logs at most one message. The
// group keeps ownership, and the pointer dangles once the record is unregistered.
IAsset* CAsset::findRecord(const String& group, const String& name, const AssetOperation& op) {
  Group* g = findGroup(group, op);
  if (!g) return nullptr;
  auto it = g->find(name);
  if (it != g->end()) return it->second.get();
  Report(op.level, u"登録されていない " + group + u" アセット \"" + name + u"\"" + op.assetEnding, op.assetKey);
  return nullptr;
}

// f(record) for every record of the group (carrying the tag, when one is given); true when
// the group exists and every call returned true.
template <typename F>
bool CAsset::forEachRecord(const String& group, const String* tag, const AssetOperation& op, F&& f) {
  Group* g = findGroup(group, op);
  if (!g) return false;
  // f runs before the && so that one failure does not skip the rest: with results true, false,
  // true, all three records are visited and the answer is false. An empty group, or a tag no
  // record carries, gives true.
  bool all = true;
  for (auto& [name, record] : *g)
    if (!tag || HasTag(*record, *tag)) all = f(*record) && all;
  return all;
}

// A record's update() must not unregister itself, because the loop still holds its iterator.
void CAsset::update() {
  for (auto& [groupName, group] : groups_)
    for (auto& [name, record] : group) record->update();
}

// False does not always mean unregistered: when preloading fails, the record stays in the group,
// and a retry under the same name is refused as a duplicate. On a duplicate the earlier record is
// kept and the new one destroyed.
bool CAsset::registerAsset(const String& group, const String& name, std::unique_ptr<IAsset> record, bool preload) {
  if (!record) return false;
  Group& g = groups_[group];
  if (g.contains(name)) {
    Log::Write(LogLevel::Fail,
               group + u" アセット名 \"" + name + u"\" はすでに登録されています。違う名前を使用してください。");
    return false;
  }
  IAsset* stored = g.emplace(name, std::move(record)).first->second.get();
  return preload ? stored->load() : true;
}

// Every call runs load(), even for a record loaded before, so load() has to accept repetition.
IAsset* CAsset::get(const String& group, const String& name) {
  IAsset* record = findRecord(group, name, kGet);
  return record && record->load() ? record : nullptr;
}

bool CAsset::isRegistered(const String& group, const String& name) const {
  auto it = groups_.find(group);
  return it != groups_.end() && it->second.contains(name);
}

bool CAsset::preload(const String& group, const String& name) {
  IAsset* record = findRecord(group, name, kPreload);
  return record && record->load();
}

bool CAsset::preloadByTag(const String& group, const String& tag) {
  return forEachRecord(group, &tag, kPreloadByTag, [](IAsset& r) { return r.load(); });
}

bool CAsset::preloadAll(const String& group) {
  return forEachRecord(group, nullptr, kPreloadAll, [](IAsset& r) { return r.load(); });
}

// The entry stays registered, so a later get loads it again.
bool CAsset::release(const String& group, const String& name) {
  IAsset* record = findRecord(group, name, kRelease);
  return record && record->release();
}

bool CAsset::releaseByTag(const String& group, const String& tag) {
  return forEachRecord(group, &tag, kReleaseByTag, [](IAsset& r) { return r.release(); });
}

bool CAsset::releaseAll(const String& group) {
  return forEachRecord(group, nullptr, kReleaseAll, [](IAsset& r) { return r.release(); });
}

void CAsset::unregister(const String& group, const String& name) {
  // The successful lookup proves the group exists, so operator[] cannot create an empty one here.
  if (findRecord(group, name, kUnregister)) groups_[group].erase(name);
}

void CAsset::unregisterByTag(const String& group, const String& tag) {
  if (Group* g = findGroup(group, kUnregister))
    std::erase_if(*g, [&](const auto& entry) { return HasTag(*entry.second, tag); });
}

void CAsset::unregisterAll(const String& group) {
  // The emptied group itself remains, so later lookups report a missing name, not a missing group.
  if (Group* g = findGroup(group, kUnregister)) g->clear();
}

namespace {
std::atomic<IVarnelAsset*> g_activeOverride{nullptr};
}  // namespace

IVarnelAsset* ActiveAssetService() {
  // A single load into a local keeps the test and the returned pointer the same if another thread
  // changes the override in between.
  if (auto* a = g_activeOverride.load()) return a;
  return VarnelEngine::GetAsset();
}

// The pointer is not owned: the service must outlive its use here, and null restores the engine's
// own.
void SetActiveAssetService(IVarnelAsset* service) { g_activeOverride.store(service); }

std::unique_ptr<IVarnelAsset> CreateAssetService() { return std::make_unique<CAsset>(); }

}  // namespace varnel
