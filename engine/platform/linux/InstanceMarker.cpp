#include "engine/platform/InstanceMarker.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace varnel {

bool InstanceMarker::claim(const std::string& key) {
  release();
  // Paths can be longer than a socket name may be.
  const uint64_t hash = InstanceKeyHash(key);
  char name[40];
  const int length = std::snprintf(name, sizeof name, "varnel-instance-%016llx", static_cast<unsigned long long>(hash));

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A leading NUL byte puts the name in the abstract namespace: no file, gone with the process.
  std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // Nothing to compare with: take it that we are alone.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void InstanceMarker::release() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

}  // namespace varnel
