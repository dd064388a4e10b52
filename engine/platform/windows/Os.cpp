#include "engine/platform/Os.hpp"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace varnel::os {
namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  if (length < 0) out.pop_back();  // the terminating NUL
  return out;
}

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n ? Utf8(text, static_cast<int>(n)) : "error " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

constexpr UINT kCp932 = 932;

}  // namespace

// ---- files: the C runtime's descriptors, opened with wide paths --------------------------------

int OpenForReading(const std::filesystem::path& path, int64_t& size) {
  // Only regular files: a folder or a device has no size to read up to.
  const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  struct _stati64 st {};
  if (fd < 0 || ::_fstati64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    if (fd >= 0) ::_close(fd);
    return -1;
  }
  size = static_cast<int64_t>(st.st_size);
  return fd;
}

int OpenForWriting(const std::filesystem::path& path, WriteMode mode) {
  int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT;
  if (mode == WriteMode::Truncate) flags |= _O_TRUNC;
  if (mode == WriteMode::Append) flags |= _O_APPEND;
  return ::_wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
}

void Close(int fd) {
  if (fd >= 0) ::_close(fd);
}

int64_t ReadAt(int fd, void* buffer, int64_t pos, int64_t count) {
  // ReadFile with an offset in OVERLAPPED is Windows' positional read: each call names its own
  // offset, so threads sharing the descriptor never race on a file position.
  const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const uint64_t at = static_cast<uint64_t>(pos + done);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!::ReadFile(file, out + done, chunk, &got, &where)) break;  // ERROR_HANDLE_EOF or a real error
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t WriteAll(int fd, const void* data, int64_t count) {
  const auto* in = static_cast<const uint8_t*>(data);
  int64_t done = 0;
  while (done < count) {
    const unsigned chunk = static_cast<unsigned>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const int n = ::_write(fd, in + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += n;
  }
  return done;
}

int64_t SizeOf(int fd) { return ::_filelengthi64(fd); }

int64_t Seek(int fd, int64_t offset, int whence) { return ::_lseeki64(fd, offset, whence); }

// ---- the process -------------------------------------------------------------------------------

std::string ExecutableFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return Utf8(path.c_str(), static_cast<int>(n));
    path.resize(path.size() * 2);  // truncated: try again with more room
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  // argv holds the arguments in the ANSI code page, which loses what it cannot show; the wide
  // command line has them whole.
  int n = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!wide || n != argc) {
    if (wide) ::LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return out;
}

void SetEnvironment(const char* name, const char* value, bool overwrite) {
  if (!overwrite && std::getenv(name)) return;
  ::_putenv_s(name, value);
}

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_s(&local, &t);
  return local;
}

// Windows already keeps blocks above its heaps' threshold (about 1 MB on 64-bit) in mappings of
// their own that go back to the system when freed, which is what the Linux build asks of glibc.
// The low-fragmentation heap serves the many small blocks of the frame loop from size buckets;
// it is the default for heaps made since Vista, and asked for here for the C runtime's heap and
// the process heap in case either was made without it (under a debugger, by an older runtime).
void TuneAllocator() {
  ULONG lowFragmentation = 2;
  ::HeapSetInformation(reinterpret_cast<HANDLE>(::_get_heap_handle()), HeapCompatibilityInformation, &lowFragmentation,
                       sizeof lowFragmentation);
  ::HeapSetInformation(::GetProcessHeap(), HeapCompatibilityInformation, &lowFragmentation, sizeof lowFragmentation);
}

// ---- modules -----------------------------------------------------------------------------------

std::string ModuleFileName(std::string_view stem) { return std::string(stem) + ".dll"; }

void* LoadModule(const std::filesystem::path& path, std::string& error) {
  // The module's own dependencies are looked for beside it first.
  HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) error = SystemMessage(::GetLastError());
  return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

// ---- code page 932 through the system's own tables ---------------------------------------------

void* OpenCp932Decoder() { return nullptr; }  // nothing carries over between blocks but the input

void CloseCp932Decoder(void*) {}

std::size_t DecodeCp932(void*, const uint8_t* bytes, std::size_t size, bool final, std::u16string& out) {
  std::size_t i = 0;
  while (i < size) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      ++i;
      continue;
    }
    const bool lead = ::IsDBCSLeadByteEx(kCp932, b) != 0;
    if (lead && i + 1 >= size && !final) break;  // a character cut by the block's end: wait for more
    const int length = lead && i + 1 < size ? 2 : 1;
    wchar_t units[2];
    const int n =
        ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes + i), length, units, 2);
    // Windows maps the bytes that code page 932 leaves unassigned (80, A0, FD-FF) to control and
    // private-use characters; they are impossible bytes here, as in every other CP932 decoder.
    const bool unassigned = n == 1 && length == 1 && (units[0] < 0xA0 || (units[0] >= 0xE000 && units[0] < 0xF900));
    if (n == 1 && !unassigned) {
      out.push_back(static_cast<char16_t>(units[0]));
      i += static_cast<std::size_t>(length);
    } else {
      // An impossible byte, or a cut character at the very end.
      out.push_back(u'\uFFFD');
      ++i;
    }
  }
  return i;
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
    const int units = pair ? 2 : 1;
    char bytes[8];
    BOOL replaced = FALSE;
    const int n = (c >= 0xD800 && c < 0xE000 && !pair)
                      ? 0  // a lone surrogate
                      : ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(&text[i]),
                                              units, bytes, sizeof bytes, "?", &replaced);
    if (n <= 0 || replaced)
      out.push_back('?');
    else
      out.append(bytes, static_cast<std::size_t>(n));
    i += static_cast<std::size_t>(units);
  }
  return out;
}

// ---- durable files -------------------------------------------------------------------------------

// A rename on the disk is durable enough already.
void Persist() {}

void Offer(const std::filesystem::path&) {}

}  // namespace varnel::os
