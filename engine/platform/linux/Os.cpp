// Os.hpp on Linux, beside the POSIX part in engine/platform/posix/Os.cpp.
#include "engine/platform/Os.hpp"

#include <dlfcn.h>
#include <malloc.h>

namespace varnel::os {

// ---- the process -------------------------------------------------------------------------------

std::string ExecutableFile() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// Pictures, sounds and file contents pass through the heap in blocks of a few hundred kilobytes to
// a few megabytes that live for a moment (a decoded picture until it is uploaded). glibc raises its
// mmap threshold to the largest such block freed, and from then on carves them from its arenas,
// where the space they free stays resident in pieces between smaller blocks: a long run keeps
// growing by the megabyte. A fixed threshold keeps each large block in its own mapping, returned
// to the system when it is freed. Fixing it also fixes the trim threshold, which would then stay
// at 128 KB and make the threads' arenas give back and take again pages every frame; 4 MB keeps
// that churn away and bounds what an arena holds free at its top.
void TuneAllocator() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

// ---- modules -----------------------------------------------------------------------------------

std::string ModuleFileName(std::string_view stem) { return "lib" + std::string(stem) + ".so"; }

void* LoadModule(const std::filesystem::path& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "";
  }
  return handle;
}

void* ModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

// ---- durable files -------------------------------------------------------------------------------

// A rename on the disk is durable enough already.
void Persist() {}

void Offer(const std::filesystem::path&) {}

}  // namespace varnel::os
