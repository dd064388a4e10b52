// The VRAF archive: mounting, the lookup's case rule, entry readers, clamping of records that
// point past the end, every refusal with its message, archives from the packer and from an
// independent writer, and the game's own archive compared with assets/ byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "engine/io/BinaryReader.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/io/MemoryWriter.hpp"
#include "engine/io/TextReader.hpp"
#include "tests/unit/io_counting_reader.hpp"
#include "tests/unit/io_helpers.hpp"

using namespace varnel;
using namespace iotest;

namespace {

// One directory record to be written by BuildArchive, along with the data it stands for. The
// constructor gives the last three arguments defaults, so a well-formed record needs just a name
// and data, as in {u"a", B("1")}.
struct Record {
  Record(std::u16string n, Bytes d, std::optional<uint32_t> length = {}, std::optional<uint64_t> s = {},
         std::optional<uint64_t> o = {})
      : name(std::move(n)), data(std::move(d)), nameLength(length), size(s), offset(o) {}
  std::u16string name;
  Bytes data;
  // Overrides of what the record says (for broken archives).
  std::optional<uint32_t> nameLength;
  // An empty optional means the true value is written. The overrides change what the record claims
  // and nothing else: the bytes of name and data that get written stay the same.
  std::optional<uint64_t> size, offset;
};

// A VRAF archive in memory: header, directory, then the data in order.
Bytes BuildArchive(const std::vector<Record>& records, uint32_t version = 0,
                   std::optional<uint32_t> count = std::nullopt) {
  // Data starts after the 24-byte header and the whole directory, so this sum must be finished
  // before the first record is written. A record takes 24 bytes plus 2 per UTF-16 unit of its
  // name: one record named "a" puts the data at 24 + 26 = 50.
  uint64_t offset = 24;
  for (const Record& r : records) offset += 24 + 2 * r.name.size();
  MemoryWriter w;
  w.write("VRAF", 4);
  w.write(version);
  w.write(count.value_or(static_cast<uint32_t>(records.size())));
  // Twelve zero bytes fill the header up to 24: 4 of magic, 4 of version, 4 of count, then these.
  w.write(Bytes(12).data(), 12);
  for (const Record& r : records) {
    w.write(uint32_t{0});
    // With an override the length no longer agrees with the name that follows. {u"a", B(""), 4000}
    // claims 4000 units but writes one, so the claim runs past the end of the archive.
    w.write(r.nameLength.value_or(static_cast<uint32_t>(r.name.size())));
    w.write(r.size.value_or(r.data.size()));
    w.write(r.offset.value_or(offset));
    w.write(r.name.data(), static_cast<int64_t>(2 * r.name.size()));
    // Advances by the real data size, not by an overridden one, so a broken record leaves the
    // offsets of those after it correct.
    offset += r.data.size();
  }
  for (const Record& r : records) w.write(r.data.data(), static_cast<int64_t>(r.data.size()));
  return w.retrieve().bytes();
}

// Reads by absolute position, so the result does not depend on where the reader stands. The buffer
// is allocated from size(), so a caller with doubtful input has to check the size first.
Bytes ReadAll(IReader& r) {
  Bytes b(static_cast<std::size_t>(r.size()));
  if (!b.empty()) {
    EXPECT_EQ(r.readAt(b.data(), 0, r.size()), r.size());
  }
  return b;
}

// The result of open is not looked at. A refused archive comes back closed, and the tests ask
// isOpened() themselves.
FileArchive Mount(const Bytes& bytes) {
  FileArchive a;
  a.open(std::make_shared<ByteArray>(bytes));
  return a;
}

#ifdef LANTERNFALL_VRAPACK  // the packer and Python run as programs of the build's own system
// The quotes keep the shell from splitting a path at its spaces.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// std::system returns a wait status, not the exit code, so the code has to be taken out of it. A
// command that did not exit normally gives -1, which matches none of the codes 0, 1 and 2 the
// tests expect.
int RunQuiet(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// Every regular file under root by its name as the packer stores it.
std::map<String, Bytes> FilesUnder(const std::filesystem::path& root, const std::string& prefix = "") {
  std::map<String, Bytes> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    String name = String::FromUtf8(prefix + e.path().lexically_relative(root).generic_string());
    // Folds ASCII capitals alone, prefix included: 'A' (0x41) becomes 'a' (0x61), while É stays.
    // This has to follow the packer's rule, because the tests use these names as keys and compare
    // their number with entryCount().
    for (char16_t& c : name.str())
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    files[name] = ReadFile(e.path());
  }
  return files;
}

}  // namespace

