#include "engine/core/Process.hpp"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace varnel {
namespace {
std::string g_initialDir;
}

const std::string& ExecutablePath() {
  static const std::string path = [] {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("lanternfall") : p.string();
  }();
  return path;
}

void RecordInitialWorkingDirectory() {
  std::error_code ec;
  g_initialDir = std::filesystem::current_path(ec).string();
}

const std::string& InitialWorkingDirectory() {
  if (g_initialDir.empty()) RecordInitialWorkingDirectory();
  return g_initialDir;
}

unsigned int TimeGetTime() {
  using namespace std::chrono;
  return static_cast<unsigned int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace varnel
