#include "engine/platform/InstanceMarker.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace varnel {

bool InstanceMarker::claim(const std::string& key) {
  release();
  // Object names cannot hold backslashes and paths can be long. "Local\" keeps the name to the
  // user's session, like the window class it stands for.
  const uint64_t hash = InstanceKeyHash(key);
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\varnel-instance-%016llx", static_cast<unsigned long long>(hash));

  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
  if (!mutex) return true;  // Nothing to compare with: take it that we are alone.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  return true;
}

void InstanceMarker::release() {
  if (handle_ != kNone) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

}  // namespace varnel