TEST(FileArchive, LookupFoldsOnlyAsciiCapitals) {
  const FileArchive archive = Mount(BuildArchive({
      {u"engassets/returnbutton.png", B("PNG!")},
      {u"engassets/\u00c9t\u00e9.txt", B("accent")},  // stored with a capital É
      {u"./dot.txt", B("dot")},
  }));
  ASSERT_TRUE(archive.isOpened());
  const struct {
    String asked;
    bool found;
  } cases[] = {
      {u"EngAssets/returnButton.png", true},
      {u"engassets/returnbutton.png", true},
      {u"ENGASSETS/RETURNBUTTON.PNG", true},
      {u"EngAssets\\returnButton.png", false},  // no separator rewriting
      {u"EngAssets/\u00c9T\u00e9.txt", true},   // T folds, É is kept and matches
      {u"engassets/\u00e9t\u00e9.txt", false},  // é is not É
      {u"dot.txt", false},                      // "./" is not removed
      {u"./DOT.txt", true},
      {u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.toUtf8());
    // A fresh recorder for each case, so the counts below cover this one name.
    LogRecorder log;
    // A name that isn't found still gives a reader, closed and of size 0, so callers test isOpen()
    // and not the pointer.
    const ReaderPtr r = archive.load(c.asked);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->isOpen(), c.found);
    EXPECT_EQ(archive.contains(c.asked), c.found);
    if (!c.found) {
      EXPECT_EQ(r->size(), 0);
      // The single message covers load and contains together: contains must stay silent about a
      // missing name.
      EXPECT_EQ(log.count(38), 1);  // once per call, with the name as asked
      EXPECT_TRUE(log.has(u"アーカイブされたファイル \"" + c.asked + u"\" が見つかりません。"));
    } else {
      EXPECT_TRUE(log.entries().empty());
    }
  }
  // A repeated miss is reported again; nothing remembers that the name was already asked for.
  LogRecorder log;
  archive.load(u"missing");
  archive.load(u"missing");
  EXPECT_EQ(log.count(38), 2);
}

