/*
 * Tells resource paths from ordinary ones and answers file queries for both. `IsResourcePath`
 * judges by form alone; `FindResource` then parses the number and looks it up, while ordinary
 * paths go through `NativePath` to the standard library. The queries pass an `error_code`, so a
 * failed one gives false or 0 instead of an exception.
 */
#include "engine/io/FileSystem.hpp"

#include <system_error>

#include "engine/io/EmbeddedResources.hpp"

namespace varnel {

bool IsResourcePath(const String& path) {
  if (path.length() < 2 || path[0] != u'/') return false;
  for (std::size_t i = 1; i < path.length(); ++i)
    if (path[i] < u'0' || path[i] > u'9') return false;
  return true;
}

const EmbeddedResource* FindResource(const String& path) {
  if (!IsResourcePath(path)) return nullptr;
  // Resource numbers are 16-bit; longer digit runs name nothing (and cannot overflow).
  uint32_t id = 0;
  for (std::size_t i = 1; i < path.length(); ++i) {
    id = id * 10 + static_cast<uint32_t>(path[i] - u'0');
    // Checked after each digit, so the next step starts from at most 65535 and stays within 32
    // bits. "/65536" finds nothing, and "/01010" is the same as "/1010".
    if (id > 0xFFFF) return nullptr;
  }
  return FindEmbeddedResource(id);
}

std::span<const uint8_t> ResourceBytes(const String& path) {
  const EmbeddedResource* r = FindResource(path);
  if (!r) return {};
  return {r->data, r->size};
}

std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path NativePath(const String& path) { return Utf8Path(path.toUtf8()); }

void CreateParentFolder(const String& path) {
  const std::filesystem::path parent = NativePath(path).parent_path();
  // A bare file name has no parent, so there is nothing to create.
  if (parent.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
}

namespace FileSystem {

bool Exists(const String& path) {
  // A path such as "/123" is never looked up on disk, even if a file of that name exists.
  if (IsResourcePath(path)) return FindResource(path) != nullptr;
  std::error_code ec;
  return std::filesystem::exists(NativePath(path), ec);
}

bool IsFile(const String& path) {
  if (IsResourcePath(path)) return FindResource(path) != nullptr;
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(path), ec);
}

bool IsResource(const String& path) { return FindResource(path) != nullptr; }

int64_t FileSize(const String& path) {
  if (IsResourcePath(path)) {
    const EmbeddedResource* r = FindResource(path);
    return r ? static_cast<int64_t>(r->size) : 0;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(NativePath(path), ec);
  // On error `file_size` returns the largest unsigned value, which the cast would turn into -1.
  return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace FileSystem
}  // namespace varnel
