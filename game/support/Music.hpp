// The game's bridges between its archive and the sound engine: music tracks it holds and fades
// in itself, and registry records whose loader decodes an archive entry on first use.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/asset/SoundAsset.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/System.hpp"
#include "engine/io/FileArchive.hpp"

namespace lanternfall {

class TrackLoading;

struct MusicTrack {
  varnel::Sound sound;
  // The track's own volume, the target of its fade-ins.
  double volume = 0;
  // Set while the track's piece is decoded on a worker thread: its first play takes the sound
  // from there (readyTrack), looping it whole if asked meanwhile.
  std::shared_ptr<TrackLoading> loading;
  bool loopWhole = false;
};

// Decodes the archive entry into the track (replacing its sound) and sets its volume (never
// below 0) on both channels.
void loadTrack(MusicTrack& track, const varnel::FileArchive& archive, const varnel::String& entryPath, double volume);

// One track to load: where from and at what volume.
struct TrackLoad {
  MusicTrack* track;
  varnel::String entryPath;
  double volume;
};

// loadTrack for several tracks, decoded on worker threads while the game goes on. Each track
// gets its volume at once and its sound when it is first played (readyTrack), which waits for
// its piece only if that is not decoded yet. The entries are decoded in the given order, each
// with a mount of its own (the entries of one mount share a read position); what the decoders
// log is kept and written when the piece is taken, in the given order, so the log reads as if
// the pieces had been decoded one after another.
class TrackLoading : public std::enable_shared_from_this<TrackLoading> {
 public:
  // Nothing is decoded before start().
  static std::shared_ptr<TrackLoading> Prepare(const varnel::String& archivePath, const std::vector<TrackLoad>& loads);
  ~TrackLoading();
  TrackLoading(const TrackLoading&) = delete;
  TrackLoading& operator=(const TrackLoading&) = delete;

  // Starts the worker threads (at most one per core); a second call does nothing. Where no
  // thread can be made, the first ready() decodes the pieces itself. Where the platform has no
  // threads at all (the browser), each ready() decodes only its own track's piece.
  void start();
  // Makes the sound of `track`, waiting for its piece if need be (the wait is logged with its
  // length), and the sounds of every other piece already decoded, in the given order.
  void ready(MusicTrack& track);
  // Waits for the worker threads to end (a loading that was never started has none).
  void join();
  // Every piece decoded (tests; a waiting-free look).
  bool allDecoded();

 private:
  TrackLoading(const varnel::String& archivePath, const std::vector<TrackLoad>& loads);
  struct Piece {
    varnel::Wave wave;
    std::vector<varnel::Log::HeldEntry> log;
    bool decoded = false;  // under mutex_
    bool taken = false;    // the game thread's
  };
  void work();
  void decode(std::size_t i);  // piece i, unless it is decoded already
  void take(std::size_t i);

  const varnel::String archivePath_;
  const std::vector<TrackLoad> loads_;
  std::vector<Piece> pieces_;
  std::mutex mutex_;
  std::condition_variable decodedSignal_;
  std::size_t next_ = 0;  // under mutex_
  std::vector<std::thread> threads_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastDecoded_;  // under mutex_
  std::size_t left_ = 0;                               // pieces not taken
};

// Makes the track's sound if it is still loading (TrackLoading::ready); nothing otherwise.
void readyTrack(MusicTrack& track);

// Loops the whole track, back to its start from 0.01 s before its end. A track still loading
// is looped when its sound is made.
void loopWholeTrack(MusicTrack& track);

// Starts the track silently and raises it to its volume over n frames, running n + 1 frame
// updates of its own and drawing nothing. Leaves early when the program is ending. Always true.
// `update` is the frame update (System::Update; tests pass their own). A track still loading
// is made ready first.
bool playWithFadeIn(MusicTrack& track, int n, const std::function<bool()>& update = varnel::System::Update);

// A sound's wave decoded ahead of its first use, with what the decoder logged meanwhile.
struct PreparedWave {
  varnel::Wave wave;
  std::vector<varnel::Log::HeldEntry> log;
  bool taken = false;  // by the first load; later loads decode anew
};

// The registry record of a sound stored at `entryPath` in the archive at `archivePath`. Given a
// prepared wave, its first load takes that wave (and writes its log) instead of decoding.
varnel::SoundAssetData registerArchiveSound(const varnel::String& archivePath, const varnel::String& entryPath,
                                            std::shared_ptr<PreparedWave> prepared = nullptr);

}  // namespace lanternfall
