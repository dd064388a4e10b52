// Reads a file, or a resource of the executable in place, through `IReader`. Share one with
// `std::make_shared<BinaryReader>(path)` where a `ReaderPtr` is wanted.
#pragma once

#include "engine/base/String.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

class BinaryReader final : public IReader {
 public:
  BinaryReader() = default;
  // Opens at once; see `open`.
  explicit BinaryReader(const String& path);
  ~BinaryReader() override;
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;
  BinaryReader(BinaryReader&& other) noexcept;
  BinaryReader& operator=(BinaryReader&& other) noexcept;

  // Closes first if open. A resource path that names no resource logs message 17, a file that
  // cannot be opened message 14 (level fail); the reader then stays closed.
  bool open(const String& path);
  void close();
  const String& path() const { return path_; }

  bool isOpen() const override { return opened_; }
  int64_t size() const override { return opened_ ? size_ : 0; }
  int64_t position() const override { return opened_ ? pos_ : 0; }
  bool seek(int64_t pos) override;
  int64_t skip(int64_t offset) override;
  int64_t readAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t read(void* buffer, int64_t count) override;
  bool canPeek() const override { return true; }
  int64_t peekAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t peek(void* buffer, int64_t count) override;
  using IReader::read;

  // The resource's bytes when reading one in place; nullptr for a file.
  const uint8_t* memory() const { return memory_; }

 private:
  int64_t copyAt(void* buffer, int64_t pos, int64_t count) const;

  int fd_ = -1;                      // file, or -1
  const uint8_t* memory_ = nullptr;  // resource memory, or nullptr
  int64_t size_ = 0;
  int64_t pos_ = 0;
  String path_;
  bool opened_ = false;
};

}  // namespace varnel