TEST(FileArchive, RefusalsLogTheirMessage) {
  const Bytes good = BuildArchive({{u"a", B("1")}, {u"b", B("22")}});
  Bytes badMagic = good;
  badMagic[3] = 'G';
  Bytes longName = BuildArchive({{u"a", B("1")}});
  // The name length of the first record sits at byte 28: 24 of header plus 4 of the reserved
  // field. It is little-endian, so the low byte 0x01 goes first and 0x10 second; the two upper
  // bytes are already zero.
  longName[28] = 0x01;  // name length 4097 = 0x1001
  longName[29] = 0x10;
  // The cuts fall just inside each part: 23 bytes is one short of a header, 24 + 10 ends within a
  // record's fixed fields, and 24 + 24 + 1 leaves half of a one-unit name. The length 4000 is
  // below the limit of 4096, so that case can fail only because the archive ends too soon.
  const struct {
    const char* what;
    Bytes bytes;
    int message;
  } cases[] = {
      {"empty", Bytes{}, 33},
      {"short header", Bytes(good.begin(), good.begin() + 23), 33},
      {"magic", badMagic, 34},
      {"version 1", BuildArchive({{u"a", B("1")}}, 1), 35},
      {"count past the records", BuildArchive({{u"a", B("")}}, 0, 2), 36},
      {"count 2^32-1 in a tiny file", BuildArchive({}, 0, 0xFFFFFFFFu), 36},
      {"record head cut", Bytes(good.begin(), good.begin() + 24 + 10), 36},
      {"name length 4097", longName, 37},
      {"name length past the end", BuildArchive({{u"a", B(""), 4000}}), 37},
      {"name cut", Bytes(good.begin(), good.begin() + 24 + 24 + 1), 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogRecorder log;
    FileArchive a = Mount(c.bytes);
    EXPECT_FALSE(a.isOpened());
    EXPECT_EQ(log.count(c.message), 1);
    // The first failure ends the mount, so one broken archive gives one message and no others
    // after it.
    EXPECT_EQ(log.entries().size(), 1u);
    // Nothing is reachable afterwards, silently.
    log.clear();
    EXPECT_FALSE(a.load(u"a")->isOpen());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(a.names().empty());
  }
  // A name of exactly 4096 units is fine.
  EXPECT_TRUE(Mount(BuildArchive({{std::u16string(4096, u'n'), B("x")}})).isOpened());
  // A missing resource or file is the reader's failure (message 17 or 14), not the archive's.
  LogRecorder log;
  EXPECT_FALSE(FileArchive(u"/9999").isOpened());
  EXPECT_EQ(log.count(17), 1);
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(FileArchive, RecordsPastTheEndAreCut) {
  const Bytes bytes = BuildArchive({
      {u"fits", B("0123456789")},
      {u"too long", B("ab"), std::nullopt, uint64_t{1} << 40},
      {u"far away", B(""), std::nullopt, uint64_t{5}, uint64_t{1} << 50},
      {u"huge both", B(""), std::nullopt, ~uint64_t{0}, ~uint64_t{0}},
      {u"fits", B("dup")},  // the first record of a name stays
  });
  const FileArchive a = Mount(bytes);
  ASSERT_TRUE(a.isOpened());
  // Five records, four entries: the second "fits" is not counted.
  EXPECT_EQ(a.entryCount(), 4u);
  EXPECT_EQ(ReadAll(*a.load(u"fits")), B("0123456789"));
  const ReaderPtr tooLong = a.load(u"too long");
  // The directory takes 24 + 5 * 24 + 2 * 33 = 210 bytes and "fits" another 10, so this entry
  // starts at 220. The archive has 225 bytes, which cuts the claimed 2^40 to 5: its own "ab" and
  // the "dup" stored behind it.
  const int64_t start = std::static_pointer_cast<ArchivedFileReader>(tooLong)->baseOffset();
  EXPECT_EQ(tooLong->size(), static_cast<int64_t>(bytes.size()) - start);  // ends at the archive's end
  EXPECT_EQ(a.load(u"far away")->size(), 0);
  // Offset and size have all bits set, so their sum wraps around in 64 bits and each would be -1
  // as a signed number. The entry must still come out empty.
  EXPECT_EQ(a.load(u"huge both")->size(), 0);
  uint8_t b[8];
  EXPECT_EQ(a.load(u"far away")->read(b, 8), 0);
}

TEST(FileArchive, EntryReadersOutliveTheArchive) {
  Bytes hundred(100);
  for (int i = 0; i < 100; ++i) hundred[i] = static_cast<uint8_t>(i);
  ReaderPtr entry;
  ReaderPtr other;
  {
    FileArchive a = Mount(BuildArchive({{u"h", hundred}, {u"t", B("text\r\n")}}));
    FileArchive copy = a;  // copies share the mounted archive
    // Closing one copy closes the other, and opening the copy again opens both. What is shared is
    // the mounted state itself, not a snapshot taken when copying.
    a.close();
    EXPECT_FALSE(copy.isOpened());
    ASSERT_TRUE(copy.open(std::make_shared<ByteArray>(BuildArchive({{u"h", hundred}, {u"t", B("text\r\n")}}))));
    EXPECT_TRUE(a.isOpened());
    entry = a.load(u"h");
    other = copy.load(u"t");
  }
  // Two entries of one archive share its reader; each keeps its own position.
  uint8_t b[64] = {};
  // The read from the other entry falls between this seek and the read that relies on it. Each
  // byte of "h" equals its index, so b[0] must be 20. The later readAt takes 45 bytes from
  // position 10 and leaves the position at 25.
  ASSERT_TRUE(entry->seek(20));
  EXPECT_EQ(other->read(b, 4), 4);
  EXPECT_EQ(entry->read(b, 5), 5);
  EXPECT_EQ(b[0], 20);
  EXPECT_EQ(entry->readAt(b, 10, 45), 45);
  EXPECT_EQ(entry->position(), 25);
  // The end itself is a valid position where reads give 0 bytes; one past it is refused.
  EXPECT_TRUE(entry->seek(100));
  EXPECT_EQ(entry->read(b, 1), 0);
  EXPECT_FALSE(entry->seek(101));
  // The reader was left at byte 4 by the read above, yet the line comes back whole: TextReader
  // starts from the beginning of the entry. The line ending is not part of the result.
  TextReader text(other);
  String line;
  EXPECT_TRUE(text.readLine(line));
  EXPECT_EQ(line, String(u"text"));

  // A reader without an entry refuses even seek(0), which an open one of size 0 need not do.
  ArchivedFileReader empty;
  EXPECT_FALSE(empty.isOpen());
  EXPECT_EQ(empty.size(), 0);
  EXPECT_FALSE(empty.seek(0));
  EXPECT_EQ(empty.read(b, 4), 0);
  EXPECT_EQ(empty.skip(3), 0);
}

TEST(FileArchive, CorruptArchivesNeverReadOutOfBounds) {
  // Every cut and many random changes of a valid archive: mount, open every name, read it all.
  const Bytes valid = BuildArchive({{u"one", B("first entry")}, {u"two", Bytes(300, 9)}, {u"three", B("x")}});
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::vector<Bytes> inputs;
  for (std::size_t n = 0; n <= valid.size(); ++n) inputs.emplace_back(valid.begin(), valid.begin() + n);
  for (int i = 0; i < 3000; ++i) {
    // One to four bytes change, all within the first 120. The directory ends at 24 + 3 * 24 + 2 *
    // 11 = 118, so nearly every change hits the header or a record and few are spent on the data.
    Bytes b = valid;
    for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k)
      b[rng() % std::min<std::size_t>(b.size(), 120)] = static_cast<uint8_t>(rng());
    inputs.push_back(std::move(b));
  }
  LogRecorder quiet;
  for (const Bytes& input : inputs) {
    const FileArchive a = Mount(input);
    // A refused archive has no names, so for such input the loop does nothing and only the mount
    // is exercised.
    for (const String& name : a.names()) {
      const ReaderPtr r = a.load(name);
      // Has to be an ASSERT and has to come first: ReadAll allocates size() bytes, and a corrupt
      // size that was not cut could ask for far too much.
      ASSERT_LE(r->size(), static_cast<int64_t>(input.size()));
      ReadAll(*r);
      TextReader(r).readAll();
    }
  }
}

#ifdef LANTERNFALL_VRAPACK
TEST(Vrapack, PackedFoldersReadBackByteForByte) {
  ScratchDir dir;
  WriteFile(dir / "src/EngAssets/furniture a1.png", B("\x89PNG spaces"));
  // The literal is split after the byte order mark because a hex escape takes every hex digit that
  // follows, and "da" of "day" would be read as part of \xBF.
  WriteFile(dir / "src/EngAssets/Diary/0.txt", B("\xEF\xBB\xBF"
                                                 "day 0\r\n"));
  WriteFile(dir / "src/EngAssets/Diary/10.txt", B("day 10"));
  WriteFile(dir / "src/Zeta/empty.bin", Bytes{});
  WriteFile(dir / "src/\xE6\x97\xA5\xE6\x9C\xAC/Caf\xC3\xA9.TXT", B("utf-8 name"));
  Bytes big(200000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  WriteFile(dir / "src/big.bin", big);
  // The archive is written to out/, beside src/, so FilesUnder does not count it among the packed
  // files.
  ASSERT_EQ(RunQuiet(std::string(LANTERNFALL_VRAPACK) + " " + Quote(dir / "src") + " " + Quote(dir / "out/a.vra")), 0);

  const std::map<String, Bytes> files = FilesUnder(dir / "src");
  FileArchive a(dir.path("out/a.vra"));
  ASSERT_TRUE(a.isOpened());
  EXPECT_EQ(a.entryCount(), files.size());
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name.toUtf8());
    const ReaderPtr r = a.load(name);
    ASSERT_TRUE(r->isOpen());
    EXPECT_EQ(ReadAll(*r), bytes);
  }
  EXPECT_TRUE(a.load(u"EngAssets/furniture a1.png")->isOpen());
  EXPECT_TRUE(a.load(u"日本/CAFé.txt")->isOpen());

  // The layout: sorted directory, data right after it and back to back, the last entry at the end.
  const Bytes raw = ReadFile(dir / "out/a.vra");
  ByteArray in(raw);
  // Skips magic and version to reach the count; the seek to 24 then passes the twelve filler
  // bytes.
  in.seek(8);
  uint32_t count = 0;
  in.read(count);
  in.seek(24);
  std::vector<String> names;
  uint64_t expectedOffset = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t reserved = 0, length = 0;
    uint64_t size = 0, offset = 0;
    in.read(reserved);
    in.read(length);
    in.read(size);
    in.read(offset);
    std::u16string name(length, u'\0');
    in.read(name.data(), 2 * length);
    // The first offset is the starting point and each size is added to it. Every later record must
    // start where the one before ended, and the final sum must equal the file size.
    if (i == 0) expectedOffset = offset;
    EXPECT_EQ(offset, expectedOffset);
    expectedOffset += size;
    names.push_back(name);
  }
  EXPECT_EQ(names.front(), String(u"big.bin"));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(static_cast<int64_t>(names.size() ? ReadAll(*a.load(names.front())).size() : 0), 200000);
  EXPECT_EQ(expectedOffset, raw.size());
}

