// vrapack [--prefix PREFIX] SRC_DIR OUT_FILE
// Packs every file under SRC_DIR into a VRAF archive: entry names are the paths relative to the
// folder with '/' separators, A-Z lower-cased (the archive's lookup folds only those), PREFIX put
// in front; the directory is sorted by name and the data follows it without gaps.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/String.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameLength = 4096;  // UTF-16 code units
// The sum of what Directory writes ahead of the records: 4 bytes of "VRAF", 4 of version, 4 of
// entry count and 12 zero bytes. It must change together with that code, or the data offsets will
// be wrong.
constexpr uint64_t kHeaderSize = 24;
// The fixed part of a record: a zero word (4), the name length (4), the size (8) and the offset
// (8). The name follows at 2 bytes per unit.
constexpr uint64_t kRecordHeadSize = 24;

// Collect fills in all but `offset`, which Directory sets once the length of the whole directory
// is known.
struct Entry {
  std::u16string name;  // as stored
  fs::path file;
  uint64_t size = 0;
  uint64_t offset = 0;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vrapack: %s\n", message.c_str());
  std::exit(1);
}

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The stored form of a relative path, or a stop with the reason.
std::u16string StoredName(const std::string& utf8) {
  std::u16string name = varnel::Utf8ToUtf16(utf8);
  // The name must survive the trip to UTF-16 and back byte for byte; a difference means the
  // conversion altered it.
  if (varnel::Utf16ToUtf8(name) != utf8) Fail("\"" + utf8 + "\" is not valid UTF-8 and cannot be stored");
  if (name.size() > kMaxNameLength)
    Fail("\"" + utf8 + "\" is " + std::to_string(name.size()) + " UTF-16 units long; names hold at most 4096");
  for (char16_t& c : name)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return name;
}

std::vector<Entry> Collect(const fs::path& root, const std::string& prefix) {
  std::vector<Entry> entries;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) Fail("cannot read folder \"" + root.string() + "\": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) Fail("cannot read folder \"" + root.string() + "\": " + ec.message());
    // Folders get no record of their own, so an empty folder leaves no trace in the archive.
    if (!it->is_regular_file(ec)) continue;
    Entry e;
    e.file = it->path();
    e.size = static_cast<uint64_t>(it->file_size(ec));
    if (ec) Fail("cannot read the size of \"" + e.file.string() + "\": " + ec.message());
    // The prefix is joined as it is, without a separator, and lower-cased with the rest: "Data/"
    // and "A.txt" give "data/a.txt", but "Data" gives "dataa.txt".
    e.name = StoredName(prefix + e.file.lexically_relative(root).generic_string());
    entries.push_back(std::move(e));
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops without
  // reaching its own check and the error has to be picked up here.
  if (ec) Fail("cannot read folder \"" + root.string() + "\": " + ec.message());
  // Compares UTF-16 code units, not any locale's order. Equal names end up side by side, which the
  // duplicate check below relies on.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].name == entries[i - 1].name)
      Fail("\"" + entries[i - 1].file.string() + "\" and \"" + entries[i].file.string() +
           "\" differ only in case; both would be stored as \"" + varnel::Utf16ToUtf8(entries[i].name) + "\"");
  if (entries.size() > UINT32_MAX) Fail("too many files");
  return entries;
}

// Needs two passes, because the first file's offset depends on the length of all the names. Two
// entries with 5-unit names take 24 + 2 * (24 + 10) = 92 bytes, so the first file starts at 92
// and, if it is 100 bytes long, the second at 192.
std::string Directory(std::vector<Entry>& entries) {
  uint64_t offset = kHeaderSize;
  for (const Entry& e : entries) offset += kRecordHeadSize + 2 * e.name.size();
  std::string out("VRAF", 4);
  PutU32(out, 0);  // version
  PutU32(out, static_cast<uint32_t>(entries.size()));
  out.append(12, '\0');
  for (Entry& e : entries) {
    e.offset = offset;
    offset += e.size;
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(e.name.size()));
    PutU64(out, e.size);
    PutU64(out, e.offset);
    for (char16_t c : e.name) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    }
  }
  return out;
}

// The offsets are already fixed in `directory`, so the files must follow it directly, in the order
// of `entries` and with exactly the sizes recorded there.
void Write(const fs::path& outFile, const std::string& directory, const std::vector<Entry>& entries) {
  std::error_code ec;
  if (outFile.has_parent_path()) fs::create_directories(outFile.parent_path(), ec);
  // Written beside the target and renamed at the end, so a failed run leaves no half archive.
  const fs::path temp = outFile.string() + ".part";
  std::FILE* out = std::fopen(temp.string().c_str(), "wb");
  if (!out) Fail("cannot create \"" + temp.string() + "\": " + std::strerror(errno));
  bool ok = std::fwrite(directory.data(), 1, directory.size(), out) == directory.size();
  std::vector<char> block(1 << 20);
  for (const Entry& e : entries) {
    std::FILE* in = std::fopen(e.file.string().c_str(), "rb");
    if (!in) Fail("cannot open \"" + e.file.string() + "\": " + std::strerror(errno));
    uint64_t copied = 0;
    for (std::size_t n; ok && (n = std::fread(block.data(), 1, block.size(), in)) > 0;) {
      copied += n;
      // A file that has grown since Collect is stopped before the block that passes its recorded
      // size is written; one that has shrunk shows up in the comparison after the loop.
      ok = copied <= e.size && std::fwrite(block.data(), 1, n, out) == n;
    }
    std::fclose(in);
    if (copied != e.size) Fail("\"" + e.file.string() + "\" changed while it was packed");
  }
  // fclose stands first so that it runs even after an earlier failure. Its result counts because
  // buffered data may reach the disk only here.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) Fail("cannot write \"" + temp.string() + "\"");
  fs::rename(temp, outFile, ec);
  if (ec) Fail("cannot rename \"" + temp.string() + "\" to \"" + outFile.string() + "\": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
  std::string prefix;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc)
      prefix = argv[++i];
    else
      args.emplace_back(argv[i]);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: vrapack [--prefix PREFIX] SRC_DIR OUT_FILE\n");
    return 2;
  }
  const fs::path root = args[0];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) Fail("\"" + args[0] + "\" is not a folder");
  // The order is fixed: Collect supplies the sorted names and sizes, Directory derives the offsets
  // from them, and Write copies the files to match.
  std::vector<Entry> entries = Collect(root, prefix);
  const std::string directory = Directory(entries);
  Write(args[1], directory, entries);
  uint64_t total = directory.size();
  for (const Entry& e : entries) total += e.size;
  std::printf("vrapack: %zu entries, %llu bytes -> %s\n", entries.size(), static_cast<unsigned long long>(total),
              args[1].c_str());
  return 0;
}
