// An `IWriter` into a growing byte vector; take the result out as a `ByteArray`.
#pragma once

#include <vector>

#include "engine/io/ByteArray.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

class MemoryWriter final : public IWriter {
 public:
  MemoryWriter() = default;

  bool isOpen() const override { return true; }
  int64_t size() override { return static_cast<int64_t>(bytes_.size()); }
  int64_t position() override { return pos_; }
  bool seek(int64_t pos) override;
  // Writing before the end replaces the bytes from the position on: the data ends after the
  // written range.
  int64_t write(const void* buffer, int64_t count) override;
  using IWriter::write;

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Moves the bytes out into an open `ByteArray`; the writer is empty afterwards.
  ByteArray retrieve();

 private:
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
};

}  // namespace varnel
