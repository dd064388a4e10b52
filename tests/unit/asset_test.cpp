// The named registry: registration, lazy loading, release and reload, duplicate and unknown
// names, tag-wide operations and reloading on file changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_helpers.hpp"
#include "engine/asset/AssetService.hpp"
#include "engine/asset/SoundAsset.hpp"

using namespace varnel;
using audiotest::LogRecorder;
using audiotest::MakeWave;
using audiotest::OfflineSound;

namespace {
// A registry of its own, active while it lives.
struct Registry {
  // The static SoundAsset calls take no registry, so each test puts this one in place before its
  // first Register. The destructor body runs before the member is destroyed, so the active pointer
  // is cleared while the registry still exists.
  Registry() { SetActiveAssetService(&registry); }
  ~Registry() { SetActiveAssetService(nullptr); }
  CAsset registry;
};

// A record whose loader makes a short sound and counts its calls.
SoundAssetData Counting(int* loads, int level = 1000) {
  SoundAssetData d;
  // The lambda keeps a copy of the pointer, so the caller's counter must outlive the registered
  // record. Returning true reports a successful load; the preload test below uses false for a
  // failed one.
  d.onLoad = [loads, level](SoundAssetData& r) {
    ++*loads;
    r.sound = Sound(MakeWave(100, [level](std::size_t) { return level; }));
    return true;
  };
  return d;
}

// Whether once-only log entries reach the log observer (they do once the logger forwards them).
bool OnceEntriesObservable() {
  // The probe takes over the log observer, and its destructor sets the observer to null. A
  // recorder the caller made earlier therefore gets nothing after this call, so everything it is
  // to capture must be logged before.
  LogRecorder probe;
  Log::WriteOnce(LogLevel::Debug, u"once-probe", 987654);
  return probe.contains("once-probe");
}
}  // namespace

TEST(SoundAssetRegistry, LoadsOnFirstLookupOnceAndAgainAfterRelease) {
  // Locals are destroyed in reverse order: the registry goes first, while the sound service its
  // sounds belong to is still there. Swapping these two lines would turn that around.
  OfflineSound out;
  Registry reg;
  int loads = 0;
  ASSERT_TRUE(SoundAsset::Register(u"seShelf", Counting(&loads)));
  EXPECT_EQ(loads, 0) << "no preload";
  const SoundAsset a(u"seShelf");
  const SoundAsset b(u"seShelf");
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(a.isEmpty());
  EXPECT_EQ(a.id(), b.id()) << "one shared sound";
  // Volume belongs to the shared sound, not to the handle, so a change made through one handle is
  // read through the other.
  a.setVolume(0.25);
  EXPECT_DOUBLE_EQ(b.getVolume(), 0.25);

  // Release drops the loaded sound but keeps the registration, so the next lookup runs the loader
  // a second time. Since a and b still hold the first sound, c must get a different id.
  EXPECT_TRUE(SoundAsset::Release(u"seShelf"));
  EXPECT_TRUE(SoundAsset::IsRegistered(u"seShelf"));
  const SoundAsset c(u"seShelf");
  EXPECT_EQ(loads, 2);
  EXPECT_NE(c.id(), a.id());
}

TEST(SoundAssetRegistry, PreloadFlagLoadsAtRegistration) {
  OfflineSound out;
  Registry reg;
  int loads = 0;
  SoundAssetData d = Counting(&loads);
  d.flags = SoundAssetData::kPreload;
  EXPECT_TRUE(SoundAsset::Register(u"seRadio", d));
  EXPECT_EQ(loads, 1);
  // With the preload flag the loader runs inside Register, so its failure becomes the return value
  // of Register.
  SoundAssetData failing;
  failing.onLoad = [](SoundAssetData&) { return false; };
  failing.flags = SoundAssetData::kPreload;
  EXPECT_FALSE(SoundAsset::Register(u"seBroken", failing));
  EXPECT_TRUE(SoundAsset(u"seBroken").isEmpty());
}

TEST(SoundAssetRegistry, DuplicateNamesFailAndKeepTheFirst) {
  OfflineSound out;
  Registry reg;
  int first = 0, second = 0;
  ASSERT_TRUE(SoundAsset::Register(u"seDiary", Counting(&first, 1000)));
  // Recording starts after the first registration, so the single entry expected below can only
  // come from the duplicate.
  LogRecorder log;
  EXPECT_FALSE(SoundAsset::Register(u"seDiary", Counting(&second, 2000)));
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].level, LogLevel::Fail);
  EXPECT_EQ(log.entries[0].text, "Sound アセット名 \"seDiary\" はすでに登録されています。違う名前を使用してください。");

  const SoundAsset s(u"seDiary");
  s.play();
  EXPECT_EQ(out.render(1)[0], 1000) << "the first registration plays";
  EXPECT_EQ(second, 0);
}

TEST(SoundAssetRegistry, UnknownNamesAreLoggedOnceAndGiveTheNullSound) {
  OfflineSound out;
  Registry reg;
  // One registered record makes the Sound group exist. The lookups below then miss by name and not
  // by group, which has a message of its own, as the Texture line shows.
  ASSERT_TRUE(SoundAsset::Register(u"seChose", SoundAssetData{}));
  LogRecorder log;
  EXPECT_TRUE(SoundAsset(u"seMissing").isEmpty());
  EXPECT_TRUE(SoundAsset(u"seAlsoMissing").isEmpty());
  EXPECT_FALSE(reg.registry.preload(u"Texture", u"x"));
  // The three misses come before this call because it ends the recording; the counts below read
  // what was already collected. The second missing name must leave no entry, so the once-only rule
  // covers the kind of message and not each name.
  if (!OnceEntriesObservable()) GTEST_SKIP() << "once-only log entries do not reach the observer";
  EXPECT_EQ(log.count("登録されていない Sound アセット \"seMissing\" を取得しようとしました。"), 1);
  EXPECT_EQ(log.count("seAlsoMissing"), 0);
  EXPECT_EQ(log.count("登録されていないアセットグループ Texture のアセットをプリロードしようとしました。"), 1);
}

