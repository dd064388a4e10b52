// Tells whether another process of the same program is running. A running instance holds a
// named object derived from a key (the executable's full path, like the window class name on
// Windows): a socket in Linux's abstract namespace (linux/), a named mutex in the session's
// namespace (windows/). The system drops it when the process ends, so a crashed run never leaves
// a stale marker behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// The marker's name carries a 64-bit FNV-1a hash of the key: system object names are short and
// may not hold every character a path does.
inline uint64_t InstanceKeyHash(std::string_view key) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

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
  bool held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a socket descriptor (Linux) or a mutex handle (Windows)
};

}  // namespace varnel
