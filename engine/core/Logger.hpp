// The engine log: one HTML file named after the executable, rewritten at every start, with a
// numbered message table read from resource 64000. Entries are mirrored to standard error.
#pragma once

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/String.hpp"
#include "engine/core/Log.hpp"

namespace varnel {

class Image;

// The numbered message table: UTF-16LE lines with CR LF; a number past the end gives line 0.
class MessageTable {
 public:
  static MessageTable FromResource();
  String line(int number) const;
  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }

 private:
  std::u16string text_;
  std::vector<std::size_t> starts_;
};

class IVarnelLogger {
 public:
  virtual ~IVarnelLogger() = default;
  virtual bool init() = 0;
  virtual void writeImage(LogLevel level, const Image& image, const String& text) = 0;
  virtual void write(LogLevel level, const String& text) = 0;
  virtual void writeRaw(const String& text) = 0;
  virtual void writeImageOnce(LogLevel level, const Image& image, const String& text, int key) = 0;
  virtual void writeOnce(LogLevel level, const String& text, int key) = 0;
  virtual String message(int number) const = 0;
};

// What the closing notices say about one library the program contains.
struct LibraryNotice {
  std::string name;
  std::string version;
  std::vector<std::string> lines;
  std::string licence;
};

class CLogger final : public IVarnelLogger {
 public:
  CLogger() = default;
  ~CLogger() override;

  bool init() override;
  void writeImage(LogLevel level, const Image& image, const String& text) override;
  void write(LogLevel level, const String& text) override;
  void writeRaw(const String& text) override;
  void writeImageOnce(LogLevel level, const Image& image, const String& text, int key) override;
  void writeOnce(LogLevel level, const String& text, int key) override;
  String message(int number) const override;

  bool enabled() const { return enabled_; }
  int outputLevel() const { return outputLevel_; }

  // The log file's name for an executable path: base name without extension + "_log.html".
  static std::string FileNameFor(const std::string& executablePath);
  static String EscapeHtml(const String& text);

 private:
  void writeFile(const std::string& utf8);
  bool loadMessageTable();
  void writeTail();

  std::FILE* file_ = nullptr;
  mutable std::mutex fileMutex_;
  std::mutex onceMutex_;
  MessageTable table_;
  std::set<int> onceKeys_;
  int outputLevel_ = 1;
  int maxImageSize_ = 256;
  int imageQuality_ = 75;
  bool asciiArt_ = true;
  bool enabled_ = false;
};

// The libraries named in the log's closing notices, in the order they were linked in.
const std::vector<LibraryNotice>& LinkedLibraryNotices();

namespace Log {
// An entry kept back on its thread (HoldOnThisThread): raw text, or a paragraph at its level.
struct HeldEntry {
  LogLevel level = LogLevel::Info;
  String text;
  bool raw = false;
};
// While `sink` is set, what this thread writes is appended to it instead of being written, and
// observers do not see it yet. Work moved to a helper thread keeps its messages this way for the
// thread that takes its result, which writes them (WriteHeld) where they stood when the work ran
// in sequence, so the log keeps its order. nullptr writes straight away again.
void HoldOnThisThread(std::vector<HeldEntry>* sink);
// Writes held entries in their order, as if written now on this thread.
void WriteHeld(const std::vector<HeldEntry>& entries);
}  // namespace Log

}  // namespace varnel