TEST(Vrapack, MountingReadsOnlyTheDirectory) {
  ScratchDir dir;
  for (int i = 0; i < 20; ++i) WriteFile(dir / ("src/f" + std::to_string(i)), Bytes(5000, 1));
  ASSERT_EQ(RunQuiet(std::string(LANTERNFALL_VRAPACK) + " " + Quote(dir / "src") + " " + Quote(dir / "a.vra")), 0);
  auto counting = std::make_shared<CountingReader>(std::make_shared<BinaryReader>(dir.path("a.vra")));
  FileArchive a;
  ASSERT_TRUE(a.open(counting));
  // Header, 20 record heads, and names of two bytes per unit: f0 to f9 have 2 units, f10 to f19
  // have 3. That makes 24 + 480 + 100 = 604 bytes, against 100000 bytes of file data left unread.
  EXPECT_EQ(counting->bytesRead, 24 + 20 * 24 + 2 * (10 * 2 + 10 * 3));
}

TEST(Vrapack, EmptyFolderAndPrefix) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "none");
  ASSERT_EQ(RunQuiet(std::string(LANTERNFALL_VRAPACK) + " " + Quote(dir / "none") + " " + Quote(dir / "e.vra")), 0);
  // An empty folder is no error: the archive is the header alone, with a count of 0.
  EXPECT_EQ(ReadFile(dir / "e.vra").size(), 24u);
  FileArchive empty(dir.path("e.vra"));
  EXPECT_TRUE(empty.isOpened());
  EXPECT_EQ(empty.entryCount(), 0u);

  WriteFile(dir / "tex/Circle4.png", B("c"));
  ASSERT_EQ(RunQuiet(std::string(LANTERNFALL_VRAPACK) + " --prefix engine_textures/ " + Quote(dir / "tex") + " " +
                     Quote(dir / "t.vra")),
            0);
  FileArchive t(dir.path("t.vra"));
  EXPECT_EQ(t.names(), std::vector<String>{u"engine_textures/circle4.png"});
}

