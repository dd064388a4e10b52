// Sound: how fast the game's MP3s decode (times real time), and the same files decoded by the
// `mpg123` command (best of three each, whole file to 16-bit stereo); the mixer offline with 8,
// 32 and 128 voices, the cost of one 1,024-frame block against its 23.2 ms of sound; then the
// mixer on a live output device (SDL's dummy driver unless another is chosen) with 20 voices
// for 60 s: the longest mixing pass against the device period, and the number of underruns.
//   bench_audio [seconds]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/CXAudio28.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/io/FileArchive.hpp"

using namespace varnel;
using Clock = std::chrono::steady_clock;

namespace {
const char16_t* kMp3s[] = {
    u"EngAssets/sound/original/original/tsuki.mp3",
    u"EngAssets/sound/original/original/oyasumi.mp3",
    u"EngAssets/sound/original/original/one_week.mp3",
    u"EngAssets/sound/original/original/estate.mp3",
    u"EngAssets/sound/original/original/r.mp3",
    u"EngAssets/sound/pocketsound/soundlogo38.mp3",
    u"EngAssets/sound/freeSound/game01/game01/button01b.mp3",
};
const char16_t* kOthers[] = {
    u"EngAssets/sound/original/original/kaze.wav", u"EngAssets/sound/se_old_pack00/paper01.wav",
    u"EngAssets/sound/se_old_pack00/drag01.wav",   u"EngAssets/sound/se_old_pack00/crash14.wav",
    u"EngAssets/sound/original/SE/osiire.wav",     u"EngAssets/sound/pocketsound/cancel7.mp3",
};
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds rather than wall time: the machine may be shared, and a preempted run says
// nothing about the decoder. Ours: this thread's; mpg123's: its process's, once it has ended.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

template <typename F>
double BestOfThree(double (*clock)(), F&& f) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double t0 = clock();
    f();
    best = std::min(best, clock() - t0);
  }
  return best;
}

// Our decoder and the mpg123 command on the same bytes, written to a file for the command. False
// when mpg123 ran but failed, so that no ratio is printed from a command that did no work.
bool CompareWithMpg123(const FileArchive& archive) {
  if (std::system("command -v mpg123 >/dev/null 2>&1") != 0) {
    std::printf("MP3 decoding against mpg123: the mpg123 command is not installed, skipped\n\n");
    return true;
  }
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("lanternfall_bench_audio_" + std::to_string(getpid()) + ".mp3");
  std::printf("MP3 decoding, ours against the mpg123 command (CPU ms, best of 3; mpg123 -q -s FILE >/dev/null)\n");
  double oursAll = 0, theirsAll = 0;
  for (const char16_t* path : kMp3s) {
    const ReaderPtr reader = archive.load(path);
    std::vector<char> bytes(std::size_t(reader ? reader->size() : 0));
    if (reader) reader->readAt(bytes.data(), 0, int64_t(bytes.size()));
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const double ours = BestOfThree(&ThreadCpuSeconds, [&] { DecodeWave(archive.load(path)); });
    const std::string command = "mpg123 -q -s '" + file.string() + "' >/dev/null 2>&1";
    bool mpg123Failed = false;
    const double theirs = BestOfThree(&ChildrenCpuSeconds, [&] { mpg123Failed |= std::system(command.c_str()) != 0; });
    if (mpg123Failed) {
      std::fprintf(stderr, "bench_audio: mpg123 gave no figure for %s (is mpg123 installed?)\n",
                   String(path).toUtf8().c_str());
      return false;
    }
    std::printf("  %-50s ours %7.1f  mpg123 %7.1f  ratio %.2f\n", String(path).toUtf8().c_str(), ours * 1000,
                theirs * 1000, ours / theirs);
    oursAll += ours;
    theirsAll += theirs;
  }
  std::error_code ec;
  fs::remove(file, ec);
  std::printf(
      "  all: ours %.1f ms, mpg123 %.1f ms: ours takes %.2f times as long (target: within 1.10; mpg123's\n"
      "  CPU time includes starting its process and the shell that runs it)\n\n",
      oursAll * 1000, theirsAll * 1000, oursAll / theirsAll);
  return true;
}

// The mixer with no device: `voices` voices over the decoded music, every other one resampled
// (frequency ratio 1.06), rendering 1,024-frame blocks.
void OfflineMixing(const std::vector<Wave>& waves) {
  constexpr uint32_t kBlock = 1024;
  constexpr int kBlocks = 400;
  const double blockMs = kBlock * 1000.0 / Mixer::kOutputRate;
  std::printf("Offline mixing, %u-frame blocks (%.1f ms of sound), %d blocks, CPU time per block\n", kBlock, blockMs,
              kBlocks);
  for (const int voices : {8, 32, 128}) {
    Mixer mixer;
    for (int i = 0; i < voices; ++i) {
      const Wave& w = waves[std::size_t(i) % 5];
      SourceVoice* v = mixer.createSourceVoice(w.sampleRate(), 2.0f, nullptr);
      if (!v) break;
      for (int r = 0; r < 4; ++r) v->submit({w.data(), uint32_t(w.size()), false});
      v->setVolume(0.02f);
      if (i % 2) v->setFrequencyRatio(1.06f);
      v->start();
    }
    std::vector<int16_t> out(2 * kBlock);
    std::vector<double> ms;
    for (int b = 0; b < kBlocks; ++b) {
      const double t0 = ThreadCpuSeconds();
      mixer.render(out.data(), kBlock);
      ms.push_back((ThreadCpuSeconds() - t0) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    const double p50 = ms[ms.size() / 2], p99 = ms[ms.size() * 99 / 100];
    std::printf("  %3d voices: per block p50 %.3f ms (%.2f%% of real time), p99 %.3f ms (%.2f%%)\n", voices, p50,
                100 * p50 / blockMs, p99, 100 * p99 / blockMs);
  }
  std::printf("  target: 32 voices under 5%% of the block's real time\n\n");
}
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
    std::printf("  %-50s %7.2f s of audio in %7.1f ms: %6.0fx real time\n", String(path).toUtf8().c_str(),
                w.lengthSec(), took * 1000, w.lengthSec() / took);
    audioSec += w.lengthSec();
    decodeSec += took;
    waves.push_back(std::move(w));
  }
  std::printf("  all: %.1f s of audio in %.2f s: %.0fx real time\n\n", audioSec, decodeSec, audioSec / decodeSec);
  if (!CompareWithMpg123(archive)) return 1;
  OfflineMixing(waves);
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
