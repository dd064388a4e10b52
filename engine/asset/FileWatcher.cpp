/*
 * Compares a file's modification time with a remembered stamp; a path that yields no stamp when
 * watching begins stays unreported until watch is called again.
 */
#include "engine/asset/FileWatcher.hpp"

#include "engine/io/FileSystem.hpp"

namespace varnel {

namespace {
std::optional<std::filesystem::file_time_type> Stamp(const String& path) {
  if (IsResourcePath(path)) return std::nullopt;
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(NativePath(path), ec);
  if (ec) return std::nullopt;
  return t;
}
}  // namespace

void FileWatcher::watch(const String& path) {
  path_ = path;
  stamp_ = Stamp(path);
}

bool FileWatcher::modified() {
  if (!stamp_) return false;
  const auto now = Stamp(path_);
  // A file that vanishes keeps its old stamp, so its return with another time still counts.
  if (!now || *now == *stamp_) return false;
  stamp_ = now;
  return true;
}

}  // namespace varnel
