#include "engine/io/BinaryWriter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/FileSystem.hpp"

namespace varnel {

namespace {

// write until everything is out or an error occurs; returns the bytes written.
int64_t WriteFully(int fd, const void* data, int64_t count) {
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

}  // namespace

BinaryWriter::BinaryWriter(const String& path, OpenMode mode) { open(path, mode); }

BinaryWriter::~BinaryWriter() { close(); }

BinaryWriter::BinaryWriter(BinaryWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      opened_(std::exchange(other.opened_, false)),
      buffer_(std::move(other.buffer_)),
      fill_(std::exchange(other.fill_, 0)) {}

BinaryWriter& BinaryWriter::operator=(BinaryWriter&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    opened_ = std::exchange(other.opened_, false);
    buffer_ = std::move(other.buffer_);
    fill_ = std::exchange(other.fill_, 0);
  }
  return *this;
}

bool BinaryWriter::open(const String& path, OpenMode mode) {
  close();
  path_ = path;
  CreateParentFolder(path);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == OpenMode::Append ? 0 : O_TRUNC);
  const int fd = IsResourcePath(path) ? -1 : ::open(NativePath(path).c_str(), flags, 0666);
  if (fd < 0) {
    Log::Message(LogLevel::Fail, 20, path);
    return false;
  }
  if (mode == OpenMode::Append) ::lseek(fd, 0, SEEK_END);
  fd_ = fd;
  opened_ = true;
  return true;
}

void BinaryWriter::flush() {
  if (!opened_ || fill_ == 0) return;
  WriteFully(fd_, buffer_.get(), fill_);
  fill_ = 0;
}

void BinaryWriter::close() {
  if (!opened_) return;
  flush();
  ::close(fd_);
  fd_ = -1;
  opened_ = false;
  buffer_.reset();
}

int64_t BinaryWriter::size() {
  if (!opened_) return 0;
  flush();
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int64_t BinaryWriter::position() {
  if (!opened_) return 0;
  flush();
  const off_t p = ::lseek(fd_, 0, SEEK_CUR);
  return p < 0 ? 0 : static_cast<int64_t>(p);
}

bool BinaryWriter::seek(int64_t pos) {
  if (!opened_ || pos < 0 || pos > size()) return false;
  return ::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) == static_cast<off_t>(pos);
}

int64_t BinaryWriter::write(const void* buffer, int64_t count) {
  if (!opened_ || !buffer || count <= 0) return 0;
  if (count >= BufferSize) {
    flush();
    return WriteFully(fd_, buffer, count);
  }
  if (fill_ > 0 && fill_ + count > BufferSize) flush();
  if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(BufferSize);
  std::memcpy(buffer_.get() + fill_, buffer, static_cast<std::size_t>(count));
  fill_ += count;
  return count;
}

}  // namespace varnel
