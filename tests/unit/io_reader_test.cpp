// Binary readers and writers: the same position rules on every kind of reader, the writer's
// buffer, folders and modes, memory readers and writers, and the resource-aware file queries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <numeric>

#include "engine/io/BinaryReader.hpp"
#include "engine/io/BinaryWriter.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/MemoryWriter.hpp"
#include "tests/unit/io_helpers.hpp"

using namespace varnel;
using namespace iotest;

namespace {

// Checks binary input and output with byte patterns whose values mostly give away their offset, so
// a wrong position shows up as a wrong byte. A table of factories turns the same data into a file
// reader, a memory reader and an archive entry, and one test takes each through the same steps.
// Writer tests measure the file on disk between calls to see when the buffer goes out. Readers and
// writers open in their constructors, so files and log recorders have to be ready before them.
Bytes Counting(std::size_t n) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), uint8_t{0});
  return b;
}

// One archive in memory holding `payload` as the entry "data.bin" after a 7-byte gap.
ReaderPtr ArchiveEntryOver(const Bytes& payload) {
  MemoryWriter w;
  const std::u16string name = u"data.bin";
  // Sums up what is written below: 4 + 4 + 4 + 12 = 24 bytes, 4 + 4 + 8 + 8 = 24 for the entry, 2
  // for each of the name's 8 characters, then the gap. The payload starts at 24 + 24 + 16 + 7 =
  // 71; a field added below has to be added here too.
  const uint64_t offset = 24 + 24 + 2 * name.size() + 7;
  w.write("VRAF", 4);
  w.write(uint32_t{0});
  w.write(uint32_t{1});
  w.write(Bytes(12).data(), 12);
  w.write(uint32_t{0});
  w.write(static_cast<uint32_t>(name.size()));
  w.write(static_cast<uint64_t>(payload.size()));
  w.write(offset);
  w.write(name.data(), static_cast<int64_t>(2 * name.size()));
  w.write("GAPGAPG", 7);
  w.write(payload.data(), static_cast<int64_t>(payload.size()));
  FileArchive archive;
  EXPECT_TRUE(archive.open(std::make_shared<ByteArray>(w.retrieve())));
  // The archive is local and gone by the time the caller reads, so the entry's reader has to work
  // without the FileArchive object.
  return archive.load(u"data.bin");
}

struct ReaderKind {
  const char* name;
  bool readAtMoves;  // readAt leaves the position after the bytes read (all but archive entries)
  std::function<ReaderPtr(const ScratchDir&, const Bytes&)> make;
};

const ReaderKind kKinds[] = {
    {"BinaryReader(file)", true,
     [](const ScratchDir& dir, const Bytes& b) {
       WriteFile(dir / "data.bin", b);
       return std::make_shared<BinaryReader>(dir.path("data.bin"));
     }},
    {"ByteArray", true, [](const ScratchDir&, const Bytes& b) { return std::make_shared<ByteArray>(b); }},
    {"ArchivedFileReader", false, [](const ScratchDir&, const Bytes& b) { return ArchiveEntryOver(b); }},
};

}  // namespace

