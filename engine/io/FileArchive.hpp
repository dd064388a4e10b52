// The VRAF asset archive: a directory of named byte ranges over one reader (a file or a resource
// path such as "/1010"). Mounting reads only the directory; each entry is handed out as an
// `ArchivedFileReader`, which keeps the archive's reader alive on its own.
//   FileArchive archive(u"/1010");
//   TextReader diary(archive.load(u"EngAssets/Diary/0.txt"));
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/String.hpp"
#include "engine/io/Reader.hpp"

namespace varnel {

// An `IReader` over one entry, the byte range [base, base + size) of the archive's reader. An
// empty one (entry not found) is not open and reads nothing. Its `readAt` does not move its own
// position. Entries of one archive share the archive reader's position: read them from one thread.
class ArchivedFileReader final : public IReader {
 public:
  ArchivedFileReader() = default;
  ArchivedFileReader(ReaderPtr archive, int64_t base, int64_t size);

  bool isOpen() const override;
  int64_t size() const override { return archive_ ? size_ : 0; }
  int64_t position() const override { return archive_ ? pos_ : 0; }
  bool seek(int64_t pos) override;
  int64_t skip(int64_t offset) override;
  int64_t readAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t read(void* buffer, int64_t count) override;
  bool canPeek() const override;
  int64_t peekAt(void* buffer, int64_t pos, int64_t count) override;
  int64_t peek(void* buffer, int64_t count) override;
  using IReader::read;

  int64_t baseOffset() const { return base_; }

 private:
  ReaderPtr archive_;
  int64_t base_ = 0;
  int64_t size_ = 0;
  int64_t pos_ = 0;
};

// A mounted archive; copies share it.
class FileArchive {
 public:
  struct Entry {
    uint64_t size = 0;
    uint64_t offset = 0;
  };
  static constexpr uint32_t MaxNameLength = 4096;  // UTF-16 code units

  FileArchive() = default;
  // Creates the archive object and opens the path (see `open`).
  explicit FileArchive(const String& path);

  // Opens a `BinaryReader` on the path (file or resource path) and mounts it. Logs messages
  // 33 to 37 (level fail) for a header or directory that cannot be read.
  bool open(const String& path);
  // Mounts an archive held by any reader (a `ByteArray`, for instance).
  bool open(ReaderPtr reader);
  bool isOpened() const;
  bool isOpen() const { return isOpened(); }
  void close();

  // The entry called name, matched after lower-casing A-Z only. An empty reader (not open, size
  // 0) when the archive is not open or, with message 38 logged, when the name is not found.
  ReaderPtr load(const String& name) const;
  // Whether load(name) would find an entry; logs nothing.
  bool contains(const String& name) const;
  // The entry names as stored (lower case), in no particular order.
  std::vector<String> names() const;
  std::size_t entryCount() const;

 private:
  struct State {
    ReaderPtr reader;
    std::unordered_map<String, Entry> table;
    bool opened = false;
  };
  const Entry* find(const String& name) const;

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace varnel
