#include "tools/replay/ReplayDriver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <utility>

#include "engine/audio/Mixer.hpp"
#include "engine/audio/SoundService.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/platform/GameLoop.hpp"
#include "engine/platform/Os.hpp"
#include "engine/platform/SharedInput.hpp"
#include "engine/platform/Window.hpp"
#include "tools/replay/ReplayScript.hpp"

namespace lanternfall::replay {
namespace {

namespace fs = std::filesystem;
namespace ExitEvent = varnel::ExitEvent;

constexpr int kRefused = 2;

struct Options {
  bool fast = false;
  std::string out;
  std::string workdir;
  std::string script;
  std::optional<uint32_t> seed;
  std::optional<uint32_t> maxFrames;
  // The pretend display: at 800 x 600 the first start picks the 720 x 576 window.
  varnel::Point display{800, 600};
  bool fullScreen = false;
  std::string audioLevels;
};

void usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--fast] [--out DIR] [--seed N] [--max-frames N] [--workdir DIR] [--display WxH]\n"
               "          [--fullscreen] [--audio-levels FILE] SCRIPT\n"
               "  --fast          no frame pacing; the game's blocking sleeps last 1 ms\n"
               "  --out DIR       where shots are written (default: the working directory of the run)\n"
               "  --seed N        fixes every thread's random generator\n"
               "  --max-frames N  uses the close box after N updates\n"
               "  --workdir DIR   the current directory of the run (log, Save/, Engine/config.ini)\n"
               "  --display WxH   the size of the pretend display (default 800x600)\n"
               "  --fullscreen    start fullscreen\n"
               "  --audio-levels FILE  the mixer plays 1/60 s per update; each update's output levels go to FILE\n",
               program);
}

std::optional<uint32_t> parseCount(const char* text) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (!*text || *end || text[0] == '-' || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// "WxH", no smaller than the smallest window.
bool parseSize(const std::string& text, varnel::Point& size) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const auto w = parseCount(text.substr(0, x).c_str()), h = parseCount(text.substr(x + 1).c_str());
  if (!w || !h || *w < 480 || *h < 384 || *w > 16384 || *h > 16384) return false;
  size = {static_cast<int>(*w), static_cast<int>(*h)};
  return true;
}

// Options come first; the script is the one remaining argument.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n", argv[0], a.c_str());
        return nullptr;
      }
      return argv[++i];
    };
    auto count = [&](std::optional<uint32_t>& to) {
      const char* v = value();
      if (!v) return false;
      to = parseCount(v);
      if (!to) std::fprintf(stderr, "%s: %s takes a whole number, not \"%s\"\n", argv[0], a.c_str(), v);
      return to.has_value();
    };
    if (a == "--fast") {
      o.fast = true;
    } else if (a == "--out" || a == "--workdir" || a == "--audio-levels") {
      const char* v = value();
      if (!v) return false;
      (a == "--out" ? o.out : a == "--workdir" ? o.workdir : o.audioLevels) = v;
    } else if (a == "--seed") {
      if (!count(o.seed)) return false;
    } else if (a == "--max-frames") {
      if (!count(o.maxFrames)) return false;
    } else if (a == "--fullscreen") {
      o.fullScreen = true;
    } else if (a == "--display") {
      const char* v = value();
      if (!v) return false;
      if (!parseSize(v, o.display)) {
        std::fprintf(stderr, "%s: --display takes WxH with both from 480x384 to 16384x16384, not \"%s\"\n", argv[0], v);
        return false;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a.c_str());
      return false;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      std::fprintf(stderr, "%s: one script only (got \"%s\" and \"%s\")\n", argv[0], o.script.c_str(), a.c_str());
      return false;
    }
  }
  if (o.script.empty()) std::fprintf(stderr, "%s: no script given\n", argv[0]);
  return !o.script.empty();
}

// Plays the schedule into the engine from the frame hooks, on the game thread.
class Replayer {
 public:
  Replayer(ReplaySchedule schedule, fs::path outDir, std::optional<uint32_t> maxFrames)
      : schedule_(std::move(schedule)), outDir_(std::move(outDir)), maxFrames_(maxFrames) {}

