/*
 * Passes functions from other threads to the main thread through one locked queue, each caller
 * blocking until its own has run.
 */
#include "engine/platform/MainThread.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace varnel {
namespace {

// Lives on the waiting caller's stack, so the queued pointer is good only until `done` is set.
struct Task {
  const std::function<void()>* fn;
  bool done = false;
};

std::thread::id g_mainThread;
std::mutex g_mutex;
std::condition_variable g_doneCv;
std::deque<Task*> g_queue;
bool g_stopped = false;

}  // namespace

void MarkMainThread() {
  g_mainThread = std::this_thread::get_id();
  std::lock_guard lock(g_mutex);
  g_stopped = false;
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void RunOnMainThread(const std::function<void()>& task) {
  if (IsMainThread()) {
    task();
    return;
  }
  std::unique_lock lock(g_mutex);
  if (g_stopped) {
    lock.unlock();
    task();
    return;
  }
  Task t{&task};
  g_queue.push_back(&t);
  g_doneCv.wait(lock, [&] { return t.done; });
}

int ServeMainThreadTasks() {
  int n = 0;
  for (;;) {
    Task* t = nullptr;
    {
      std::lock_guard lock(g_mutex);
      if (g_queue.empty()) break;
      t = g_queue.front();
      g_queue.pop_front();
    }
    (*t->fn)();
    ++n;
    {
      std::lock_guard lock(g_mutex);
      t->done = true;
    }
    // Waiters share one condition variable, so all must wake to check their own `done`.
    g_doneCv.notify_all();
  }
  return n;
}

void StopMainThreadTasks() {
  {
    std::lock_guard lock(g_mutex);
    // Set before draining, so a later call sees it and runs on its own thread instead of waiting.
    g_stopped = true;
  }
  // Whatever was queued before the stop still runs here, once.
  ServeMainThreadTasks();
}

}  // namespace varnel
