// Work that must run on the main thread (window commands: SDL video calls are main-thread
// only). A call from the game thread is queued and waits until the main loop has run it; a
// call on the main thread runs at once.
#pragma once

#include <functional>

namespace varnel {

void MarkMainThread();
bool IsMainThread();
void RunOnMainThread(const std::function<void()>& task);
// Main loop: runs every queued task. Returns the number run.
int ServeMainThreadTasks();
// While shutting down no more tasks can be served; queued and later calls run inline.
void StopMainThreadTasks();

}  // namespace varnel
