// An `IReader` over bytes held in memory (decoded files, test data, `MemoryWriter` output).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/io/Reader.hpp"

namespace varnel {

class ByteArray final : public IReader {
 public:
  // Empty and not open.
  ByteArray() = default;
  // Open over the bytes (moved in).
  explicit ByteArray(std::vector<uint8_t> bytes);
  // Open over a copy of the block.
  ByteArray(const void* data, std::size_t size);

  bool isOpen() const override { return opened_; }
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t position() const override { return pos_; }
  bool seek(int64_t pos) override;
  int64_t skip(int64_t offset) override;
  int64_t readAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t read(void* buffer, int64_t count) override;
  bool canPeek() const override { return true; }
  int64_t peekAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t peek(void* buffer, int64_t count) override;
  using IReader::read;

  const uint8_t* data() const { return bytes_.data(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
  bool opened_ = false;
};

}  // namespace varnel
