// Tells whether another process of the same program is running. A running instance holds a
// socket in Linux's abstract namespace whose name is derived from a key (the executable's full
// path, like the window class name on Windows); the kernel drops it when the process ends, so a
// crashed run never leaves a stale marker behind.
#pragma once

#include <string>

namespace varnel {

class InstanceMarker {
 public:
  InstanceMarker() = default;
  ~InstanceMarker() { release(); }
  InstanceMarker(const InstanceMarker&) = delete;
  InstanceMarker& operator=(const InstanceMarker&) = delete;

  // Claims the marker for `key`. False when another holder (another process, or another marker
  // of this one) already has it; this marker then holds nothing.
  bool claim(const std::string& key);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace varnel
