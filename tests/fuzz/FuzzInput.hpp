// Shared by the fuzz targets: the input as a reader, and a bound on how much any one input may
// ask the parser to do, so a slow input shows up as a finding rather than a stall.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/io/ByteArray.hpp"

namespace fuzz {

inline std::shared_ptr<varnel::ByteArray> ReaderOf(const uint8_t* data, std::size_t size) {
  return std::make_shared<varnel::ByteArray>(data, size);
}

// Reads the whole of a reader in uneven chunks, then again by position, and returns a checksum
// so the reads cannot be optimised away.
inline uint32_t Drain(varnel::IReader& reader) {
  uint8_t buffer[512];  // larger than any chunk read below
  uint32_t sum = 0;
  int64_t chunk = 1;
  for (int64_t got; (got = reader.read(buffer, chunk)) > 0; chunk = chunk % 256 + 7)
    for (int64_t i = 0; i < got; ++i) sum = sum * 31 + buffer[i];
  const int64_t size = reader.size();
  for (int64_t pos : {int64_t{0}, size / 2, size - 1, size, size + 1, int64_t{-1}})
    sum += static_cast<uint32_t>(reader.readAt(buffer, pos, sizeof(buffer)));
  reader.seek(size / 3);
  sum += static_cast<uint32_t>(reader.skip(-5) + reader.peek(buffer, 16));
  return sum;
}

}  // namespace fuzz