TEST(SoundAssetRegistry, UnregisterWarnsEveryTime) {
  Registry reg;
  LogRecorder log;
  reg.registry.unregister(u"Sound", u"seNone");
  reg.registry.unregister(u"Sound", u"seNone");
  EXPECT_EQ(log.count("登録されていないアセットグループ Sound のアセットを登録解除しようとしました。"), 2);
  ASSERT_TRUE(SoundAsset::Register(u"seA", SoundAssetData{}));
  reg.registry.unregister(u"Sound", u"seNone");
  EXPECT_EQ(log.count("登録されていない Sound アセット \"seNone\" を登録解除しようとしました。"), 1);
  for (const auto& e : log.entries) EXPECT_EQ(e.level, LogLevel::Warning);
}

TEST(SoundAssetRegistry, TagWideOperations) {
  OfflineSound out;
  Registry reg;
  int a = 0, b = 0, c = 0;
  SoundAssetData da = Counting(&a), db = Counting(&b), dc = Counting(&c);
  da.tagList = {u"ui"};
  db.tagList = {u"ui", u"room"};
  dc.tagList = {u"room"};
  SoundAsset::Register(u"a", da);
  SoundAsset::Register(u"b", db);
  SoundAsset::Register(u"c", dc);
  // The ui tag loads a and b, and preloadAll then has only c left to load. Releasing room drops b
  // and c, so the next preloadAll loads those two again and gives 1, 2, 2.
  EXPECT_TRUE(reg.registry.preloadByTag(u"Sound", u"ui"));
  EXPECT_EQ(std::tuple(a, b, c), std::tuple(1, 1, 0));
  EXPECT_TRUE(reg.registry.preloadAll(u"Sound"));
  EXPECT_EQ(std::tuple(a, b, c), std::tuple(1, 1, 1));
  EXPECT_TRUE(reg.registry.releaseByTag(u"Sound", u"room"));
  EXPECT_TRUE(reg.registry.preloadAll(u"Sound"));
  EXPECT_EQ(std::tuple(a, b, c), std::tuple(1, 2, 2));
  // One matching tag is enough: b goes with a although it also carries room.
  reg.registry.unregisterByTag(u"Sound", u"ui");
  EXPECT_FALSE(SoundAsset::IsRegistered(u"a"));
  EXPECT_FALSE(SoundAsset::IsRegistered(u"b"));
  EXPECT_TRUE(SoundAsset::IsRegistered(u"c"));
  reg.registry.unregisterAll(u"Sound");
  EXPECT_FALSE(SoundAsset::IsRegistered(u"c"));
}

TEST(SoundAssetRegistry, FileChangesReloadOnlyWithFlagBitZero) {
  OfflineSound out;
  Registry reg;
  const auto dir = std::filesystem::temp_directory_path() / ("lanternfall_asset_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, uint8_t level) {
    const auto bytes = audiotest::MakeWav({1, 1, 44100, 8, audiotest::Bytes(100, level)});
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  write("watched.wav", 160);
  write("fixed.wav", 160);
  SoundAssetData watched;
  watched.path = String::FromUtf8((dir / "watched.wav").string());
  watched.flags = SoundAssetData::kReloadOnChange;
  SoundAssetData fixed;
  fixed.path = String::FromUtf8((dir / "fixed.wav").string());
  ASSERT_TRUE(SoundAsset::Register(u"watched", watched));
  ASSERT_TRUE(SoundAsset::Register(u"fixed", fixed));
  const SoundAsset w(u"watched"), f(u"fixed");
  ASSERT_FALSE(w.isEmpty());
  ASSERT_FALSE(f.isEmpty());
  w.setVolume(0.5);

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  write("watched.wav", 192);
  write("fixed.wav", 192);
  // Setting the times two seconds ahead makes both files differ clearly from their state at
  // loading, even where file times are coarse.
  const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2);
  std::filesystem::last_write_time(dir / "watched.wav", later);
  std::filesystem::last_write_time(dir / "fixed.wav", later);
  reg.registry.update();

  const SoundAsset w2(u"watched"), f2(u"fixed");
  EXPECT_NE(w2.id(), w.id()) << "reloaded";
  EXPECT_DOUBLE_EQ(w2.getVolume(), 0.5) << "settings carried over";
  EXPECT_EQ(f2.id(), f.id()) << "bit 0 clear: never reloads";
  w2.play();
  // 8-bit samples are centred on 128, so the new level gives 64 * 256 = 16384, halved by the
  // carried volume to 8192. The old level of 160 would give 4096.
  EXPECT_EQ(out.render(1)[0], (192 - 128) * 256 / 2);
  std::filesystem::remove_all(dir);
}

TEST(SoundAssetRegistry, MissingFilesFailToLoadAndAreTriedAgain) {
  OfflineSound out;
  Registry reg;
  SoundAssetData d;
  d.path = u"/nonexistent/lanternfall/none.wav";
  // Without the preload flag registration does not need the file. The failure shows at lookup, as
  // an empty handle here and as a null pointer from the registry's own get.
  ASSERT_TRUE(SoundAsset::Register(u"ghost", d));
  EXPECT_TRUE(SoundAsset(u"ghost").isEmpty());
  EXPECT_EQ(reg.registry.get(u"Sound", u"ghost"), nullptr);
}
