// Notices that a file was modified, by comparing its modification time with the one seen when
// watching began. Polled by its owner (the registry's per-frame step); resource paths and
// missing files are never reported.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/base/String.hpp"

namespace varnel {

class FileWatcher {
 public:
  void watch(const String& path);
  void stop() { stamp_.reset(); }
  bool isWatching() const { return stamp_.has_value(); }
  // True once per change.
  bool modified();

 private:
  String path_;
  std::optional<std::filesystem::file_time_type> stamp_;
};

}  // namespace varnel
