// Os.hpp's part that every POSIX system shares (Linux and the browser's Emscripten layer):
// files through file descriptors, the process's arguments, environment and local time, and code
// page 932 through iconv. The rest lives in engine/platform/linux and engine/platform/web.
#include "engine/platform/Os.hpp"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace varnel::os {

// ---- files ------------------------------------------------------------------------------------

int OpenForReading(const std::filesystem::path& path, int64_t& size) {
  // Only regular files: a folder or a device has no size to read up to.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // The order of the tests matters: fstat runs only on an open descriptor, and a descriptor that
  // fails the later tests is closed here. The caller's size is left as it was whenever -1 is
  // returned.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  size = static_cast<int64_t>(st.st_size);
  return fd;
}

// A mode other than Truncate or Append keeps the file's contents and starts writing at its
// beginning. The caller owns the descriptor, or gets -1.
int OpenForWriting(const std::filesystem::path& path, WriteMode mode) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (mode == WriteMode::Truncate) flags |= O_TRUNC;
  if (mode == WriteMode::Append) flags |= O_APPEND;
  return ::open(path.c_str(), flags, 0666);
}

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

// Reads from pos without moving the descriptor's own position, so it does not disturb Seek or
// WriteAll. A result below count means the end of the file or an error; the bytes counted are
// valid in both cases.
int64_t ReadAt(int fd, void* buffer, int64_t pos, int64_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    // One call to the system moves a limited number of bytes, so large requests go in pieces of at
    // most 1 GiB: 2.5 GiB takes two full pieces and a half one.
    const std::size_t chunk = static_cast<std::size_t>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const ssize_t n = ::pread(fd, out + done, chunk, static_cast<off_t>(pos + done));
    if (n < 0) {
      // A signal came before anything was read: the same piece is asked for again.
      if (errno == EINTR) continue;
      return done;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Writes at the descriptor's current position, or at the end of a file opened with Append. A
// partial write goes on from where it stopped; a result below count means that an error ended it.
int64_t WriteAll(int fd, const void* data, int64_t count) {
  const auto* in = static_cast<const uint8_t*>(data);
  int64_t done = 0;
  while (done < count) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<int64_t>(count - done, int64_t{1} << 30));
    const ssize_t n = ::write(fd, in + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += n;
  }
  return done;
}

int64_t SizeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int64_t Seek(int fd, int64_t offset, int whence) {
  const off_t p = ::lseek(fd, static_cast<off_t>(offset), whence);
  return p < 0 ? -1 : static_cast<int64_t>(p);
}

// ---- the process -------------------------------------------------------------------------------

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void SetEnvironment(const char* name, const char* value, bool overwrite) { ::setenv(name, value, overwrite ? 1 : 0); }

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  // The reentrant form fills our own struct, so threads do not share the static one that localtime
  // returns.
  localtime_r(&t, &local);
  return local;
}

// ---- code page 932 through iconv ---------------------------------------------------------------

namespace {
// What iconv_open returns on failure. It is not null, so a decoder must be compared with this
// value.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);
}

void* OpenCp932Decoder() { return iconv_open("UTF-16LE", "CP932"); }

void CloseCp932Decoder(void* state) {
  if (state != kNoIconv) iconv_close(static_cast<iconv_t>(state));
}

// Appends the decoded text to out and returns how many bytes were used; the caller passes the
// unused ones again in front of the next block. For the bytes 41 83 with final false, 'A' is
// appended and 1 is returned, since 83 begins a two-byte character. With final true the result is
// 'A' and U+FFFD, and 2 is returned.
std::size_t DecodeCp932(void* state, const uint8_t* bytes, std::size_t size, bool final, std::u16string& out) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t inLeft = size;
  char units[8192];
  const auto take = [&](const char* end) {
    // UTF-16LE has the low byte first; putting the units together by hand keeps this independent
    // of the machine's byte order.
    for (const char* p = units; p + 1 < end; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)));
  };
  while (inLeft > 0) {
    if (state == kNoIconv) {  // no converter at all: keep ASCII, mark the rest
      out.push_back(static_cast<uint8_t>(*in) < 0x80 ? static_cast<char16_t>(*in) : u'\uFFFD');
      ++in;
      --inLeft;
      continue;
    }
    char* o = units;
    std::size_t outLeft = sizeof units;
    const std::size_t r = iconv(static_cast<iconv_t>(state), &in, &inLeft, &o, &outLeft);
    take(o);
    if (r != static_cast<std::size_t>(-1)) continue;
    // The buffer was full. Its contents are already in out, and iconv has moved in and inLeft on,
    // so the next turn carries on with an empty buffer.
    if (errno == E2BIG) continue;
    if (errno == EINVAL && !final) break;  // a character cut by the block's end: wait for more
    // An impossible byte, or a cut character at the very end.
    out.push_back(u'\uFFFD');
    // iconv stops in front of the bad byte; without this step the loop would meet it again for
    // ever.
    ++in;
    --inLeft;
  }
  return size - inLeft;
}

// Characters that code page 932 lacks become '?', so the conversion does not fail as a whole.
std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  const iconv_t cd = iconv_open("CP932", "UTF-16LE");
  std::vector<char> units;
  units.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, as the converter was opened for UTF-16LE.
    units.push_back(static_cast<char>(c & 0xFF));
    units.push_back(static_cast<char>(c >> 8));
  }
  char* in = units.data();
  std::size_t inLeft = units.size();
  char bytes[8192];
  while (inLeft > 0) {
    if (cd == kNoIconv) {
      // With no converter, ASCII is kept and each other code unit becomes '?', so a surrogate pair
      // gives two of them here.
      const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      in += 2;
      inLeft -= 2;
      continue;
    }
    char* o = bytes;
    std::size_t outLeft = sizeof bytes;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(bytes, static_cast<std::size_t>(o - bytes));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // No code for this character (or a lone surrogate): '?' for its code units.
    const char16_t c = static_cast<char16_t>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
    // A high surrogate followed by a low one is a single character and gets a single '?'. U+1F600
    // is stored as 3D D8 00 DE: the first unit is D83D, and DE masked with FC gives DC, so four
    // bytes are skipped.
    const bool pair = c >= 0xD800 && c < 0xDC00 && inLeft >= 4 && (static_cast<uint8_t>(in[3]) & 0xFC) == 0xDC;
    const std::size_t skip = std::min<std::size_t>(pair ? 4 : 2, inLeft);
    out.push_back('?');
    in += skip;
    inLeft -= skip;
  }
  if (cd != kNoIconv) iconv_close(cd);
  return out;
}

}  // namespace varnel::os
