// Paths as the engine sees them: UTF-16 `String`s that are either resource paths ("/" followed by
// a resource number, read in place from the executable) or ordinary file-system paths (UTF-8 on
// disk). Every reader and the queries below accept both.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/base/String.hpp"

namespace varnel {

struct EmbeddedResource;

// "/1010" names resource 1010. Only '/' followed by decimal digits and nothing else is a resource
// path, so absolute Linux paths ("/tmp/x") stay ordinary paths.
bool IsResourcePath(const String& path);

// The embedded resource a resource path names, or nullptr (also for ordinary paths).
const EmbeddedResource* FindResource(const String& path);

// The bytes of the resource a resource path names; empty (data() == nullptr) when missing.
std::span<const uint8_t> ResourceBytes(const String& path);

// The file-system path of an ordinary path (UTF-16 -> UTF-8 on Linux, wide on Windows).
std::filesystem::path NativePath(const String& path);

// A file-system path from UTF-8 text (a narrow string would be read in the ANSI code page on
// Windows), and back.
std::filesystem::path Utf8Path(const std::string& utf8);
std::string PathUtf8(const std::filesystem::path& path);

// Creates the folder that will hold the file at this ordinary path, with every missing level.
void CreateParentFolder(const String& path);

namespace FileSystem {

// Resource path: the resource is found. Ordinary path: it exists (file or folder).
bool Exists(const String& path);
// Resource path: the resource is found. Ordinary path: it is a regular file.
bool IsFile(const String& path);
// Resource path: the resource is found. Ordinary path: false.
bool IsResource(const String& path);
// Resource size (0 when missing) or the file's size (0 on error).
int64_t FileSize(const String& path);

}  // namespace FileSystem
}  // namespace varnel