  void beforeInput(uint32_t update) {
    lastUpdate_ = update;
    varnel::SharedInput& shared = varnel::GetSharedInput();
    shared.focused = true;
    if (maxFrames_ && update == *maxFrames_) raise(ExitEvent::CloseButton);
    const auto it = schedule_.find(update);
    if (it == schedule_.end()) return;
    for (const ReplayStep& s : it->second) {
      switch (s.kind) {
        case ReplayStep::Kind::Move: {
          // Window coordinates: the engine maps them through the window's scale and bars.
          auto* window = varnel::VarnelEngine::GetWindow();
          const varnel::Point size = window ? window->getState().windowSize : varnel::Point{};
          shared.cursorX = s.x;
          shared.cursorY = s.y;
          shared.cursorInWindow = s.x >= 0 && s.y >= 0 && s.x < size.x && s.y < size.y;
          break;
        }
        case ReplayStep::Kind::Resize:
          varnel::Window::DragToSize(s.x, s.y);
          break;
        case ReplayStep::Kind::KeyDown:
          press(shared, s.key, true);
          // The window procedure's flags for the same press.
          if (s.key == varnel::VK::LButton)
            raise(ExitEvent::LeftClick);
          else if (s.key == varnel::VK::Escape)
            raise(ExitEvent::EscapeKey | ExitEvent::AnyKey);
          else if (s.key > 7)
            raise(ExitEvent::AnyKey);
          break;
        case ReplayStep::Kind::KeyUp:
          press(shared, s.key, false);
          break;
        case ReplayStep::Kind::Wheel:
          shared.wheel.fetch_add(s.notches);
          break;
        case ReplayStep::Kind::ButtonDown:
        case ReplayStep::Kind::ButtonUp:
          shared.setPadButton(s.key, s.kind == ReplayStep::Kind::ButtonDown);
          shared.padCount = 1;
          break;
        case ReplayStep::Kind::Axis:
          shared.padAxes[s.axis] = static_cast<int16_t>(s.value);
          shared.padCount = 1;
          break;
        case ReplayStep::Kind::Close:
          raise(ExitEvent::CloseButton);
          break;
        case ReplayStep::Kind::Shot:
        case ReplayStep::Kind::WindowShot:
          break;
      }
    }
  }

  // Each update plays the next 1/60 s of the mixer and writes what it put out: the update, then
  // the RMS (16-bit units) of the output, the music's share and the effects' share.
  bool measureAudio(const fs::path& file) {
    levels_.open(file, std::ios::trunc);
    if (!levels_) return false;
    levels_ << "# update output music effects\n";
    return true;
  }

  void afterPresent(uint32_t update) {
    if (levels_.is_open()) renderAudio(update);
    const auto it = schedule_.find(update);
    if (it == schedule_.end()) return;
    for (const ReplayStep& s : it->second)
      if (s.kind == ReplayStep::Kind::Shot || s.kind == ReplayStep::Kind::WindowShot) shot(update, s);
  }

  // Shots that the run never reached, said on standard error.
  void reportMissedShots() const {
    for (const auto& [frame, steps] : schedule_)
      for (const ReplayStep& s : steps)
        if ((s.kind == ReplayStep::Kind::Shot || s.kind == ReplayStep::Kind::WindowShot) &&
            !taken_.count({s.line, frame}))
          std::fprintf(stderr, "replay: shot \"%s\" (line %d) at frame %u was not taken (last update %u)\n",
                       s.name.c_str(), s.line, frame, lastUpdate_);
  }

 private:
  static void raise(uint32_t flags) {
    if (auto* system = varnel::VarnelEngine::GetSystem()) system->onEvent(flags);
  }

  // A key or mouse button as the window's events give it: counted, so that a press and its release
  // in the same frame still reach the game.
  static void press(varnel::SharedInput& shared, uint8_t key, bool down) {
    if (key <= varnel::VK::XButton2)
      shared.setMouseButton(key, down, shared.cursorX.load(), shared.cursorY.load());
    else
      shared.setKey(key, down);
  }

  // The scene target holds the presented picture from the present until the next frame
  // clears it, and shots are taken in between: the game's frame, or the whole window as the
  // presenter showed it.
  void shot(uint32_t update, const ReplayStep& s) {
    auto* graphics = varnel::VarnelEngine::GetGraphics();
    const std::string path = (outDir_ / (s.name + ".png")).string();
    const bool window = s.kind == ReplayStep::Kind::WindowShot;
    const varnel::Image picture = !graphics ? varnel::Image()
                                  : window  ? graphics->readWindowPicture()
                                            : graphics->readSceneTarget();
    if (picture.isEmpty() || !varnel::SavePNG(picture, varnel::String::FromUtf8(path))) {
      std::fprintf(stderr, "replay: shot \"%s\" at frame %u could not be written to %s\n", s.name.c_str(), update,
                   path.c_str());
      return;
    }
    taken_.insert({s.line, update});
  }

