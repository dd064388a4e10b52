// The desktop's game loop: the game on a thread of its own, the main thread serving its duties.
#include "engine/platform/GameLoop.hpp"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace varnel::GameLoop {

bool Run(const std::function<void()>& game, const MainDuties& duties) {
  std::atomic<bool> ended{false};
  std::thread thread;
  try {
    thread = std::thread([&] {
      game();
      ended = true;
    });
  } catch (const std::system_error&) {
    return false;
  }
  for (;;) {
    duties.serve();
    if (ended.load()) break;
    duties.pumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread.join();
  return true;
}

void FrameDone() {}

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool ThreadsAvailable() { return true; }

int Repeat(int, std::function<void()>) { return 0; }

void StopRepeating(int) {}

int Finish(int status) { return status; }

}  // namespace varnel::GameLoop
