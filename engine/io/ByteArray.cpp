/*
 * Serves reads from an owned vector, with `peekAt` doing the copying and bounds checks for the
 * other reads. `read` adds the copied count to `pos_`, and `peek` leaves it unchanged.
 */
#include "engine/io/ByteArray.hpp"

#include <algorithm>
#include <cstring>

namespace varnel {

ByteArray::ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), opened_(true) {}

// Null data gives an empty array whatever `size` says, yet the array still counts as open.
ByteArray::ByteArray(const void* data, std::size_t size)
    : bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data ? size : 0)), opened_(true) {}

bool ByteArray::seek(int64_t pos) {
  if (pos < 0 || pos > size()) return false;
  pos_ = pos;
  return true;
}

int64_t ByteArray::skip(int64_t offset) {
  pos_ = ClampedSkip(pos_, offset, size());
  return pos_;
}

int64_t ByteArray::peekAt(void* buffer, int64_t pos, int64_t count) {
  if (bytes_.empty() || !buffer || count <= 0 || pos < 0 || pos >= size()) return 0;
  // With 10 bytes, `pos` 8 and `count` 5, this copies 2.
  const int64_t n = std::min(count, size() - pos);
  std::memcpy(buffer, bytes_.data() + pos, static_cast<std::size_t>(n));
  return n;
}

int64_t ByteArray::readAt(void* buffer, int64_t pos, int64_t count) {
  if (pos < 0 || pos > size()) return 0;
  // Set before reading, so the position stays at `pos` even if nothing is copied.
  pos_ = pos;
  return read(buffer, count);
}

int64_t ByteArray::read(void* buffer, int64_t count) {
  const int64_t n = peekAt(buffer, pos_, count);
  pos_ += n;
  return n;
}

int64_t ByteArray::peek(void* buffer, int64_t count) { return peekAt(buffer, pos_, count); }

}  // namespace varnel
