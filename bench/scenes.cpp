// The game's frame cost scene by scene: the real game under the replay driver (seeded),
// its game thread's CPU time from the end of one present to the end of the next, and the GPU
// draws and vertices of each frame, over a stretch of frames in each scene: the title, the tips
// reader (scrolled now and then), the first room day (the calendar hovered during the choice,
// then the child walking to the garbage bin) and the true ending's fade-out with its rising
// particles; every frame is finished before the next, as a display makes a driver do. Each scene
// runs in a child process of its own (the game keeps state for a whole
// run); the fade-out lasts 322 frames, so two playthroughs are measured for it.
// By default the game runs paced at 60 frames a second, as a player sees it: the effects live for
// a span of wall-clock time, so the number of particles alive in a frame depends on the frame
// rate. --fast runs the frames back to back instead (the replay driver's --fast).
// The title and the room also run fullscreen on a pretend 1920 x 1080 display (title-fs, room-fs).
//   bench_scenes [--fast] [SCENE...]  (scenes: title, tips, room, fade, title-fs, room-fs; default all)
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "game/scenes/Game.hpp"
#include "tools/replay/ReplayDriver.hpp"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

struct Scene {
  const char* name;
  const char* description;
  // The replay script; the first and last update measured, as update numbers or as a log line's
  // "at frame N" plus an offset.
  std::string script;
  const char* startMarker;
  int startOffset;
  const char* endMarker;
  int endOffset;
  uint32_t maxFrames;
  // Tips unlocked in the save file the run starts from ("" for none).
  const char* save;
  int runs;
  // Further options of the replay driver (the display and fullscreen), space-separated.
  const char* display = "";
};

// Where things answer at 720 x 576 (tests/e2e/positions.py): the Start and Tips entries, the
// garbage bin, the calendar above the radio, an empty spot, tip 5 in the tips list.
std::string TitleScript() { return "1060 close\n"; }

std::string TipsScript() {
  return "420 click 360 429\n"  // Tips
         "660 click 359 239\n"  // tip 5
         "760 repeat 30 40 wheel 2\n"
         "780 repeat 30 40 wheel -2\n"
         "1900 close\n";
}

// Clicks on an empty spot read the diary's lines; the pointer then rests on the calendar (which
// lies inside the radio's rectangle, so it is not clicked) until the garbage bin is chosen.
std::string RoomScript() {
  return "420 click 360 390\n"                // Start
         "511 repeat 185 4 click 620 560\n"   // the diary's lines
         "1260 move 610 396\n"                // the calendar, during the choice
         "1500 repeat 200 4 click 200 393\n"  // the garbage bin: the child walks there; its lines
         "2400 close\n";
}

// The same day fullscreen on a 1920 x 1080 display, where the game lays itself out at scale 5 and
// shows its 1200 x 960 frame from (360, 60): each point above is at 5/3 of itself plus that corner.
std::string RoomScriptFullScreen() {
  return "420 click 960 710\n"
         "511 repeat 185 4 click 1393 993\n"
         "1260 move 1377 720\n"
         "1500 repeat 200 4 click 693 715\n"
         "2400 close\n";
}

std::string TrueScript() {
  std::ifstream in(LANTERNFALL_SOURCE_DIR "/tests/e2e/true.replay");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"title", "the title: particles, steam lines, the menu", TitleScript(), nullptr, 400, nullptr, 1049, 1060, "", 1},
      {"tips", "the tips reader: tip 5, scrolled by the wheel", TipsScript(), nullptr, 740, nullptr, 1889, 1900,
       "0001010000", 1},
      {"room", "room day 0: diary, calendar overlay, the child walking", RoomScript(), "Day 0 \\([^)]*\\) begins", 0,
       "Day 1 \\([^)]*\\) begins", -1, 2400, "", 1},
      {"fade", "the true ending's fade-out with rising particles", TrueScript(), "The fade-out begins", 2,
       "The credits roll", -3, 0, "", 2},
      {"title-fs", "the title fullscreen on 1920 x 1080 (scale 5)", TitleScript(), nullptr, 400, nullptr, 1049, 1060,
       "", 1, "--display 1920x1080 --fullscreen"},
      {"room-fs", "room day 0 fullscreen on 1920 x 1080 (scale 5)", RoomScriptFullScreen(), "Day 0 \\([^)]*\\) begins",
       0, "Day 1 \\([^)]*\\) begins", -1, 2400, "", 1, "--display 1920x1080 --fullscreen"},
  };
  return scenes;
}

// ---- the child: one run of the game ---------------------------------------------------------------

bool g_fast = false;

struct Sample {
  double cpuMs, wallMs;
  uint32_t draws, vertices;
};

std::map<uint32_t, Sample> g_samples;
std::mutex g_markerMutex;
std::vector<std::pair<std::string, uint32_t>> g_markers;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double WallMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Runs inside the game thread: the replay driver's hooks are in place, ours go around them so
// that the pictures the driver writes are not counted.
void MeasuredMain() {
  const FrameHooks inner = GetFrameHooks();
  static double frameStart = 0, wallStart = 0;
  SetFrameHooks({inner.beforeInput, [inner](uint32_t update) {
                   const double now = ThreadCpuMs(), wall = WallMs();
                   const DrawStats stats =
                       VarnelEngine::GetProfiler() ? VarnelEngine::GetProfiler()->getDrawStats() : DrawStats{};
                   if (frameStart > 0)
                     g_samples[update] = {now - frameStart, wall - wallStart, stats.drawCalls, stats.vertices};
                   if (inner.afterPresent) inner.afterPresent(update);
                   // A display takes every presented frame, so llvmpipe must draw each one; the
                   // offscreen driver's surface shows nothing, and a frame's draws not finished
                   // before the next clear would be dropped unrasterised.
                   glFinish();
                   frameStart = ThreadCpuMs();
                   wallStart = wall;
                 }});
  lanternfall::Main();
}

