// Screen recording's cost to the game: the real game on its title, paced at 60 Hz, in blocks of
// frames with and without a recording (Ctrl+PrintScreen pressed the way the window would). The
// bench paces the frames itself so that it can time the busy part of each one: from the end of
// the wait for the next frame to the end of the next present, with the recorder's read-back and
// hand-over included. Prints the busy milliseconds and the game thread's CPU milliseconds per
// frame for both, their difference, and what the recorder logged.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/SharedInput.hpp"
#include "game/scenes/Game.hpp"

using namespace varnel;
using Clock = std::chrono::steady_clock;

namespace {

// The title shows from about update 300 on; then pairs of blocks without and with a recording.
constexpr uint32_t kFirstBlock = 300;
constexpr uint32_t kBlockFrames = 240;
constexpr int kPairs = 3;
// The first frames of a block settle the change (buffers made, the encoder started).
constexpr uint32_t kSettleFrames = 10;
constexpr auto kInterval = std::chrono::microseconds(16667);

struct Sample {
  double busyMs;
  double cpuMs;
};

std::vector<Sample> g_off, g_on;
std::vector<std::string> g_recorderLines;
std::mutex g_logMutex;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

uint32_t lastUpdate() { return kFirstBlock + 2 * kPairs * kBlockFrames; }

// Block b (0-based) covers updates [kFirstBlock + b * kBlockFrames, + kBlockFrames); odd blocks
// record. A toggle pressed in beforeInput(k) takes effect in the present of update k + 1.
bool recordingBlock(uint32_t update, bool& settled) {
  const uint32_t offset = update - kFirstBlock;
  settled = offset % kBlockFrames >= kSettleFrames;
  return (offset / kBlockFrames) % 2 == 1;
}

class Pacer {
 public:
  void afterPresent(uint32_t update) {
    const auto now = Clock::now();
    const double cpu = threadCpuMs();
    if (update > kFirstBlock && update < lastUpdate() && started_) {
      bool settled = false;
      const bool on = recordingBlock(update, settled);
      const Sample s{std::chrono::duration<double, std::milli>(now - busyStart_).count(), cpu - cpuStart_};
      if (settled) (on ? g_on : g_off).push_back(s);
    }
    // The display's rate, kept by sleeping to the next deadline as the engine's pacer would.
    if (!started_ || now > deadline_ + kInterval) deadline_ = now;
    deadline_ += kInterval;
    std::this_thread::sleep_until(deadline_);
    started_ = true;
    busyStart_ = Clock::now();
    cpuStart_ = threadCpuMs();
  }

  void beforeInput(uint32_t update) {
    SharedInput& shared = GetSharedInput();
    shared.focused = true;
    const bool toggle = update >= kFirstBlock + kBlockFrames - 1 && update < lastUpdate() &&
                        (update + 1 - kFirstBlock) % kBlockFrames == 0;
    shared.keys[VK::Control] = toggle ? 1 : 0;
    shared.keys[VK::Snapshot] = toggle ? 1 : 0;
    if (update == lastUpdate())
      if (auto* system = VarnelEngine::GetSystem()) system->onEvent(ExitEvent::CloseButton);
  }

 private:
  Clock::time_point deadline_{};
  Clock::time_point busyStart_{};
  double cpuStart_ = 0;
  bool started_ = false;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void report(const char* name, const std::vector<Sample>& samples, double& meanBusy, double& meanCpu) {
  std::vector<double> busy, cpu;
  for (const Sample& s : samples) {
    busy.push_back(s.busyMs);
    cpu.push_back(s.cpuMs);
  }
  meanBusy = meanCpu = 0;
  for (double b : busy) meanBusy += b / double(busy.size());
  for (double c : cpu) meanCpu += c / double(cpu.size());
  std::printf("record: %-17s %4zu frames  busy ms mean %.3f p50 %.3f p99 %.3f  game-thread CPU ms mean %.3f p99 %.3f\n",
              name, samples.size(), meanBusy, percentile(busy, 0.5), percentile(busy, 0.99), meanCpu,
              percentile(cpu, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The recordings, the log and the save file go to a folder of the bench's own.
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("lanternfall_bench_record_" + std::to_string(getpid()));
  fs::create_directories(work);
  fs::current_path(work);

  SetFastMode(true);  // the engine's pacer off: the bench paces
  CMessageBox::SetHeadless(true);
  SharedInput& shared = GetSharedInput();
  shared.injected = true;
  shared.focused = true;
  shared.cursorX = -1;
  shared.cursorY = -1;
  Log::SetObserver([](LogLevel, const String& text) {
    const std::string line = text.toUtf8();
    if (line.find("録画") != std::string::npos) {
      std::lock_guard lock(g_logMutex);
      g_recorderLines.push_back(line);
    }
  });

  Pacer pacer;
  SetFrameHooks({[&](uint32_t k) { pacer.beforeInput(k); }, [&](uint32_t k) { pacer.afterPresent(k); }});
  char* gameArgv[] = {argv[0], nullptr};
  const int status = RunApplication(argc > 0 ? 1 : 0, gameArgv, &lanternfall::Main);
  SetFrameHooks({});
  Log::SetObserver(nullptr);

  double offBusy = 0, offCpu = 0, onBusy = 0, onCpu = 0;
  report("without recording", g_off, offBusy, offCpu);
  report("recording", g_on, onBusy, onCpu);
  std::printf("record: recording costs %+.3f ms busy and %+.3f ms game-thread CPU per frame (goal: within 1 ms)\n",
              onBusy - offBusy, onCpu - offCpu);
  for (const std::string& line : g_recorderLines) std::printf("record: log: %s\n", line.c_str());
  std::error_code ec;
  fs::current_path(work.parent_path(), ec);
  fs::remove_all(work, ec);
  return g_off.empty() || g_on.empty() ? 1 : status;
}
