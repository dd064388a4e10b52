// Facts about the running process that several services need.
#pragma once

#include <string>

namespace varnel {

// Full path of the running executable (UTF-8).
const std::string& ExecutablePath();
// The folder that was current when the process started (screenshots go below it).
const std::string& InitialWorkingDirectory();
// Remembers the current directory as the initial one; called first thing at process entry.
void RecordInitialWorkingDirectory();
// Milliseconds from a monotonic clock (the engine's timeGetTime).
unsigned int TimeGetTime();

}  // namespace varnel