TEST(Readers, PositionRulesHoldOnEveryKind) {
  ScratchDir dir;
  const Bytes data = Counting(100);
  for (const ReaderKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    ReaderPtr r = kind.make(dir, data);
    ASSERT_TRUE(r->isOpen());
    ASSERT_EQ(r->size(), 100);
    EXPECT_TRUE(r->canPeek());

    uint8_t buf[128] = {};
    // seek(size) succeeds and the next read is empty; size + 1 and -1 fail and move nothing.
    EXPECT_TRUE(r->seek(100));
    EXPECT_EQ(r->read(buf, 10), 0);
    EXPECT_FALSE(r->seek(101));
    EXPECT_FALSE(r->seek(-1));
    EXPECT_EQ(r->position(), 100);

    // readAt reads exactly what is asked, wherever the position is.
    ASSERT_TRUE(r->seek(3));
    // Values equal offsets: 45 bytes from 10 are 10 to 54, which leaves a moving reader at 55 and
    // an archive entry at the 3 set before.
    EXPECT_EQ(r->readAt(buf, 10, 45), 45);
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[44], 54);
    EXPECT_EQ(r->position(), kind.readAtMoves ? 55 : 3);

    // Reads past the end are cut; peeks do not move.
    ASSERT_TRUE(r->seek(90));
    EXPECT_EQ(r->peek(buf, 50), 10);
    EXPECT_EQ(buf[0], 90);
    EXPECT_EQ(r->position(), 90);
    EXPECT_EQ(r->peekAt(buf, 5, 2), 2);
    EXPECT_EQ(buf[1], 6);
    EXPECT_EQ(r->position(), 90);
    EXPECT_EQ(r->read(buf, 50), 10);
    EXPECT_EQ(r->position(), 100);
    EXPECT_EQ(r->peekAt(buf, 100, 1), 0);
    EXPECT_EQ(r->peekAt(buf, -1, 1), 0);
    EXPECT_EQ(r->readAt(buf, 101, 1), 0);

    // skip stays inside 0 ... size, even for offsets that would overflow.
    ASSERT_TRUE(r->seek(50));
    // skip returns the new position, not the distance: 50 - 20 = 30, then 30 - 1000 is held at 0,
    // and the two extreme offsets end at 100 and 0.
    EXPECT_EQ(r->skip(-20), 30);
    EXPECT_EQ(r->skip(-1000), 0);
    EXPECT_EQ(r->skip(INT64_MAX), 100);
    EXPECT_EQ(r->skip(INT64_MIN), 0);

    // Typed reads are raw little-endian bytes.
    ASSERT_TRUE(r->seek(4));
    uint32_t v = 0;
    EXPECT_TRUE(r->read(v));
    EXPECT_EQ(v, 0x07060504u);
    // Just two of the four bytes are left from 98, and a typed read reports that as false instead
    // of a count.
    ASSERT_TRUE(r->seek(98));
    EXPECT_FALSE(r->read(v));

    // Nonsense counts read nothing.
    EXPECT_EQ(r->readAt(buf, 0, 0), 0);
    EXPECT_EQ(r->readAt(buf, 0, -5), 0);
  }
}

TEST(BinaryReader, ResourcePathsReadInPlace) {
  const std::span<const uint8_t> table = ResourceBytes(u"/64000");
  ASSERT_NE(table.data(), nullptr);
  BinaryReader r(u"/64000");
  ASSERT_TRUE(r.isOpen());
  EXPECT_EQ(r.size(), static_cast<int64_t>(table.size()));
  EXPECT_EQ(r.memory(), table.data());  // no copy
  uint8_t mark[2] = {};
  EXPECT_EQ(r.read(mark, 2), 2);
  // 0xFF 0xFE is the UTF-16LE mark: a binary reader hands it over as data, while TextReader skips
  // it.
  EXPECT_EQ(mark[0], 0xFF);
  EXPECT_EQ(mark[1], 0xFE);
  EXPECT_TRUE(r.seek(r.size()));
  EXPECT_FALSE(r.seek(r.size() + 1));
}

TEST(BinaryReader, FailuresLogAndReadNothing) {
  ScratchDir dir;
  const struct {
    String path;
    // Expected message number: 14 where the path is taken as a file, 17 where it is taken as a
    // resource. The twenty nines do not fit in 64 bits and must fail like a missing number, not
    // wrap round to some other one.
    int message;
  } cases[] = {
      {dir.path("missing.bin"), 14},
      {dir.path(""), 14},  // a folder is not a file
      {u"/9999", 17},      // no such resource
      {u"/99999999999999999999", 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toUtf8());
    // Declared before the reader, which logs while it is constructed. The destructor sets the one
    // shared observer to null, so recorders must not overlap; this one ends with each pass of the
    // loop.
    LogRecorder log;
    BinaryReader r(c.path);
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(log.count(c.message), 1);
    uint8_t buf[4];
    EXPECT_EQ(r.read(buf, 4), 0);
    EXPECT_EQ(r.size(), 0);
    EXPECT_EQ(r.position(), 0);
    // Without an open file even position 0 is refused, unlike in a default ByteArray, where
    // seek(0) succeeds.
    EXPECT_FALSE(r.seek(0));
  }
  LogRecorder log;
  BinaryReader r(u"/9999");
  EXPECT_TRUE(log.has(u"BinaryReader \"/9999\" のロードに失敗しました。"));
}

