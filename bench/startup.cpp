// Start-up time of the real game: from the moment the process is spawned to its first presented
// frame, which is the first frame of the maker's logo, split at the milestones the engine and the
// game log: engine start (window, audio device opened beside the window and GL, GL with the
// renderer's shaders and textures, fonts and effects), archive mount and sound registration.
// After the first frame the bench clicks the logo away, as an impatient player would, and waits
// for the title: the music is decoded on worker threads from the first frame on, and the title
// music is waited for (and the wait logged) only if it is not decoded by then.
// Each round also spawns the start-up peer, a LOVE 11 program that loads one picture (the same
// logo) and draws it (bench/peers/love_startup), and the floor, a bare SDL2 + OpenGL program that
// makes its window and context and presents one cleared frame (bench/peers/gl_floor.cpp), so that
// all three see the same load; the bench prints the median of each milestone, the peers' medians
// and the ratios. The floor is what the video driver itself costs: no program that draws through
// it shows a picture sooner. Without `love` installed (apt-get install love) that peer is left
// out. Headless: offscreen video, dummy audio.
//   bench_startup [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/platform/SharedInput.hpp"
#include "game/scenes/Game.hpp"

extern char** environ;

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// A milestone: its name and the start of the log line that marks it (empty: marked by the bench).
struct Milestone {
  const char* name;
  const char* logPrefix;
};

const Milestone kMilestones[] = {
    {"main() entered", ""},
    {"engine start begins", "エンジンを初期化します。"},
    {"window made", "ウィンドウクラスを登録しました。"},
    {"audio device open (logged once joined)", "Audio: "},
    {"GL context made (logged once the audio joined)", "OpenGL: "},
    {"engine started (renderer, fonts, effects)", "エンジンの初期化が完了しました。"},
    {"game thread running", "メインスレッドを開始しました。"},
    {"archive mounted", "Start-up: the archive is mounted"},
    {"sounds registered", "Start-up: the sounds are registered"},
    {"window shown", ""},
    {"first presented frame (logo)", ""},
    {"title music waited for", "Music: waited "},
    {"music decoded (logged when taken)", "Start-up: the music is decoded"},
    {"title ready (logo clicked away)", ""},
};
constexpr std::size_t kMain = 0, kShown = 9, kFirstFrame = 10, kWaited = 11, kDecoded = 12, kTitle = 13;
constexpr std::size_t kCount = std::size(kMilestones);
const char* const kTitleReadyLine = "Start-up: the title is ready";

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// ---- the child: the game until its title ---------------------------------------------------------

std::mutex g_mutex;
long long g_marks[kCount] = {};
double g_decodeMs = -1, g_waitMs = 0;
bool g_titleReady = false;

void Mark(std::size_t i) {
  std::lock_guard lock(g_mutex);
  if (!g_marks[i]) g_marks[i] = MonotonicNs();
}

// The first number after `key` in `line`, or -1.
double NumberAfter(const std::string& line, const char* key) {
  const auto at = line.find(key);
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + std::strlen(key));
}

int RunChild(int argc, char** argv) {
  Mark(kMain);
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CMessageBox::SetHeadless(true);
  Log::SetObserver([](LogLevel, const String& text) {
    const std::string line = text.toUtf8();
    for (std::size_t i = 0; i < kCount; ++i)
      if (*kMilestones[i].logPrefix && line.rfind(kMilestones[i].logPrefix, 0) == 0) Mark(i);
    std::lock_guard lock(g_mutex);
    if (line.rfind(kMilestones[kDecoded].logPrefix, 0) == 0) g_decodeMs = NumberAfter(line, " pieces in ");
    if (line.rfind(kMilestones[kWaited].logPrefix, 0) == 0) g_waitMs = NumberAfter(line, "waited ");
    if (line == kTitleReadyLine) g_titleReady = true;
  });
  SetFrameHooks({[](uint32_t update) {
                   if (update == 1) Mark(kShown);
                   // A click on the first logo frame (presented by update 2), released a frame later.
                   SharedInput& shared = GetSharedInput();
                   shared.focused = true;
                   shared.cursorX = 360;
                   shared.cursorY = 288;
                   shared.cursorInWindow = true;
                   if (update == 2) {
                     shared.keys[VK::LButton] = 1;
                     if (auto* system = VarnelEngine::GetSystem()) system->onEvent(ExitEvent::LeftClick);
                   }
                   if (update == 3) shared.keys[VK::LButton] = 0;
                   bool done = false;
                   {
                     std::lock_guard lock(g_mutex);
                     done = g_marks[kTitle] != 0 || update > 3000;
                   }
                   if (done)
                     if (auto* system = VarnelEngine::GetSystem()) system->onEvent(ExitEvent::CloseButton);
                 },
                 [](uint32_t) {
                   Mark(kFirstFrame);
                   bool title = false;
                   {
                     std::lock_guard lock(g_mutex);
                     title = g_titleReady;
                   }
                   if (title) Mark(kTitle);
                 }});
  char* gameArgv[] = {argv[0], nullptr};
  const int status = RunApplication(argc > 0 ? 1 : 0, gameArgv, &lanternfall::Main, &lanternfall::PrepareStartup);
  SetFrameHooks({});
  Log::SetObserver(nullptr);
  for (std::size_t i = 0; i < kCount; ++i) std::printf("M %zu %lld\n", i, g_marks[i]);
  std::printf("D %f %f\n", g_decodeMs, g_waitMs);
  return status;
}

// ---- the parent: spawns the game and the peer and reads their milestones -------------------------

