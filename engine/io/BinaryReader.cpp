/*
 * Reads bytes either through a file descriptor or straight from resource memory, as `open` decides
 * from the path. Both sources share `size_` and `pos_`, and the reads and peeks end in `copyAt`,
 * which takes an explicit offset and leaves `pos_` alone. Only `readAt` then moves the position
 * on, so a peek is a read without that step. Until `open` has succeeded, reads give 0 and `seek`
 * gives false.
 */
#include "engine/io/BinaryReader.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {

BinaryReader::BinaryReader(const String& path) { open(path); }

BinaryReader::~BinaryReader() { close(); }

// The source is left with -1 and not opened, so its destructor does not close the descriptor now
// held here.
BinaryReader::BinaryReader(BinaryReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      memory_(std::exchange(other.memory_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      pos_(std::exchange(other.pos_, 0)),
      path_(std::move(other.path_)),
      opened_(std::exchange(other.opened_, false)) {}

BinaryReader& BinaryReader::operator=(BinaryReader&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be closed before it is overwritten, or it would leak.
    close();
    fd_ = std::exchange(other.fd_, -1);
    memory_ = std::exchange(other.memory_, nullptr);
    size_ = std::exchange(other.size_, 0);
    pos_ = std::exchange(other.pos_, 0);
    path_ = std::move(other.path_);
    opened_ = std::exchange(other.opened_, false);
  }
  return *this;
}

bool BinaryReader::open(const String& path) {
  close();
  path_ = path;
  if (IsResourcePath(path)) {
    const std::span<const uint8_t> bytes = ResourceBytes(path);
    // Tests the pointer, not the length: a missing resource has null data, while one with data and
    // length 0 still opens.
    if (!bytes.data()) {
      Log::Message(LogLevel::Fail, 17, path);
      return false;
    }
    memory_ = bytes.data();
    size_ = static_cast<int64_t>(bytes.size());
  } else {
    // Only regular files: a folder or a device has no size to read up to.
    int64_t size = 0;
    const int fd = os::OpenForReading(NativePath(path), size);
    if (fd < 0) {
      Log::Message(LogLevel::Fail, 14, path);
      return false;
    }
    fd_ = fd;
    size_ = size;
  }
  pos_ = 0;
  opened_ = true;
  return true;
}

void BinaryReader::close() {
  // Also reached with -1, for resources and for readers that never opened.
  os::Close(fd_);
  fd_ = -1;
  memory_ = nullptr;
  size_ = 0;
  pos_ = 0;
  opened_ = false;
}

bool BinaryReader::seek(int64_t pos) {
  // `pos == size_` is allowed and means the end, where reads give 0.
  if (!opened_ || pos < 0 || pos > size_) return false;
  pos_ = pos;
  return true;
}

int64_t BinaryReader::skip(int64_t offset) {
  if (!opened_) return 0;
  pos_ = ClampedSkip(pos_, offset, size_);
  return pos_;
}

int64_t BinaryReader::copyAt(void* buffer, int64_t pos, int64_t count) const {
  if (!opened_ || !buffer || count <= 0 || pos < 0 || pos >= size_) return 0;
  // With `size_` 100, `pos` 90 and `count` 20 this gives 10. Subtracting avoids the overflow that
  // `pos + count` could have.
  const int64_t n = std::min(count, size_ - pos);
  if (memory_) {
    std::memcpy(buffer, memory_ + pos, static_cast<std::size_t>(n));
    return n;
  }
  return os::ReadAt(fd_, buffer, pos, n);
}

int64_t BinaryReader::readAt(void* buffer, int64_t pos, int64_t count) {
  if (!opened_ || pos < 0 || pos > size_) return 0;
  const int64_t n = copyAt(buffer, pos, count);
  // Runs even when nothing was copied, so a `readAt` at the end, or with a count of 0, still moves
  // the position to `pos`.
  pos_ = pos + n;
  return n;
}

int64_t BinaryReader::read(void* buffer, int64_t count) { return readAt(buffer, pos_, count); }

int64_t BinaryReader::peekAt(void* buffer, int64_t pos, int64_t count) { return copyAt(buffer, pos, count); }

int64_t BinaryReader::peek(void* buffer, int64_t count) { return copyAt(buffer, pos_, count); }

}  // namespace varnel
