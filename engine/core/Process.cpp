/*
 * Caches the executable path and the starting folder and supplies a millisecond clock.
 */
#include "engine/core/Process.hpp"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/platform/Os.hpp"

namespace varnel {
namespace {
std::string g_initialDir;
}

const std::string& ExecutablePath() {
  static const std::string path = [] {
    std::string p = os::ExecutableFile();
    return p.empty() ? std::string("lanternfall") : p;
  }();
  return path;
}

void RecordInitialWorkingDirectory() {
  std::error_code ec;
  const std::u8string dir = std::filesystem::current_path(ec).u8string();
  g_initialDir.assign(dir.begin(), dir.end());
}

const std::string& InitialWorkingDirectory() {
  // Without an earlier recording, the first call takes the directory current at that moment.
  if (g_initialDir.empty()) RecordInitialWorkingDirectory();
  return g_initialDir;
}

unsigned int TimeGetTime() {
  using namespace std::chrono;
  // The 32-bit result wraps after about 49.7 days, so compare times by unsigned subtraction.
  return static_cast<unsigned int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace varnel
