// The browser's game loop: one thread. The game runs on it; at the end of every frame the main
// thread's duties are served and the game's stack is put aside (Asyncify) until the browser's
// next animation frame, so that the blocking scene loops stay as they are on the desktop.
#include "engine/platform/GameLoop.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <map>
#include <utility>

namespace varnel::GameLoop {
namespace {

const MainDuties* g_duties = nullptr;
struct Repeating {
  std::function<void()> step;
  long timer = 0;
};
std::map<int, Repeating> g_repeats;

void runRepeat(void* id) {
  const auto it = g_repeats.find(static_cast<int>(reinterpret_cast<intptr_t>(id)));
  if (it != g_repeats.end()) it->second.step();
}

}  // namespace

// Resumes the game at the browser's next animation frame; a hidden page gets none, so a timer
// stands in after a second.
EM_JS(void, varnel_wait_for_frame, (), {
  if (!Module.firstFrameAt) Module.firstFrameAt = performance.now();
  // The frames the game has drawn, for the page's tests (as the game's own frame count).
  Module.gameFrames = (Module.gameFrames || 0) + 1;
  Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var go = function() {
      if (done) return;
      done = true;
      try {
        wakeUp();
      } catch (e) {
        // The program's end unwinds through here; anything else is a real fault.
        if (!(e instanceof ExitStatus)) throw e;
      }
    };
    requestAnimationFrame(go);
    setTimeout(go, 1000);
  });
});

bool Run(const std::function<void()>& game, const MainDuties& duties) {
  g_duties = &duties;
  game();
  g_duties = nullptr;
  duties.serve();
  return true;
}

void FrameDone() {
  varnel_wait_for_frame();
  if (g_duties) {
    g_duties->serve();
    g_duties->pumpEvents();
  }
}

void Sleep(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

bool ThreadsAvailable() { return false; }

int Repeat(int milliseconds, std::function<void()> step) {
  static int next = 1;
  const int id = next++;
  g_repeats[id].step = std::move(step);
  g_repeats[id].timer =
      emscripten_set_interval(runRepeat, milliseconds, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
  return id;
}

void StopRepeating(int id) {
  const auto it = g_repeats.find(id);
  if (it == g_repeats.end()) return;
  emscripten_clear_interval(it->second.timer);
  g_repeats.erase(it);
}

int Finish(int status) {
  emscripten_force_exit(status);
  return status;
}

}  // namespace varnel::GameLoop
