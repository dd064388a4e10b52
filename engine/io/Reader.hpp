// The byte-stream interfaces under every loader and saver. A reader is shared by handle
// (std::shared_ptr): copies share one underlying object, closed when the last handle goes.
// Positions and sizes are signed 64-bit byte counts.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace varnel {

class IReader {
 public:
  virtual ~IReader() = default;
  virtual bool isOpen() const = 0;
  virtual int64_t size() const = 0;
  virtual int64_t position() const = 0;
  // False when pos < 0 or pos > size (pos == size is allowed).
  virtual bool seek(int64_t pos) = 0;
  // Moves the position by offset; returns the new position.
  virtual int64_t skip(int64_t offset) = 0;
  // Up to count bytes starting at pos; the position ends after the bytes read.
  virtual int64_t readAt(void* buffer, int64_t pos, int64_t count) = 0;
  virtual int64_t read(void* buffer, int64_t count) = 0;
  virtual bool canPeek() const = 0;
  // Up to count bytes at pos without moving the position.
  virtual int64_t peekAt(void* buffer, int64_t pos, int64_t count) = 0;
  virtual int64_t peek(void* buffer, int64_t count) = 0;

  // A fixed-size value as its raw little-endian bytes; false on a short read.
  template <typename T>
  requires std::is_trivially_copyable_v<T>
  bool read(T& value) { return read(&value, static_cast<int64_t>(sizeof(T))) == static_cast<int64_t>(sizeof(T)); }
};

class IWriter {
 public:
  virtual ~IWriter() = default;
  virtual bool isOpen() const = 0;
  virtual int64_t size() = 0;
  virtual int64_t position() = 0;
  virtual bool seek(int64_t pos) = 0;
  virtual int64_t write(const void* buffer, int64_t count) = 0;

  template <typename T>
  requires std::is_trivially_copyable_v<T>
  bool write(const T& value) {
    return write(&value, static_cast<int64_t>(sizeof(T))) == static_cast<int64_t>(sizeof(T));
  }
};

// position + offset kept within 0 ... size, without overflow for any offset.
inline int64_t ClampedSkip(int64_t position, int64_t offset, int64_t size) {
  if (offset >= size - position) return size;
  if (offset <= -position) return 0;
  return position + offset;
}

using ReaderPtr = std::shared_ptr<IReader>;
using WriterPtr = std::shared_ptr<IWriter>;

}  // namespace varnel
