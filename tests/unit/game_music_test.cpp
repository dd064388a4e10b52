// The game's music helpers: loading from the archive, whole-track loops, blocking fade-ins, and
// registry records that load archive entries.
#include <gtest/gtest.h>

#include <vector>

#include "audio_helpers.hpp"
#include "engine/asset/AssetService.hpp"
#include "game/support/Music.hpp"

using namespace varnel;
using namespace lanternfall;
using audiotest::MakeWave;
using audiotest::OfflineSound;

TEST(MusicTrack, LoopsAWholeSixtySecondTrackFromZeroTo2645559) {
  OfflineSound out;
  MusicTrack track;
  track.sound = Sound(Wave(60 * 44100, 44100));
  loopWholeTrack(track);
  EXPECT_TRUE(track.sound.isLoop());
  EXPECT_EQ(track.sound.loopRange(), (std::pair<int64_t, int64_t>{0, 2645559}));
}

TEST(MusicTrack, FadeInRaisesTheVolumeOverNPlusOneFrames) {
  OfflineSound out;
  MusicTrack track;
  track.sound = Sound(MakeWave(44100, [](std::size_t) { return 1000; }));
  track.volume = 0.4;
  std::vector<double> volumes;
  EXPECT_TRUE(playWithFadeIn(track, 10, [&] {
    volumes.push_back(track.sound.getVolume());
    return true;
  }));
  ASSERT_EQ(volumes.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(volumes[i], 0.04 * i, 1e-12) << i;
  EXPECT_EQ(volumes.back(), 0.4);
  EXPECT_TRUE(track.sound.isPlaying());
}

TEST(MusicTrack, FadeInStopsWhenTheProgramEnds) {
  OfflineSound out;
  MusicTrack track;
  track.sound = Sound(MakeWave(100, [](std::size_t) { return 1000; }));
  track.volume = 0.5;
  for (int closeAt : {1, 4}) {
    int calls = 0;
    EXPECT_TRUE(playWithFadeIn(track, 10, [&] { return ++calls < closeAt; }));
    EXPECT_EQ(calls, closeAt);
  }
}

namespace {
// The game's archive is built into the test binary as resource 1010 when the content exists.
bool HasGameArchive() { return FileArchive(u"/1010").isOpen(); }
}  // namespace

TEST(MusicTrack, LoadsFromTheArchiveAndKeepsVolumesNonNegative) {
  if (!HasGameArchive()) GTEST_SKIP() << "no game archive in this build";
  OfflineSound out;
  const FileArchive archive(u"/1010");
  MusicTrack track;
  loadTrack(track, archive, u"EngAssets/sound/original/original/kaze.wav", -1);
  EXPECT_FALSE(track.sound.isEmpty());
  EXPECT_EQ(track.volume, 0.0);
  EXPECT_EQ(track.sound.getVolume(), 0.0);
  loadTrack(track, archive, u"EngAssets/sound/none.mp3", 0.4);
  EXPECT_TRUE(track.sound.isEmpty()) << "a missing entry leaves a silent track";
}

TEST(ArchiveSound, RegisteredEntriesLoadOnLookup) {
  if (!HasGameArchive()) GTEST_SKIP() << "no game archive in this build";
  OfflineSound out;
  CAsset registry;
  SetActiveAssetService(&registry);
  EXPECT_TRUE(
      SoundAsset::Register(u"seDiary", registerArchiveSound(u"/1010", u"EngAssets/sound/se_old_pack00/paper01.wav")));
  EXPECT_TRUE(SoundAsset::Register(u"seNone", registerArchiveSound(u"/1010", u"EngAssets/sound/none.wav")));
  EXPECT_FALSE(SoundAsset(u"seDiary").isEmpty());
  EXPECT_TRUE(SoundAsset(u"seNone").isEmpty());
  SetActiveAssetService(nullptr);
}
