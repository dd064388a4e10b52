// The game's music helpers: loading from the archive, whole-track loops, blocking fade-ins,
// registry records that load archive entries, and music decoded on worker threads until its
// first play.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio_helpers.hpp"
#include "engine/asset/AssetService.hpp"
#include "engine/core/Log.hpp"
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

namespace {
// Entries the log gets while it lives, as UTF-8.
struct SeenLog {
  SeenLog() {
    Log::SetObserver([this](LogLevel, const String& text) {
      std::lock_guard lock(mutex);
      lines.push_back(text.toUtf8());
    });
  }
  ~SeenLog() { Log::SetObserver(nullptr); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

// The first line holding `part`, or the number of lines.
std::size_t IndexOf(const std::vector<std::string>& lines, std::string_view part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return i;
  return lines.size();
}
}  // namespace

// A wave decoded ahead (while the engine starts) is what the first load takes, and what its
// decoding logged is written then, not before; a load after a release decodes the entry anew.
TEST(ArchiveSound, APreparedWaveIsTakenAtTheFirstLoadWithItsMessages) {
  if (!HasGameArchive()) GTEST_SKIP() << "no game archive in this build";
  OfflineSound out;
  CAsset registry;
  SetActiveAssetService(&registry);
  const String entry = u"EngAssets/sound/se_old_pack00/paper01.wav";
  auto prepared = std::make_shared<PreparedWave>();
  auto missing = std::make_shared<PreparedWave>();
  std::thread([&] {
    const FileArchive archive(u"/1010");
    Log::HoldOnThisThread(&prepared->log);
    prepared->wave = MakeWave(1234, [](std::size_t) { return 1000; });
    Log::Write(LogLevel::Info, std::string_view("decoded ahead"));
    Log::HoldOnThisThread(&missing->log);
    missing->wave = DecodeWave(archive.load(u"EngAssets/sound/none.wav"));
    Log::HoldOnThisThread(nullptr);
  }).join();

  SeenLog log;
  ASSERT_TRUE(SoundAsset::Register(u"seAhead", registerArchiveSound(u"/1010", entry, prepared)));
  ASSERT_TRUE(SoundAsset::Register(u"seNone", registerArchiveSound(u"/1010", u"EngAssets/sound/none.wav", missing)));
  EXPECT_TRUE(log.take().empty()) << "nothing is written before the first load";
  EXPECT_EQ(SoundAsset(u"seAhead").samples(), 1234) << "the prepared wave, not the entry";
  EXPECT_EQ(log.take(), std::vector<std::string>{"decoded ahead"});
  EXPECT_TRUE(SoundAsset(u"seNone").isEmpty());
  const auto missingLines = log.take();
  EXPECT_FALSE(missingLines.empty());
  // The same messages as a missing entry decoded at its first load.
  ASSERT_TRUE(SoundAsset::Register(u"seNoneLate", registerArchiveSound(u"/1010", u"EngAssets/sound/none.wav")));
  EXPECT_TRUE(SoundAsset(u"seNoneLate").isEmpty());
  EXPECT_EQ(log.take(), missingLines);

  ASSERT_TRUE(SoundAsset::Release(u"seAhead"));
  const int64_t decoded = SoundAsset(u"seAhead").samples();
  EXPECT_GT(decoded, 0);
  EXPECT_NE(decoded, 1234) << "after a release the entry itself is decoded";
  EXPECT_EQ(Sound(DecodeWave(FileArchive(u"/1010").load(entry))).samples(), decoded);
  SetActiveAssetService(nullptr);
}

// Decoded on worker threads: nothing is made or logged before the first play, which takes every
// decoded piece in the given order with its messages; a missing piece stays silent.
TEST(TrackLoading, FirstPlayTakesTheDecodedPiecesInOrderWithTheirMessages) {
  if (!HasGameArchive()) GTEST_SKIP() << "no game archive in this build";
  OfflineSound out;
  SeenLog log;
  MusicTrack wind, missing;
  auto loading = TrackLoading::Prepare(u"/1010", {{&wind, u"EngAssets/sound/original/original/kaze.wav", 0.35},
                                                  {&missing, u"EngAssets/sound/none.mp3", 0.4}});
  loopWholeTrack(wind);
  EXPECT_TRUE(wind.sound.isEmpty());
  EXPECT_EQ(wind.volume, 0.35);
  loading->start();
  while (!loading->allDecoded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(log.take().empty()) << "the decoders' messages wait for the pieces to be taken";

  EXPECT_TRUE(playWithFadeIn(wind, 2, [] { return true; }));
  const auto lines = log.take();
  EXPECT_EQ(IndexOf(lines, "Music: waited"), lines.size()) << "a decoded piece is not waited for";
  const std::size_t missingEntry = IndexOf(lines, "\"EngAssets/sound/none.mp3\" が見つかりません");
  const std::size_t emptySound = IndexOf(lines, "XAudio2: 空の Wave");
  const std::size_t decoded = IndexOf(lines, "Start-up: the music is decoded, 2 pieces in ");
  ASSERT_LT(decoded, lines.size());
  EXPECT_LT(missingEntry, emptySound) << "the decoder's message, then the sound's";
  EXPECT_LT(emptySound, decoded);

  EXPECT_TRUE(wind.sound.isPlaying());
  EXPECT_EQ(wind.sound.getVolume(), 0.35);
  EXPECT_TRUE(wind.sound.isLoop());
  const int64_t frames = wind.sound.samples();
  EXPECT_EQ(wind.sound.loopRange().second,
            static_cast<int64_t>((double(frames) / wind.sound.sampleRate() - 0.01) * wind.sound.sampleRate()));
  EXPECT_TRUE(missing.sound.isEmpty()) << "a piece that failed leaves a silent track";
  EXPECT_FALSE(wind.loading || missing.loading);
}

// A piece not decoded yet is waited for at its first play, and the wait is logged.
TEST(TrackLoading, APieceNotDecodedYetIsWaitedForAndTheWaitLogged) {
  if (!HasGameArchive()) GTEST_SKIP() << "no game archive in this build";
  OfflineSound out;
  SeenLog log;
  MusicTrack title;
  auto loading = TrackLoading::Prepare(u"/1010", {{&title, u"EngAssets/sound/original/original/tsuki.mp3", 0.4}});
  readyTrack(title);  // never started: the first play starts the decoding itself
  EXPECT_FALSE(title.sound.isEmpty());
  EXPECT_FALSE(title.sound.isPlaying());
  const auto lines = log.take();
  const std::size_t waited = IndexOf(lines, "Music: waited ");
  ASSERT_LT(waited, lines.size());
  EXPECT_NE(lines[waited].find("ms for \"EngAssets/sound/original/original/tsuki.mp3\""), std::string::npos)
      << lines[waited];
  EXPECT_LT(waited, IndexOf(lines, "Start-up: the music is decoded"));
  readyTrack(title);
  EXPECT_TRUE(log.take().empty()) << "taken once";
}