TEST(Vrapack, NamesThatCannotBeStoredStopIt) {
  ScratchDir dir;
  // The two names differ only in case and fold to the same stored name. The test needs a file
  // system that tells them apart, or there would be one file and no clash.
  WriteFile(dir / "case/Read.me", B("1"));
  WriteFile(dir / "case/READ.ME", B("2"));
  const std::string pack = std::string(LANTERNFALL_VRAPACK) + " ";
  EXPECT_EQ(RunQuiet(pack + Quote(dir / "case") + " " + Quote(dir / "c.vra")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "c.vra"));

  // Names hold at most 4096 UTF-16 units: prefix + "x".
  WriteFile(dir / "long/x", B("1"));
  // The stored name is one unit longer than the prefix: 4096 gives 4097 and is refused, 4095 gives
  // exactly 4096 and is packed.
  const auto packLong = [&](std::size_t prefixLength) {
    return RunQuiet(pack + "--prefix " + std::string(prefixLength, 'p') + " " + Quote(dir / "long") + " " +
                    Quote(dir / "l.vra"));
  };
  EXPECT_EQ(packLong(4096), 1);
  EXPECT_EQ(packLong(4095), 0);
  EXPECT_EQ(RunQuiet(pack + Quote(dir / "missing") + " " + Quote(dir / "m.vra")), 1);
  EXPECT_EQ(RunQuiet(pack + Quote(dir / "long")), 2);  // usage
}

