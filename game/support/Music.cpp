#include "game/support/Music.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/audio/Wave.hpp"
#include "engine/platform/GameLoop.hpp"

namespace lanternfall {

using varnel::FileArchive;
using varnel::Sound;
using varnel::SoundAssetData;
using varnel::String;

void loadTrack(MusicTrack& track, const FileArchive& archive, const String& entryPath, double volume) {
  track.sound = Sound(archive.load(entryPath), varnel::SoundLoop{}, false, 2.0);
  track.volume = std::max(0.0, volume);
  track.sound.setVolume(track.volume);
}

void loadTracks(const String& archivePath, const std::vector<TrackLoad>& loads) {
  std::vector<varnel::Wave> waves(loads.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(cores, loads.size());
  std::atomic<std::size_t> next{0};
  const auto decode = [&] {
    const FileArchive archive(archivePath);
    for (std::size_t i = next++; i < loads.size(); i = next++)
      waves[i] = varnel::DecodeWave(archive.load(loads[i].entryPath));
  };
  if (varnel::GameLoop::ThreadsAvailable()) {
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(decode);
    for (auto& t : threads) t.join();
  } else {
    decode();
  }
  // The sound service keeps a copy of each wave: each decoded one goes as soon as its sound
  // exists, so that the music is held twice only one piece at a time (tens of MB at the peak).
  for (std::size_t i = 0; i < loads.size(); ++i) {
    MusicTrack& track = *loads[i].track;
    track.sound = Sound(waves[i], varnel::SoundLoop{}, false, 2.0);
    waves[i] = varnel::Wave();
    track.volume = std::max(0.0, loads[i].volume);
    track.sound.setVolume(track.volume);
  }
}

void loopWholeTrack(MusicTrack& track) {
  const double length = static_cast<double>(track.sound.samples()) / track.sound.sampleRate();
  track.sound.setLoop(true, 0.0, length - 0.01);
}

bool playWithFadeIn(MusicTrack& track, int n, const std::function<bool()>& update) {
  track.sound.setVolume(0.0);
  track.sound.play();
  if (!update()) return true;
  for (int i = 1; i <= n; ++i) {
    track.sound.setVolume(i * track.volume / n);
    if (!update()) break;
  }
  return true;
}

SoundAssetData registerArchiveSound(const String& archivePath, const String& entryPath) {
  SoundAssetData data;
  // The loader mounts the archive anew each time, so the record needs nothing else kept alive.
  data.onLoad = [archivePath, entryPath](SoundAssetData& record) {
    const FileArchive archive(archivePath);
    record.sound = Sound(archive.load(entryPath), record.loop, false, 2.0);
    return !record.sound.isEmpty();
  };
  return data;
}

}  // namespace lanternfall