  void renderAudio(uint32_t update) {
    auto* sound = varnel::VarnelEngine::GetSound();
    if (!sound) return;
    varnel::Mixer& mixer = sound->outputMixer();
    const varnel::MixerLevels before = mixer.levels();
    mixer.render(audio_.data(), kFramesPerUpdate);
    const varnel::MixerLevels after = mixer.levels();
    const double samples = 2.0 * static_cast<double>(std::max<uint64_t>(1, after.frames - before.frames));
    const auto rms = [&](double a, double b) { return std::sqrt(std::max(0.0, b - a) / samples); };
    char line[128];
    std::snprintf(line, sizeof line, "%u %.3f %.3f %.3f\n", update, rms(before.output, after.output),
                  rms(before.groups[1], after.groups[1]), rms(before.groups[0], after.groups[0]));
    levels_ << line;
  }

  static constexpr uint32_t kFramesPerUpdate = varnel::Mixer::kOutputRate / 60;
  std::array<int16_t, 2 * kFramesPerUpdate> audio_{};
  std::ofstream levels_;
  ReplaySchedule schedule_;
  fs::path outDir_;
  std::optional<uint32_t> maxFrames_;
  std::set<std::pair<int, uint32_t>> taken_;  // (line, frame)
  uint32_t lastUpdate_ = 0;
};

// The game's numbers start from the seed on the game's own thread, whatever other threads drew
// before it, so that a build with a game thread (the desktop) and one without (the browser) draw
// the same pictures.
std::optional<uint32_t> g_seed;
varnel::GameMain g_gameMain = nullptr;

void seededGameMain() {
  if (g_seed) varnel::SetRandomSeed(*g_seed);
  g_gameMain();
}

}  // namespace

int RunReplay(int argc, char** argv, varnel::GameMain gameMain, varnel::StartupWork startupWork) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    usage(argv[0]);
    return kRefused;
  }

  std::ifstream file(options.script);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read the script %s\n", argv[0], options.script.c_str());
    return kRefused;
  }
  ReplaySchedule schedule;
  std::string error;
  if (!ParseReplayScript(file, schedule, error)) {
    std::fprintf(stderr, "%s: %s\n", options.script.c_str(), error.c_str());
    return kRefused;
  }

  // Paths given on the command line are relative to where the driver was started.
  std::error_code ec;
  const fs::path startDir = fs::current_path(ec);
  const fs::path workdir = options.workdir.empty() ? startDir : fs::absolute(options.workdir, ec);
  const fs::path outDir = options.out.empty() ? workdir : fs::absolute(options.out, ec);
  for (const fs::path& dir : {workdir, outDir}) {
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
      std::fprintf(stderr, "%s: cannot make the folder %s\n", argv[0], dir.string().c_str());
      return kRefused;
    }
  }
  fs::current_path(workdir, ec);

  // Headless unless a desktop is there; never a real sound device. SDL's dummy device needs a
  // thread: in the browser, which has none, the page's own audio stands in (silent until a gesture).
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    varnel::os::SetEnvironment("SDL_VIDEODRIVER", "offscreen", true);
  if (varnel::GameLoop::ThreadsAvailable()) varnel::os::SetEnvironment("SDL_AUDIODRIVER", "dummy", true);

  varnel::SetFastMode(options.fast);
  varnel::SetPretendDisplay(options.display);
  varnel::SetStartFullScreen(options.fullScreen);
  if (options.seed) varnel::SetRandomSeed(*options.seed);
  varnel::CMessageBox::SetHeadless(true);

  varnel::SharedInput& shared = varnel::GetSharedInput();
  shared.injected = true;
  shared.focused = true;
  // The pointer starts away from everything the game could show.
  shared.cursorX = -1;
  shared.cursorY = -1;

  Replayer replayer(std::move(schedule), outDir, options.maxFrames);
  if (!options.audioLevels.empty()) {
    const fs::path levels = fs::absolute(startDir / options.audioLevels, ec);
    if (!replayer.measureAudio(levels)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], levels.string().c_str());
      return kRefused;
    }
    varnel::SetMixerRenderedByCaller(true);
  }
  varnel::SetFrameHooks({[&](uint32_t k) { replayer.beforeInput(k); }, [&](uint32_t k) { replayer.afterPresent(k); }});

  // The game sees only the program's name, as when it is started by hand.
  char* gameArgv[] = {argv[0], nullptr};
  g_seed = options.seed;
  g_gameMain = gameMain;
  const int status = varnel::RunApplication(1, gameArgv, &seededGameMain, startupWork);
  varnel::SetFrameHooks({});
  replayer.reportMissedShots();
  return status;
}

}  // namespace lanternfall::replay
