// The game's bridges between its archive and the sound engine: music tracks it holds and fades
// in itself, and registry records whose loader decodes an archive entry on first use.
#pragma once

#include <functional>
#include <vector>

#include "engine/asset/SoundAsset.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/System.hpp"
#include "engine/io/FileArchive.hpp"

namespace lanternfall {

struct MusicTrack {
  varnel::Sound sound;
  // The track's own volume, the target of its fade-ins.
  double volume = 0;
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

// loadTrack for several tracks at once: the entries are decoded on worker threads (each with a
// mount of its own, since the entries of one mount share a read position), then the sounds are
// made in the given order on the calling thread.
void loadTracks(const varnel::String& archivePath, const std::vector<TrackLoad>& loads);

// Loops the whole track, back to its start from 0.01 s before its end.
void loopWholeTrack(MusicTrack& track);

// Starts the track silently and raises it to its volume over n frames, running n + 1 frame
// updates of its own and drawing nothing. Leaves early when the program is ending. Always true.
// `update` is the frame update (System::Update; tests pass their own).
bool playWithFadeIn(MusicTrack& track, int n, const std::function<bool()>& update = varnel::System::Update);

// The registry record of a sound stored at `entryPath` in the archive at `archivePath`.
varnel::SoundAssetData registerArchiveSound(const varnel::String& archivePath, const varnel::String& entryPath);

}  // namespace lanternfall
