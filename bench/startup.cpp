// Start-up time of the real game: from the moment the process is spawned to its first presented
// frame, which is the first frame of the maker's logo, split at the milestones the engine and the
// game log: engine start (window, audio device, GL with the renderer's shaders and textures,
// fonts and effects), archive mount, music decoding (on worker threads) and sound registration.
// The bench spawns itself as the game (headless: offscreen video, dummy audio) several times and
// prints the median of each milestone.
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
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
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
    {"audio device open", "Audio: "},
    {"GL context made", "OpenGL: "},
    {"engine started (renderer, fonts, effects)", "エンジンの初期化が完了しました。"},
    {"game thread running", "メインスレッドを開始しました。"},
    {"archive mounted", "Start-up: the archive is mounted"},
    {"music decoded", "Start-up: the music is decoded"},
    {"sounds registered", "Start-up: the sounds are registered"},
    {"window shown", ""},
    {"first presented frame (logo)", ""},
};
constexpr std::size_t kMain = 0, kShown = 10, kFirstFrame = 11;
constexpr std::size_t kCount = std::size(kMilestones);

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// ---- the child: the game until its first frame --------------------------------------------------

std::mutex g_mutex;
long long g_marks[kCount] = {};

void Mark(std::size_t i) {
  std::lock_guard lock(g_mutex);
  if (!g_marks[i]) g_marks[i] = MonotonicNs();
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
  });
  SetFrameHooks({[](uint32_t update) {
                   if (update == 1) Mark(kShown);
                   if (update > 2)
                     if (auto* system = VarnelEngine::GetSystem()) system->onEvent(ExitEvent::CloseButton);
                 },
                 [](uint32_t) { Mark(kFirstFrame); }});
  char* gameArgv[] = {argv[0], nullptr};
  const int status = RunApplication(argc > 0 ? 1 : 0, gameArgv, &lanternfall::Main);
  SetFrameHooks({});
  Log::SetObserver(nullptr);
  for (std::size_t i = 0; i < kCount; ++i) std::printf("M %zu %lld\n", i, g_marks[i]);
  return status;
}

// ---- the parent: spawns the game and reads its milestones ---------------------------------------

bool RunOnce(const fs::path& work, std::vector<std::vector<double>>& ms) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  char childFlag[] = "--child";
  std::vector<char*> args = {const_cast<char*>(self.c_str()), childFlag, nullptr};
  fs::create_directories(work);
  fs::current_path(work);
  pid_t pid = 0;
  const long long start = MonotonicNs();
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  FILE* in = fdopen(fds[0], "r");
  std::vector<long long> marks(kCount, 0);
  char line[128];
  while (std::fgets(line, sizeof line, in)) {
    std::size_t i = 0;
    long long ns = 0;
    if (std::sscanf(line, "M %zu %lld", &i, &ns) == 2 && i < kCount) marks[i] = ns;
  }
  std::fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  for (std::size_t i = 0; i < kCount; ++i) ms[i].push_back(marks[i] ? double(marks[i] - start) / 1e6 : -1);
  return marks[kFirstFrame] != 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path home = fs::current_path();
  const fs::path work = fs::temp_directory_path() / ("lanternfall_bench_startup_" + std::to_string(getpid()));
  std::vector<std::vector<double>> ms(kCount);
  int good = 0;
  for (int r = 0; r < runs; ++r) good += RunOnce(work, ms) ? 1 : 0;
  fs::current_path(home);
  std::error_code ec;
  fs::remove_all(work, ec);
  if (good != runs) {
    std::fprintf(stderr, "bench_startup: %d of %d runs reached the first frame\n", good, runs);
    return 1;
  }
  std::printf("Start-up, median of %d runs: ms since the process was spawned, and the step before\n", runs);
  double previous = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    const double m = Median(ms[i]);
    std::printf("  %-44s %8.1f ms  (+%.1f)\n", kMilestones[i].name, m, m - previous);
    previous = m;
  }
  std::vector<double> music;
  for (int r = 0; r < runs; ++r) music.push_back(ms[8][std::size_t(r)] - ms[7][std::size_t(r)]);
  const double first = Median(ms[kFirstFrame]);
  std::printf(
      "first presented frame: %.1f ms (target 300 ms); first logo frame: %.1f ms (target 1000 ms, music "
      "decoding %.1f ms of it)\n",
      first, first, Median(music));
  return 0;
}
