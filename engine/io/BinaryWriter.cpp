/*
 * Collects small writes in `buffer_` and passes them on to a file descriptor, with `fill_`
 * counting the bytes still waiting. The descriptor's own offset is the only record of the position
 * and lags behind by `fill_` bytes. For that reason `size`, `position` and `seek` flush before
 * they ask the system.
 */
#include "engine/io/BinaryWriter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {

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
    // Pending bytes belong to the old file, so they are written there before its descriptor and
    // buffer are replaced.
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
  // Resources cannot be written: such a path takes -1 and so shares the failure branch below.
  const int fd = IsResourcePath(path)
                     ? -1
                     : os::OpenForWriting(NativePath(path),
                                          mode == OpenMode::Append ? os::WriteMode::Keep : os::WriteMode::Truncate);
  if (fd < 0) {
    Log::Message(LogLevel::Fail, 20, path);
    return false;
  }
  if (mode == OpenMode::Append) os::Seek(fd, 0, SEEK_END);
  fd_ = fd;
  opened_ = true;
  return true;
}

void BinaryWriter::flush() {
  if (!opened_ || fill_ == 0) return;
  os::WriteAll(fd_, buffer_.get(), fill_);
  fill_ = 0;
}

void BinaryWriter::close() {
  if (!opened_) return;
  flush();
  os::Close(fd_);
  // The flush above has to come first, since `flush` does nothing once `opened_` is false or the
  // descriptor is gone.
  fd_ = -1;
  opened_ = false;
  buffer_.reset();
}

int64_t BinaryWriter::size() {
  if (!opened_) return 0;
  flush();
  const int64_t size = os::SizeOf(fd_);
  return size < 0 ? 0 : size;
}

int64_t BinaryWriter::position() {
  if (!opened_) return 0;
  flush();
  const int64_t p = os::Seek(fd_, 0, SEEK_CUR);
  return p < 0 ? 0 : p;
}

bool BinaryWriter::seek(int64_t pos) {
  // Calling `size()` also flushes, so waiting bytes land at the old offset before the move.
  // Positions past the end are refused.
  if (!opened_ || pos < 0 || pos > size()) return false;
  return os::Seek(fd_, pos, SEEK_SET) == pos;
}

int64_t BinaryWriter::write(const void* buffer, int64_t count) {
  if (!opened_ || !buffer || count <= 0) return 0;
  // Large blocks skip the buffer; flushing first keeps the bytes in the order they were written.
  if (count >= BufferSize) {
    flush();
    return os::WriteAll(fd_, buffer, count);
  }
  // With 65000 bytes waiting, 536 more just fit, while 1000 more would make 66000 and force a
  // flush. Since `count` is below `BufferSize` here, it fits afterwards.
  if (fill_ > 0 && fill_ + count > BufferSize) flush();
  if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(BufferSize);
  std::memcpy(buffer_.get() + fill_, buffer, static_cast<std::size_t>(count));
  fill_ += count;
  return count;
}

}  // namespace varnel
