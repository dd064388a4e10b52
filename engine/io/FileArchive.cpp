/*
 * Loads an archive's directory into a hash table of names and byte ranges, then hands out readers
 * that each cover one range. `open` checks the header and walks the records, each a fixed head
 * followed by its UTF-16 name; `load` looks a name up and cuts its range to the archive. Numbers
 * are stored low byte first. The table and reader sit in a `State` shared by copies of the
 * archive, and the entry readers hold the same underlying reader.
 */
#include "engine/io/FileArchive.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/io/BinaryReader.hpp"

namespace varnel {

namespace {

// Bytes 0-3 hold the tag, 4-7 a number that must be 0 and 8-11 the record count; the rest is not
// examined.
constexpr int kHeaderSize = 24;
// Bytes 4-7 hold the name length in UTF-16 units, 8-15 the entry's size and 16-23 its offset; the
// first four are not examined.
constexpr int kRecordHeadSize = 24;

// Built byte by byte, so host byte order and alignment do not matter: 01 02 00 00 gives 513. The
// casts keep the shift by 24 out of the sign bit of `int`.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32; }

// Names are stored in lower case; only A-Z is folded, so "\" and non-ASCII letters stay as asked.
String LowerAsciiLetters(const String& name) {
  String lower = name;
  for (char16_t& c : lower.str())
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

}  // namespace

// ---- ArchivedFileReader ------------------------------------------------------------------------

ArchivedFileReader::ArchivedFileReader(ReaderPtr archive, int64_t base, int64_t size)
    : archive_(std::move(archive)), base_(base), size_(size) {}

bool ArchivedFileReader::isOpen() const { return archive_ && archive_->isOpen(); }

bool ArchivedFileReader::canPeek() const { return archive_ && archive_->canPeek(); }

// Changes only this entry's position; the archive's reader is not touched until a read.
bool ArchivedFileReader::seek(int64_t pos) {
  if (!archive_ || pos < 0 || pos > size_) return false;
  pos_ = pos;
  return true;
}

int64_t ArchivedFileReader::skip(int64_t offset) {
  if (!archive_) return 0;
  pos_ = ClampedSkip(pos_, offset, size_);
  return pos_;
}

int64_t ArchivedFileReader::readAt(void* buffer, int64_t pos, int64_t count) {
  if (!archive_ || pos < 0 || pos > size_ || count <= 0) return 0;
  // With `base_` 100, `size_` 50, `pos` 40 and `count` 20, this asks for 10 bytes at 140, so a
  // read cannot run into the next entry.
  return archive_->readAt(buffer, base_ + pos, std::min(count, size_ - pos));
}

// Passes its own position on each call, so alternating reads of two entries do not disturb each
// other's place.
int64_t ArchivedFileReader::read(void* buffer, int64_t count) {
  const int64_t n = readAt(buffer, pos_, count);
  pos_ += n;
  return n;
}

int64_t ArchivedFileReader::peekAt(void* buffer, int64_t pos, int64_t count) {
  if (!archive_ || pos < 0 || pos > size_ || count <= 0) return 0;
  return archive_->peekAt(buffer, base_ + pos, std::min(count, size_ - pos));
}

int64_t ArchivedFileReader::peek(void* buffer, int64_t count) { return peekAt(buffer, pos_, count); }

// ---- FileArchive -------------------------------------------------------------------------------

FileArchive::FileArchive(const String& path) { open(path); }

bool FileArchive::open(const String& path) { return open(std::make_shared<BinaryReader>(path)); }

bool FileArchive::open(ReaderPtr reader) {
  // Clears the shared state, so copies of this archive lose the old mount too.
  close();
  // A reader that did not open has already said why.
  if (!reader || !reader->isOpen()) return false;
  State& s = *state_;
  s.reader = std::move(reader);
  IReader& r = *s.reader;

  uint8_t header[kHeaderSize];
  // The reader may have been used before, hence the seek. From here on the records are read in
  // sequence, with no further seeks.
  if (!r.seek(0) || r.read(header, kHeaderSize) != kHeaderSize) {
    Log::Message(LogLevel::Fail, 33);
    return false;
  }
  if (std::memcmp(header, "VRAF", 4) != 0) {
    Log::Message(LogLevel::Fail, 34);
    return false;
  }
  if (U32(header + 4) != 0) {
    Log::Message(LogLevel::Fail, 35);
    return false;
  }
  const uint32_t count = U32(header + 8);
  // Every record takes at least its 24-byte head, so a count the file cannot hold is not trusted
  // for the table's size (the reads below then fail on their own).
  const int64_t fits = std::max<int64_t>(0, (r.size() - kHeaderSize) / kRecordHeadSize);
  // An archive of 120 bytes has room for (120 - 24) / 24 = 4 heads, so a stated count of a million
  // reserves only 4.
  s.table.reserve(static_cast<std::size_t>(std::min<int64_t>(count, fits)));

  std::vector<uint8_t> nameBytes;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t head[kRecordHeadSize];
    if (r.read(head, kRecordHeadSize) != kRecordHeadSize) {
      Log::Message(LogLevel::Fail, 36);
      return false;
    }
    const uint32_t length = U32(head + 4);
    // Checked before the resize, which keeps the name buffer to at most 8192 bytes.
    if (length > MaxNameLength) {
      Log::Message(LogLevel::Fail, 37);
      return false;
    }
    nameBytes.resize(2 * static_cast<std::size_t>(length));
    if (r.read(nameBytes.data(), static_cast<int64_t>(nameBytes.size())) != static_cast<int64_t>(nameBytes.size())) {
      Log::Message(LogLevel::Fail, 37);
      return false;
    }
    std::u16string name(length, u'\0');
    for (uint32_t k = 0; k < length; ++k)
      name[k] = static_cast<char16_t>(nameBytes[2 * k] | (nameBytes[2 * k + 1] << 8));
    // The first record of a name wins.
    s.table.try_emplace(String(std::move(name)), Entry{U64(head + 8), U64(head + 16)});
  }
  // Set last: a failed mount may leave a reader and some entries behind, and the lookups ignore
  // them while this is false.
  s.opened = true;
  return true;
}

bool FileArchive::isOpened() const { return state_->opened; }

void FileArchive::close() {
  // Gives up only this reference; entries already loaded keep the reader alive and stay readable.
  state_->reader.reset();
  state_->table.clear();
  state_->opened = false;
}

const FileArchive::Entry* FileArchive::find(const String& name) const {
  if (!state_->opened) return nullptr;
  // Only the requested name is folded. Stored names are compared as they are, so they must already
  // be lower case to be found.
  const auto it = state_->table.find(LowerAsciiLetters(name));
  return it == state_->table.end() ? nullptr : &it->second;
}

bool FileArchive::contains(const String& name) const { return find(name) != nullptr; }

ReaderPtr FileArchive::load(const String& name) const {
  if (!state_->opened) return std::make_shared<ArchivedFileReader>();
  const Entry* e = find(name);
  if (!e) {
    Log::Message(LogLevel::Fail, 38, name);
    return std::make_shared<ArchivedFileReader>();
  }
  // Records pointing past the archive are cut to it.
  const uint64_t total = static_cast<uint64_t>(std::max<int64_t>(0, state_->reader->size()));
  // The offset is cut first so that `total - offset` cannot wrap. With a total of 1000, offset 900
  // and size 300 leave 100 bytes, and offset 2000 leaves an empty entry.
  const uint64_t offset = std::min(e->offset, total);
  const uint64_t size = std::min(e->size, total - offset);
  return std::make_shared<ArchivedFileReader>(state_->reader, static_cast<int64_t>(offset), static_cast<int64_t>(size));
}

std::vector<String> FileArchive::names() const {
  std::vector<String> out;
  if (!state_->opened) return out;
  out.reserve(state_->table.size());
  for (const auto& [name, entry] : state_->table) out.push_back(name);
  return out;
}

std::size_t FileArchive::entryCount() const { return state_->opened ? state_->table.size() : 0; }

}  // namespace varnel
