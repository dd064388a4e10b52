// Helpers of the reader, writer and archive tests: a scratch folder per test process, whole-file
// reads and writes, and a record of the messages logged while a test runs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/String.hpp"
#include "engine/core/Log.hpp"

namespace varnel {
// Failing comparisons show the text, not the object's bytes.
inline void PrintTo(const String& s, std::ostream* os) { *os << '"' << s.toUtf8() << '"'; }
}  // namespace varnel

namespace iotest {

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("lanternfall_io_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x"));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }
  // The engine's form of a path under the folder.
  varnel::String path(const std::string& rel) const { return varnel::String::FromUtf8((root_ / rel).string()); }

 private:
  std::filesystem::path root_;
};

inline void WriteFile(const std::filesystem::path& p, const Bytes& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The message-table numbers logged while it lives (matched against the texts of the table).
class LogRecorder {
 public:
  LogRecorder() {
    varnel::Log::SetObserver([this](varnel::LogLevel level, const varnel::String& text) {
      entries_.push_back({level, text});
    });
  }
  ~LogRecorder() { varnel::Log::SetObserver(nullptr); }

  struct Entry {
    varnel::LogLevel level;
    varnel::String text;
  };
  const std::vector<Entry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

  // How many entries at level fail carry message `number` (its text before the first "{}").
  int count(int number) const {
    const varnel::String pattern = varnel::Log::MessageText(number);
    const long long hole = pattern.indexOf(u"{}");
    const varnel::String head = hole < 0 ? pattern : pattern.substr(0, static_cast<std::size_t>(hole));
    int n = 0;
    for (const auto& e : entries_) n += e.level == varnel::LogLevel::Fail && e.text.startsWith(head);
    return n;
  }
  bool has(const varnel::String& text) const {
    for (const auto& e : entries_)
      if (e.text == text) return true;
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace iotest
