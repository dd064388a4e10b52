// Sound: how fast the game's MP3s decode (times real time), then the mixer on a live output
// device (SDL's dummy driver unless another is chosen) with 20 voices for 60 s: the longest
// mixing pass against the device period, and the number of underruns (0 expected).
//   bench_audio [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/CXAudio28.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/io/FileArchive.hpp"

using namespace varnel;
using Clock = std::chrono::steady_clock;

namespace {
const char16_t* kMp3s[] = {
    u"EngAssets/sound/original/original/tsuki.mp3",     u"EngAssets/sound/original/original/oyasumi.mp3",
    u"EngAssets/sound/original/original/one_week.mp3",  u"EngAssets/sound/original/original/estate.mp3",
    u"EngAssets/sound/original/original/r.mp3",         u"EngAssets/sound/pocketsound/soundlogo38.mp3",
    u"EngAssets/sound/freeSound/game01/game01/button01b.mp3",
};
const char16_t* kOthers[] = {
    u"EngAssets/sound/original/original/kaze.wav",  u"EngAssets/sound/se_old_pack00/paper01.wav",
    u"EngAssets/sound/se_old_pack00/drag01.wav",    u"EngAssets/sound/se_old_pack00/crash14.wav",
    u"EngAssets/sound/original/SE/osiire.wav",      u"EngAssets/sound/pocketsound/cancel7.mp3",
};
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

int main(int argc, char** argv) {
  const double runSeconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const FileArchive archive(u"/1010");
  if (!archive.isOpen()) {
    std::fprintf(stderr, "bench_audio: the game archive did not mount\n");
    return 1;
  }

  std::printf("MP3 decoding (libmpg123, whole file to 16-bit stereo)\n");
  std::vector<Wave> waves;
  double audioSec = 0, decodeSec = 0;
  for (const char16_t* path : kMp3s) {
    const auto t0 = Clock::now();
    Wave w = DecodeWave(archive.load(path));
    const double took = Seconds(Clock::now() - t0);
    std::printf("  %-50s %7.2f s of audio in %7.1f ms: %6.0fx real time\n", String(path).toUtf8().c_str(), w.lengthSec(),
                took * 1000, w.lengthSec() / took);
    audioSec += w.lengthSec();
    decodeSec += took;
    waves.push_back(std::move(w));
  }
  std::printf("  all: %.1f s of audio in %.2f s: %.0fx real time\n\n", audioSec, decodeSec, audioSec / decodeSec);
  for (const char16_t* path : kOthers) waves.push_back(DecodeWave(archive.load(path)));

  CXAudio28 service;
  SetActiveSoundService(&service);
  if (!service.init()) {
    std::fprintf(stderr, "bench_audio: no audio device\n");
    return 1;
  }
  // 16 looping voices plus 4 one-shots fired again and again: 20 voices.
  std::vector<Sound> sounds;
  for (int i = 0; i < 16; ++i) {
    Sound s(waves[i % waves.size()]);
    s.setLoop(true);
    s.setVolume(0.05);
    s.play(i % 2 ? 1.0 : 0.0);
    sounds.push_back(s);
  }
  const Sound shot(waves[6]);
  service.mixer().resetStats();
  const auto start = Clock::now();
  int fired = 0;
  while (Seconds(Clock::now() - start) < runSeconds) {
    while (service.oneShotCount(shot.id()) < 4) {
      shot.playMulti(0.05, 1.0 + 0.25 * (fired % 4));
      ++fired;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const MixerStats st = service.mixer().stats();
  const double periodMs = st.worstRenderFrames * 1000.0 / Mixer::kOutputRate;
  const int playing = static_cast<int>(sounds.size()) + service.oneShotCount(shot.id());
  std::printf("Mixing, %.0f s on the \"%s\" device: %d voices playing (16 looping, 4 one-shots; %d one-shots fired)\n",
              runSeconds, std::getenv("SDL_AUDIODRIVER"), playing, fired);
  std::printf("  device passes: %llu\n", static_cast<unsigned long long>(st.renders));
  std::printf("  worst mixing pass: %.3f ms for %u frames (%.1f ms of sound, %.2f%% of it)\n", st.worstRenderNs / 1e6,
              st.worstRenderFrames, periodMs, periodMs > 0 ? st.worstRenderNs / 1e4 / periodMs : 0.0);
  std::printf("  mean mixing pass: %.3f ms\n", st.renders ? st.totalRenderNs / 1e6 / st.renders : 0.0);
  std::printf("  underruns: %llu\n", static_cast<unsigned long long>(st.underruns));
  sounds.clear();
  SetActiveSoundService(nullptr);
  return st.underruns == 0 ? 0 : 2;
}