// An absolute POSIX path and a resource path both begin with a slash. Digits alone, and at least
// one, must follow it to make a resource.
TEST(BinaryReader, AbsolutePathsAreFilesNotResources) {
  ScratchDir dir;
  WriteFile(dir / "x.bin", B("abc"));
  EXPECT_FALSE(IsResourcePath(dir.path("x.bin")));
  EXPECT_TRUE(IsResourcePath(u"/1010"));
  EXPECT_FALSE(IsResourcePath(u"/"));
  EXPECT_FALSE(IsResourcePath(u"/10a"));
  BinaryReader r(dir.path("x.bin"));
  EXPECT_EQ(r.size(), 3);
}

TEST(BinaryWriter, SmallWritesReachTheDiskOnlyOnClose) {
  ScratchDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.root());
  ASSERT_FALSE(std::filesystem::exists("Save"));
  {
    BinaryWriter w(u"Save/savedata.bin");
    ASSERT_TRUE(w.isOpen());
    EXPECT_TRUE(std::filesystem::is_directory("Save"));  // the missing folder was made
    for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(w.write(i));
    EXPECT_EQ(std::filesystem::file_size("Save/savedata.bin"), 0u);
  }  // destroyed: the buffer goes out
  const Bytes saved = ReadFile("Save/savedata.bin");
  ASSERT_EQ(saved.size(), 40u);
  EXPECT_EQ(saved[36], 9);

  BinaryWriter w(u"Save/savedata.bin");
  for (int32_t i = 0; i < 10; ++i) w.write(i);
  // Size 0 shows two things: opening again in the default mode dropped the 40 bytes of the first
  // round, and the new ones still wait in the buffer.
  EXPECT_EQ(std::filesystem::file_size("Save/savedata.bin"), 0u);
  w.close();
  EXPECT_EQ(std::filesystem::file_size("Save/savedata.bin"), 40u);
  // The working folder belongs to the whole process, and the scratch folder is deleted when the
  // test returns.
  std::filesystem::current_path(before);
}

TEST(BinaryWriter, LargeWritesBypassTheBuffer) {
  ScratchDir dir;
  BinaryWriter w(dir.path("big.bin"));
  const Bytes small = B("head");
  const Bytes big = Counting(BinaryWriter::BufferSize);
  EXPECT_EQ(w.write(small.data(), 4), 4);
  EXPECT_EQ(std::filesystem::file_size(dir / "big.bin"), 0u);
  EXPECT_EQ(w.write(big.data(), static_cast<int64_t>(big.size())), BinaryWriter::BufferSize);
  // The buffered bytes went first, then the large block straight to the file.
  EXPECT_EQ(std::filesystem::file_size(dir / "big.bin"), 4u + big.size());
  // A write that overflows the buffer pushes out what it holds first.
  const Bytes almost(BinaryWriter::BufferSize - 1, 7);
  // One byte short of BufferSize still fits in the buffer. The next 4 would make BufferSize + 3,
  // so the first block goes to the file and the 4 stay behind.
  w.write(almost.data(), static_cast<int64_t>(almost.size()));
  w.write(small.data(), 4);
  EXPECT_EQ(std::filesystem::file_size(dir / "big.bin"), 4u + big.size() + almost.size());
  EXPECT_EQ(w.size(), static_cast<int64_t>(8 + big.size() + almost.size()));  // size writes out first
  w.close();
  const Bytes all = ReadFile(dir / "big.bin");
  ASSERT_EQ(all.size(), 8 + big.size() + almost.size());
  EXPECT_EQ(all[4 + 300], big[300]);
}

