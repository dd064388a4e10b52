// An `IReader` that passes everything through and counts the bytes read, peeked included: the
// archive test and benchmark use it to show that mounting reads the directory and nothing else.
#pragma once

#include <utility>

#include "engine/io/Reader.hpp"

namespace iotest {

class CountingReader final : public varnel::IReader {
 public:
  explicit CountingReader(varnel::ReaderPtr inner) : inner_(std::move(inner)) {}
  int64_t bytesRead = 0;

  bool isOpen() const override { return inner_->isOpen(); }
  int64_t size() const override { return inner_->size(); }
  int64_t position() const override { return inner_->position(); }
  bool seek(int64_t pos) override { return inner_->seek(pos); }
  int64_t skip(int64_t offset) override { return inner_->skip(offset); }
  int64_t readAt(void* b, int64_t pos, int64_t n) override { return count(inner_->readAt(b, pos, n)); }
  int64_t read(void* b, int64_t n) override { return count(inner_->read(b, n)); }
  bool canPeek() const override { return inner_->canPeek(); }
  int64_t peekAt(void* b, int64_t pos, int64_t n) override { return count(inner_->peekAt(b, pos, n)); }
  int64_t peek(void* b, int64_t n) override { return count(inner_->peek(b, n)); }
  using IReader::read;

 private:
  int64_t count(int64_t n) {
    bytesRead += n;
    return n;
  }
  varnel::ReaderPtr inner_;
};

}  // namespace iotest
