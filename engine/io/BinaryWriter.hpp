// Writes a file through `IWriter`, gathering small writes in a 64 KiB buffer that reaches the
// disk when it fills, before any other operation, and on `close` or destruction.
#pragma once

#include <memory>

#include "engine/base/String.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

enum class OpenMode : int { Overwrite = 0, Append = 1 };

class BinaryWriter final : public IWriter {
 public:
  static constexpr int64_t BufferSize = 65536;

  BinaryWriter() = default;
  explicit BinaryWriter(const String& path, OpenMode mode = OpenMode::Overwrite);
  ~BinaryWriter() override;
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;
  BinaryWriter(BinaryWriter&& other) noexcept;
  BinaryWriter& operator=(BinaryWriter&& other) noexcept;

  // Closes first if open, creates missing parent folders, creates or empties the file
  // (Overwrite) or opens it at its end (Append). Failure logs message 20 at level fail.
  bool open(const String& path, OpenMode mode = OpenMode::Overwrite);
  // Writes the buffer out and closes the file.
  void close();
  // Writes the buffer out.
  void flush();
  const String& path() const { return path_; }

  bool isOpen() const override { return opened_; }
  int64_t size() override;
  int64_t position() override;
  bool seek(int64_t pos) override;
  int64_t write(const void* buffer, int64_t count) override;
  using IWriter::write;

 private:
  int fd_ = -1;
  String path_;
  bool opened_ = false;
  std::unique_ptr<uint8_t[]> buffer_;  // allocated at the first small write
  int64_t fill_ = 0;
};

}  // namespace varnel
