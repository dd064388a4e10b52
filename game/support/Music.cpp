/*
 * Makes sounds from archive entries, either at once, on worker threads ahead of need, or on a
 * record's first load. TrackLoading::Prepare() ties tracks to a loading, start() lets workers
 * claim and decode pieces, and ready() takes the finished ones on the thread that plays them. The
 * mutex guards what the workers write; the taken flags and left_ belong to the calling thread
 * alone. Playing a track through playWithFadeIn() calls readyTrack() first, so a pending sound is
 * in place before its volume is raised.
 */
#include "game/support/Music.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/platform/GameLoop.hpp"

namespace lanternfall {

using varnel::FileArchive;
using varnel::Sound;
using varnel::SoundAssetData;
using varnel::String;
using varnel::Wave;
namespace Log = varnel::Log;
using Clock = std::chrono::steady_clock;

namespace {
double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

void loadTrack(MusicTrack& track, const FileArchive& archive, const String& entryPath, double volume) {
  track.sound = Sound(archive.load(entryPath), varnel::SoundLoop{}, false, 2.0);
  track.sound.setGroup(varnel::VoiceGroup::Music);
  track.volume = std::max(0.0, volume);
  track.sound.setVolume(track.volume);
}

std::shared_ptr<TrackLoading> TrackLoading::Prepare(const String& archivePath, const std::vector<TrackLoad>& loads) {
  std::shared_ptr<TrackLoading> loading(new TrackLoading(archivePath, loads));
  // Each track shares ownership of the loading, while the loading keeps plain pointers to the
  // tracks, so a track must stay at its address until its piece is taken.
  for (const TrackLoad& load : loads) {
    load.track->sound = Sound();
    load.track->volume = std::max(0.0, load.volume);
    load.track->loopWhole = false;
    load.track->loading = loading;
  }
  return loading;
}

TrackLoading::TrackLoading(const String& archivePath, const std::vector<TrackLoad>& loads)
    : archivePath_(archivePath), loads_(loads), pieces_(loads.size()), left_(loads.size()) {}

// The workers reach this object through a plain pointer, and destroying a std::thread that was not
// joined ends the program.
TrackLoading::~TrackLoading() { join(); }

void TrackLoading::start() {
  if (!threads_.empty() || loads_.empty()) return;
  // Without threads, ready() comes here again for each track; the first start time is kept for the
  // total logged at the end.
  if (started_ == Clock::time_point{}) started_ = Clock::now();
  // Without threads each piece is decoded on the game's thread when its track first plays.
  if (!varnel::GameLoop::ThreadsAvailable()) return;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(cores, loads_.size());
  try {
    for (std::size_t w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: ready() then decodes what is left itself.
  }
}

void TrackLoading::join() {
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

bool TrackLoading::allDecoded() {
  std::lock_guard lock(mutex_);
  return std::all_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.decoded; });
}

void TrackLoading::work() {
  for (;;) {
    std::size_t i = 0;
    {
      // The lock covers only the claim of an index, so no two workers get the same piece and the
      // decoding itself runs in parallel.
      std::lock_guard lock(mutex_);
      if (next_ >= loads_.size()) return;
      i = next_++;
    }
    decode(i);
  }
}

void TrackLoading::decode(std::size_t i) {
  {
    std::lock_guard lock(mutex_);
    if (pieces_[i].decoded) return;
  }
  std::vector<Log::HeldEntry> log;
  Log::HoldOnThisThread(&log);
  Wave wave;
  {
    const FileArchive archive(archivePath_);
    wave = varnel::DecodeWave(archive.load(loads_[i].entryPath));
  }
  // The hold points at a local vector, so it has to end before that vector is moved from and goes
  // out of scope.
  Log::HoldOnThisThread(nullptr);
  {
    std::lock_guard lock(mutex_);
    // Wave and log are stored under the same lock as the flag, so whoever sees decoded set also
    // finds both complete.
    pieces_[i].wave = std::move(wave);
    pieces_[i].log = std::move(log);
    pieces_[i].decoded = true;
    lastDecoded_ = Clock::now();
  }
  decodedSignal_.notify_all();
}

void TrackLoading::ready(MusicTrack& track) {
  const auto self = shared_from_this();  // the last track let go of below must not end it here
  const auto it = std::find_if(loads_.begin(), loads_.end(), [&](const TrackLoad& l) { return l.track == &track; });
  if (it == loads_.end()) return;
  const std::size_t wanted = static_cast<std::size_t>(it - loads_.begin());
  if (pieces_[wanted].taken) return;
  start();
  // Still empty after start() means that no worker exists, so waiting for the signal below would
  // never end unless the piece is decoded here.
  if (threads_.empty()) {
    if (varnel::GameLoop::ThreadsAvailable())
      work();
    else
      decode(wanted);
  }
  {
    std::unique_lock lock(mutex_);
    if (!pieces_[wanted].decoded) {
      const Clock::time_point from = Clock::now();
      decodedSignal_.wait(lock, [&] { return pieces_[wanted].decoded; });
      const double waited = MsBetween(from, Clock::now());
      // Released before logging, so that workers can go on storing their pieces.
      lock.unlock();
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.1f", waited);
      Log::Format(varnel::LogLevel::Info, "Music: waited {} ms for \"{}\" to be decoded", ms, it->entryPath);
    }
  }
  // The wanted piece, and with it those decoded meanwhile, in the order they were given.
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].taken) continue;
    bool decoded = false;
    {
      std::lock_guard lock(mutex_);
      decoded = pieces_[i].decoded;
    }
    if (decoded) take(i);
  }
  if (left_ == 0) {
    double ms = 0;
    {
      std::lock_guard lock(mutex_);
      ms = MsBetween(started_, lastDecoded_);
    }
    // join() leaves the ended threads in the vector, so the size logged is still the number
    // started. The time runs to the last decode, not to now, because the last piece may be taken
    // much later.
    join();
    Log::Format(varnel::LogLevel::Info, "Start-up: the music is decoded, {} pieces in {} ms on {} threads",
                loads_.size(), static_cast<int>(ms + 0.5), threads_.size());
  }
}

