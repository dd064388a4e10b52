/*
 * Keeps a byte vector and a position that stays between 0 and the vector's size: seek refuses any
 * other position, and write leaves it at the end of the data.
 */
#include "engine/io/MemoryWriter.hpp"

#include <cstring>
#include <utility>

namespace varnel {

bool MemoryWriter::seek(int64_t pos) {
  if (pos < 0 || pos > size()) return false;
  pos_ = pos;
  return true;
}

int64_t MemoryWriter::write(const void* buffer, int64_t count) {
  if (!buffer || count <= 0 || pos_ < 0) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  if (pos_ == size()) {
    bytes_.insert(bytes_.end(), in, in + count);
  } else {
    // With 10 bytes held, writing 3 at position 4 leaves 7.
    bytes_.resize(static_cast<std::size_t>(pos_ + count));
    std::memcpy(bytes_.data() + pos_, in, static_cast<std::size_t>(count));
  }
  pos_ += count;
  return count;
}

ByteArray MemoryWriter::retrieve() {
  pos_ = 0;
  return ByteArray(std::exchange(bytes_, {}));
}

}  // namespace varnel