int RunChild(const Scene& scene, const std::string& workdir) {
  fs::create_directories(workdir + "/Save");
  if (*scene.save) {
    std::ofstream save(workdir + "/Save/savedata.bin", std::ios::binary);
    for (const char* c = scene.save; *c; ++c) {
      const char slot[4] = {char(*c - '0'), 0, 0, 0};
      save.write(slot, 4);
    }
  }
  const std::string scriptPath = workdir + "/scene.replay";
  std::ofstream(scriptPath) << scene.script;
  Log::SetObserver([](LogLevel, const String& text) {
    static const std::regex atFrame("(.*) at frame (\\d+)");
    std::smatch m;
    const std::string line = text.toUtf8();
    if (std::regex_match(line, m, atFrame)) {
      std::lock_guard lock(g_markerMutex);
      g_markers.emplace_back(m[1].str(), uint32_t(std::stoul(m[2].str())));
    }
  });
  std::vector<std::string> args = {"bench_scenes", "--seed", "1", "--workdir", workdir};
  if (g_fast) args.push_back("--fast");
  std::istringstream display(scene.display);
  for (std::string option; display >> option;) args.push_back(option);
  if (scene.maxFrames) {
    args.push_back("--max-frames");
    args.push_back(std::to_string(scene.maxFrames));
  }
  args.push_back(scriptPath);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int status = lanternfall::replay::RunReplay(int(args.size()), argv.data(), &MeasuredMain);
  Log::SetObserver(nullptr);

  auto bound = [&](const char* marker, int offset) -> long {
    if (!marker) return offset;
    const std::regex pattern(marker);
    for (const auto& [text, frame] : g_markers)
      if (std::regex_search(text, pattern)) return long(frame) + offset;
    return -1;
  };
  long first = bound(scene.startMarker, scene.startOffset);
  const long last = bound(scene.endMarker, scene.endOffset);
  // The fade-out's own line may be missing from older builds: it lasts 322 updates before the
  // credits' line (which follows a one-frame pause).
  if (first < 0 && last >= 0 && scene.startMarker && std::strstr(scene.startMarker, "fade-out")) first = last - 318;
  if (first < 0 || last < first) {
    std::fprintf(stderr, "bench_scenes: %s: the scene's frames were not found (exit status %d)\n", scene.name, status);
    return 1;
  }
  for (const auto& [update, s] : g_samples)
    if (long(update) >= first && long(update) <= last)
      std::printf("S %u %.5f %.5f %u %u\n", update, s.cpuMs, s.wallMs, s.draws, s.vertices);
  return 0;
}

// ---- the parent: runs the children and sums up ----------------------------------------------------

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

bool RunScene(const Scene& scene) {
  std::vector<double> cpu, draws, vertices, intervals;
  for (int run = 0; run < scene.runs; ++run) {
    const fs::path work = fs::temp_directory_path() / ("lanternfall_bench_scenes_" + std::to_string(getpid()) + "_" +
                                                       scene.name + std::to_string(run));
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' --child " + scene.name + " '" +
                                work.string() + "'" + (g_fast ? " --fast" : "") + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    char line[256];
    while (std::fgets(line, sizeof line, child)) {
      unsigned update = 0, d = 0, v = 0;
      double ms = 0, wall = 0;
      if (std::sscanf(line, "S %u %lf %lf %u %u", &update, &ms, &wall, &d, &v) == 5) {
        cpu.push_back(ms);
        intervals.push_back(wall);
        draws.push_back(d);
        vertices.push_back(v);
      }
    }
    const int status = pclose(child);
    std::error_code ec;
    fs::remove_all(work, ec);
    if (status != 0) {
      std::fprintf(stderr, "bench_scenes: the %s run failed (status %d)\n", scene.name, status);
      return false;
    }
  }
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
  };
  // A paced frame that takes more than one and a half intervals of 60 Hz has missed its slot.
  const auto late = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 25.0; });
  const double wallMs = std::accumulate(intervals.begin(), intervals.end(), 0.0);
  std::printf("%-6s %6zu %6.1f %5zu %9.3f %9.3f %9.3f %8.1f %8.0f %7.0f   %s\n", scene.name, cpu.size(),
              wallMs > 0 ? 1000.0 * double(cpu.size()) / wallMs : 0.0, std::size_t(late), Percentile(cpu, 0.5),
              Percentile(cpu, 0.99), cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()), mean(draws),
              mean(vertices), Percentile(vertices, 1.0), scene.description);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    g_fast = argc == 5 && std::strcmp(argv[4], "--fast") == 0;
    for (const Scene& s : Scenes())
      if (s.name == std::string(argv[2])) return RunChild(s, argv[3]);
    return 2;
  }
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fast") == 0)
      g_fast = true;
    else
      wanted.emplace_back(argv[i]);
  }
  std::printf("Game-thread CPU ms per frame (%s, Mesa llvmpipe when headless); draws and vertices per frame\n",
              g_fast ? "--fast: frames back to back" : "paced at 60 frames a second");
  std::printf("%-6s %6s %6s %5s %9s %9s %9s %8s %8s %7s\n", "scene", "frames", "fps", "late", "cpu p50", "cpu p99",
              "cpu max", "draws", "vertices", "max");
  bool ok = true;
  for (const Scene& s : Scenes())
    if (wanted.empty() || std::find(wanted.begin(), wanted.end(), s.name) != wanted.end()) ok = RunScene(s) && ok;
  std::printf("target: p99 under 2 ms in every scene\n");
  return ok ? 0 : 1;
}
