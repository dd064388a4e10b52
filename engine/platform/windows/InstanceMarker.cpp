#include "engine/platform/InstanceMarker.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace varnel {

bool InstanceMarker::claim(const std::string& key) {
  release();
  // Object names cannot hold backslashes and paths can be long: the name carries a 64-bit FNV-1a
  // hash of the key. "Local\" keeps it to the user's session, like the window class it stands for.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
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