TEST(BinaryWriter, ModesSeekAndFailure) {
  ScratchDir dir;
  const String path = dir.path("a/b/c/file.bin");
  {
    BinaryWriter w(path);
    w.write("hello", 5);
    EXPECT_EQ(w.position(), 5);
    // A write in the middle replaces just the bytes it covers: hello becomes hEllo and keeps its
    // length.
    EXPECT_TRUE(w.seek(1));
    w.write("E", 1);
    EXPECT_TRUE(w.seek(5));
    EXPECT_FALSE(w.seek(6));
    EXPECT_FALSE(w.seek(-1));
  }
  EXPECT_EQ(ReadFile(dir / "a/b/c/file.bin"), B("hEllo"));
  {
    BinaryWriter w(path, OpenMode::Append);
    EXPECT_EQ(w.position(), 5);
    w.write("!", 1);
  }
  EXPECT_EQ(ReadFile(dir / "a/b/c/file.bin"), B("hEllo!"));
  {
    BinaryWriter w(path, OpenMode::Overwrite);
    w.write("x", 1);
  }
  EXPECT_EQ(ReadFile(dir / "a/b/c/file.bin"), B("x"));

  WriteFile(dir / "plain", B("file"));
  LogRecorder log;
  BinaryWriter bad(dir.path("plain/inside.bin"));  // a file stands where the folder should be
  EXPECT_FALSE(bad.isOpen());
  EXPECT_EQ(log.count(20), 1);
  EXPECT_EQ(bad.write("x", 1), 0);
  EXPECT_EQ(bad.size(), 0);
}

// Open does not mean filled: a default object is closed, while one made from an empty vector is
// open.
TEST(ByteArray, OpenStateAndCopies) {
  ByteArray empty;
  EXPECT_FALSE(empty.isOpen());
  uint8_t b[4];
  EXPECT_EQ(empty.read(b, 4), 0);
  EXPECT_TRUE(empty.seek(0));
  EXPECT_FALSE(empty.seek(1));

  const char text[] = "abcd";
  ByteArray copied(text, 4);
  EXPECT_TRUE(copied.isOpen());
  EXPECT_NE(copied.data(), reinterpret_cast<const uint8_t*>(text));
  EXPECT_TRUE(ByteArray(Bytes{}).isOpen());
}

TEST(MemoryWriter, WritingBeforeTheEndDropsWhatFollows) {
  MemoryWriter w;
  EXPECT_TRUE(w.isOpen());
  EXPECT_EQ(w.write("abcdef", 6), 6);
  EXPECT_EQ(w.write("", 0), 0);
  EXPECT_TRUE(w.seek(2));
  // Unlike BinaryWriter, which keeps what follows a write in the middle, this writer ends its data
  // where the write ends: XY at 2 turns abcdef into abXY, and ef is gone.
  EXPECT_EQ(w.write("XY", 2), 2);
  EXPECT_EQ(w.bytes(), B("abXY"));
  EXPECT_EQ(w.position(), 4);
  EXPECT_FALSE(w.seek(5));
  EXPECT_TRUE(w.seek(4));
  w.write("Z", 1);
  EXPECT_EQ(w.size(), 5);
  ByteArray out = w.retrieve();
  EXPECT_TRUE(out.isOpen());
  EXPECT_EQ(out.bytes(), B("abXYZ"));
  EXPECT_EQ(w.size(), 0);
}

TEST(FileSystem, ResourceAndOrdinaryPaths) {
  ScratchDir dir;
  WriteFile(dir / "f.bin", B("12345"));
  const int64_t tableSize = static_cast<int64_t>(ResourceBytes(u"/64000").size());
  const struct {
    String path;
    // A folder exists but is no file and has size 0. /9999 has the form of a resource path, yet
    // isResource is false because no such resource is there.
    bool exists, isFile, isResource;
    int64_t size;
  } cases[] = {
      {u"/64000", true, true, true, tableSize},   {u"/9999", false, false, false, 0},
      {dir.path("f.bin"), true, true, false, 5},  {dir.path(""), true, false, false, 0},
      {dir.path("none"), false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toUtf8());
    EXPECT_EQ(FileSystem::Exists(c.path), c.exists);
    EXPECT_EQ(FileSystem::IsFile(c.path), c.isFile);
    EXPECT_EQ(FileSystem::IsResource(c.path), c.isResource);
    EXPECT_EQ(FileSystem::FileSize(c.path), c.size);
  }
}
