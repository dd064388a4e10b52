// Archives in memory for the tests of the game's loaders, and text files in the game's format
// (UTF-8 with a byte-order mark, CR LF line ends, no line end after the last line).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/String.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/io/MemoryWriter.hpp"

namespace gametest {

// The lines joined by CR LF after a byte-order mark.
inline std::string TextFile(const std::vector<std::string>& lines) {
  std::string text = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// A mounted VRAF archive holding the entries (names as the game asks for them).
inline varnel::FileArchive ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::u16string> names;
  uint64_t offset = 24;
  for (const auto& [name, bytes] : entries) {
    std::u16string stored = varnel::String::FromUtf8(name).str();
    for (char16_t& c : stored)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    offset += 24 + 2 * stored.size();
    names.push_back(std::move(stored));
  }
  varnel::MemoryWriter w;
  w.write("VRAF", 4);
  w.write(uint32_t{0});
  w.write(static_cast<uint32_t>(entries.size()));
  const char reserved[12] = {};
  w.write(reserved, 12);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    w.write(uint32_t{0});
    w.write(static_cast<uint32_t>(names[i].size()));
    w.write(static_cast<uint64_t>(entries[i].second.size()));
    w.write(offset);
    w.write(names[i].data(), static_cast<int64_t>(2 * names[i].size()));
    offset += entries[i].second.size();
  }
  for (const auto& entry : entries) w.write(entry.second.data(), static_cast<int64_t>(entry.second.size()));
  varnel::FileArchive archive;
  EXPECT_TRUE(archive.open(std::make_shared<varnel::ByteArray>(w.retrieve())));
  return archive;
}

}  // namespace gametest