void TrackLoading::take(std::size_t i) {
  Piece& piece = pieces_[i];
  Wave wave;
  std::vector<Log::HeldEntry> log;
  {
    std::lock_guard lock(mutex_);
    wave = std::move(piece.wave);
    log = std::move(piece.log);
  }
  piece.taken = true;
  --left_;
  Log::WriteHeld(log);
  MusicTrack& track = *loads_[i].track;
  // The sound service keeps a copy of the wave; this one goes at once, so that a piece is held
  // twice only while its sound is made.
  track.sound = Sound(wave, varnel::SoundLoop{}, false, 2.0);
  wave = Wave();
  track.sound.setGroup(varnel::VoiceGroup::Music);
  track.sound.setVolume(track.volume);
  // Must come before loopWholeTrack(), which only sets the loopWhole flag while loading is set: in
  // the other order the new sound would not be looped.
  track.loading.reset();
  if (track.loopWhole) loopWholeTrack(track);
}

void readyTrack(MusicTrack& track) {
  if (const auto loading = track.loading) loading->ready(track);
}

void loopWholeTrack(MusicTrack& track) {
  if (track.loading) {
    track.loopWhole = true;
    return;
  }
  // 441000 samples at 44100 per second give a length of 10 s, so the loop ends at 9.99 s.
  const double length = static_cast<double>(track.sound.samples()) / track.sound.sampleRate();
  track.sound.setLoop(true, 0.0, length - 0.01);
}

bool playWithFadeIn(MusicTrack& track, int n, const std::function<bool()>& update) {
  readyTrack(track);
  track.sound.setVolume(0.0);
  track.sound.play();
  if (!update()) return true;
  for (int i = 1; i <= n; ++i) {
    // With a volume of 0.8 and n = 4 the steps are 0.2, 0.4, 0.6 and 0.8. With n below 1 the loop
    // does not run and the track stays silent.
    track.sound.setVolume(i * track.volume / n);
    if (!update()) break;
  }
  return true;
}

SoundAssetData registerArchiveSound(const String& archivePath, const String& entryPath,
                                    std::shared_ptr<PreparedWave> prepared) {
  SoundAssetData data;
  // The loader mounts the archive anew each time, so the record needs nothing else kept alive.
  data.onLoad = [archivePath, entryPath, prepared = std::move(prepared)](SoundAssetData& record) {
    if (prepared && !prepared->taken) {
      // The flag lives in the shared PreparedWave, so copies of the record use the wave only once
      // between them. It is set whether or not a sound results, so a load after an empty one
      // decodes from the archive.
      prepared->taken = true;
      Log::WriteHeld(prepared->log);
      record.sound = Sound(prepared->wave, record.loop, false, 2.0);
      prepared->wave = Wave();
      prepared->log.clear();
      return !record.sound.isEmpty();
    }
    const FileArchive archive(archivePath);
    record.sound = Sound(archive.load(entryPath), record.loop, false, 2.0);
    return !record.sound.isEmpty();
  };
  return data;
}

}  // namespace lanternfall