// Spawns `args` (searched on PATH) in `work` with standard output on a pipe; every line goes to
// `onLine`. Returns the spawn time, or 0 when the program could not be started.
template <typename OnLine>
long long Spawn(const fs::path& work, const std::vector<std::string>& args, OnLine onLine) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  fs::create_directories(work);
  fs::current_path(work);
  pid_t pid = 0;
  const long long start = MonotonicNs();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return 0;
  }
  FILE* in = fdopen(fds[0], "r");
  char line[256];
  while (std::fgets(line, sizeof line, in)) onLine(line);
  std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return start;
}

struct Figures {
  std::vector<std::vector<double>> ms = std::vector<std::vector<double>>(kCount);
  std::vector<double> decodeMs, waitMs, peerMs, floorMs;
};

bool RunOurs(const fs::path& work, Figures& f) {
  std::vector<long long> marks(kCount, 0);
  double decode = -1, wait = 0;
  const long long start = Spawn(work, {fs::read_symlink("/proc/self/exe").string(), "--child"}, [&](const char* line) {
    std::size_t i = 0;
    long long ns = 0;
    if (std::sscanf(line, "M %zu %lld", &i, &ns) == 2 && i < kCount) marks[i] = ns;
    std::sscanf(line, "D %lf %lf", &decode, &wait);
  });
  if (!start) return false;
  for (std::size_t i = 0; i < kCount; ++i) f.ms[i].push_back(marks[i] ? double(marks[i] - start) / 1e6 : -1);
  f.decodeMs.push_back(decode);
  f.waitMs.push_back(wait);
  return marks[kFirstFrame] != 0 && marks[kTitle] != 0;
}

// A peer's time from its spawn to its first frame (the "FIRST <ns>" line it prints), or -1.
double RunPeer(const fs::path& work, const std::vector<std::string>& args) {
  long long first = 0;
  const long long start = Spawn(work, args, [&](const char* line) { std::sscanf(line, "FIRST %lld", &first); });
  return start && first ? double(first - start) / 1e6 : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path home = fs::current_path();
  const fs::path work = fs::temp_directory_path() / ("lanternfall_bench_startup_" + std::to_string(getpid()));
  fs::create_directories(work);
  // The peer draws the game's own logo, taken from the game's archive.
  const fs::path picture = work / "logo.png";
  {
    const FileArchive archive(u"/1010");
    std::vector<uint8_t> bytes;
    if (auto reader = archive.load(u"EngAssets/circleLogo.png"); reader && reader->isOpen()) {
      bytes.resize(static_cast<std::size_t>(reader->size()));
      reader->read(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  const fs::path peer = fs::path(LANTERNFALL_SOURCE_DIR) / "bench" / "peers" / "love_startup";
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::printf("bench_startup: load average before: %s\n", LoadAverage().c_str());
  Figures f;
  int good = 0;
  bool peerRuns = true;
  for (int r = 0; r < runs; ++r) {
    good += RunOurs(work / "ours", f) ? 1 : 0;
    if (const double ms = RunPeer(work / "floor", {LANTERNFALL_GL_FLOOR}); ms >= 0) f.floorMs.push_back(ms);
    if (peerRuns) {
      const double ms = RunPeer(work / "peer", {"love", peer.string(), picture.string()});
      if (ms < 0) {
        std::printf("bench_startup: the LOVE peer gave no figure (is `love` installed?); left out\n");
        peerRuns = false;
      } else {
        f.peerMs.push_back(ms);
      }
    }
  }
  std::printf("bench_startup: load average after: %s\n", LoadAverage().c_str());
  fs::current_path(home);
  std::error_code ec;
  fs::remove_all(work, ec);
  if (good != runs) {
    std::fprintf(stderr, "bench_startup: %d of %d runs reached the title\n", good, runs);
    return 1;
  }
  std::printf("Start-up, median of %d runs: ms since the process was spawned, and the step before\n", runs);
  double previous = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    const double m = Median(f.ms[i]);
    if (m < 0) {
      std::printf("  %-44s %8s     (not in the median run)\n", kMilestones[i].name, "-");
      continue;
    }
    std::printf("  %-44s %8.1f ms  (+%.1f)\n", kMilestones[i].name, m, m - previous);
    previous = m;
  }
  int waits = 0;
  for (double w : f.waitMs) waits += w > 0 ? 1 : 0;
  std::vector<double> decoded;
  for (double d : f.decodeMs)
    if (d >= 0) decoded.push_back(d);
  char decodedText[32] = "-";
  if (!decoded.empty()) std::snprintf(decodedText, sizeof decodedText, "%.1f ms", Median(decoded));
  std::printf(
      "music decoding, from the first frame on to the last piece decoded: %s (median of the %zu runs whose "
      "title came after the last piece); the title music was waited for in %d of %d runs (median wait %.1f "
      "ms)\n",
      decodedText, decoded.size(), waits, runs, Median(f.waitMs));
  const double first = Median(f.ms[kFirstFrame]);
  std::printf("first presented frame (logo): ours %.1f ms", first);
  const double floor = f.floorMs.empty() ? 0 : Median(f.floorMs);
  if (floor > 0) std::printf(", floor (bare SDL2 + OpenGL, one cleared frame) %.1f ms", floor);
  if (!f.peerMs.empty()) {
    const double love = Median(f.peerMs);
    std::printf(", LOVE 11 (one picture loaded and drawn) %.1f ms, ours/LOVE %.2f", love, first / love);
    if (floor > 0) std::printf(", floor/LOVE %.2f", floor / love);
  }
  if (floor > 0) std::printf("; ours beyond the floor %.1f ms", first - floor);
  std::printf("\ntitle ready: %.1f ms\n", Median(f.ms[kTitle]));
  return 0;
}