TEST(FileArchive, AnIndependentWriterMountsToo) {
  // Not the packer: unsorted directory, a gap, data in reverse order, a duplicate name.
  ScratchDir dir;
  WriteFile(dir / "write.py", B(R"PY(
import struct, sys
entries = [("zeta/last.txt", b"Z" * 3), ("alpha.bin", bytes(range(256)) * 4), ("zeta/last.txt", b"dup"),
           ("m/\u65e5\u672c.txt", "\u65e5\u672c\n".encode("utf-8-sig"))]
directory = b"".join(struct.pack("<IIQQ", 0, len(n.encode("utf-16-le")) // 2, 0, 0) + n.encode("utf-16-le")
                     for n, _ in entries)
pos = 24 + len(directory) + 5  # a gap after the directory
blobs, records = b"", []
for name, data in reversed(entries):
    records.insert(0, (name, len(data), pos + len(blobs)))
    blobs += data
out = b"VRAF" + struct.pack("<II", 0, len(entries)) + b"\0" * 12
for name, size, offset in records:
    units = name.encode("utf-16-le")
    out += struct.pack("<IIQQ", 0, len(units) // 2, size, offset) + units
out += b"GAP!!" + blobs
open(sys.argv[1], "wb").write(out)
)PY"));
  ASSERT_EQ(RunQuiet("python3 " + Quote(dir / "write.py") + " " + Quote(dir / "py.vra")), 0);
  FileArchive a(dir.path("py.vra"));
  ASSERT_TRUE(a.isOpened());
  // Four records with one name twice; the first record wins, so "zeta/last.txt" reads as ZZZ and
  // not as dup.
  EXPECT_EQ(a.entryCount(), 3u);
  Bytes alpha;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 256; ++i) alpha.push_back(static_cast<uint8_t>(i));
  EXPECT_EQ(ReadAll(*a.load(u"Alpha.bin")), alpha);
  EXPECT_EQ(ReadAll(*a.load(u"zeta/LAST.txt")), B("ZZZ"));
  // The script wrote this entry with a byte order mark, which the text reader must drop.
  TextReader text(a.load(u"M/日本.txt"));
  EXPECT_EQ(text.readAll(), String(u"日本\n"));
}
#endif

TEST(FileArchive, TheGameArchiveHoldsAssetsByteForByte) {
  const std::filesystem::path assets = std::filesystem::path(LANTERNFALL_SOURCE_DIR) / "assets";
  const std::map<String, Bytes> files = FilesUnder(assets);
  auto counting = std::make_shared<CountingReader>(std::make_shared<BinaryReader>(u"/1010"));
  FileArchive a;
  // Opened through the counter so that the bytes read by mounting can be compared with the
  // directory's size. That check has to stay ahead of the loads below, which read through the same
  // counter.
  ASSERT_TRUE(a.open(counting));
  EXPECT_EQ(a.entryCount(), files.size());
  int64_t directory = 24;
  for (const String& name : a.names()) directory += 24 + 2 * static_cast<int64_t>(name.length());
  EXPECT_EQ(counting->bytesRead, directory);  // mounting read the directory and nothing else
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name.toUtf8());
    EXPECT_EQ(ReadAll(*a.load(name)), bytes);
  }
}

TEST(FileArchive, TheEngineTextureArchive) {
  const std::filesystem::path textures = std::filesystem::path(LANTERNFALL_SOURCE_DIR) / "engine/graphics/textures";
  // The prefix must be the one the archive was packed with, since it is part of each stored name.
  const std::map<String, Bytes> files = FilesUnder(textures, "engine_textures/");
  FileArchive a(u"/64080");
  ASSERT_TRUE(a.isOpened());
  EXPECT_EQ(a.entryCount(), files.size());
  for (const auto& [name, bytes] : files) EXPECT_EQ(ReadAll(*a.load(name)), bytes) << name.toUtf8();
}
