/*
 * Turns log calls into paragraphs of an HTML page and lines on standard error. The free functions
 * in Log are the entry point: they append to the calling thread's held list if one is set,
 * otherwise tell the observer and pass the text to the running logger. CLogger::init writes the
 * page head and loads the message table before it enables entries, and the destructor closes the
 * page, so paragraphs fall between the two. File output passes through writeFile, whose mutex
 * keeps entries from different threads whole.
 */
#include "engine/core/Logger.hpp"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/Config.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/io/FileSystem.hpp"

namespace varnel {
namespace {

// Indexed by the numeric LogLevel, so the order must match the enum; each name is also a class in
// kStyleSheet.
constexpr const char* kLevelNames[] = {"error", "fail", "warning", "script", "app", "info", "debug"};

constexpr const char* kStyleSheet =
    "body{background:#18202A;font-family:\"Segoe UI\",\"Meiryo UI\",Meiryo,\"Yu Gothic UI\","
    "\"Hiragino Kaku Gothic ProN\",\"Noto Sans CJK JP\",Arial,sans-serif;}"
    "h2{color:#FFEEDD;text-align:center;}"
    "p{margin:0 12%;padding:5px 20px;font-size:14px;}"
    ".error{background:#F03000;color:#000011;}"
    ".fail{background:#E08000;color:#001122;}"
    ".warning{background:#D0D020;color:#001133;}"
    ".script{background:#106060;color:#FFEEFF;}"
    ".app{background:#202A2A;color:#FFEEDD;}"
    ".info{background:#000A0A;color:#FFEEDD;}"
    ".debug{background:#001F2F;color:#FFEEDD;}"
    ".c0{color:#FFEEDD;font-size:20px;text-align:center;}"
    ".c1{color:#FFEEDD;font-size:12px;text-align:center;}"
    ".c2{color:#AA9988;font-size:9px;text-align:center;}";

// Output level 0 keeps Error to Script (0 to 3), 1 adds App and Info, and 2 adds Debug. With the
// default 1, a Debug entry (6) is above 5 and is dropped.
bool levelPasses(int outputLevel, LogLevel level) {
  const int l = static_cast<int>(level);
  switch (outputLevel) {
    case 0:
      return l <= 3;
    case 1:
      return l <= 5;
    default:
      return true;
  }
}

}  // namespace

namespace detail {
// One pass over the pattern: inserted arguments are not scanned again, so a "{}" inside an
// argument stays as text. Surplus arguments are ignored.
String FillPlaceholders(const String& pattern, const std::vector<std::string>& args) {
  String out;
  const auto& s = pattern.str();
  std::size_t next = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'{' && i + 1 < s.size() && s[i + 1] == u'}' && next < args.size()) {
      out += String::FromUtf8(args[next++]);
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace detail

std::string CLogger::FileNameFor(const std::string& executablePath) {
  return PathUtf8(Utf8Path(executablePath).stem()) + "_log.html";
}

// Each source character is replaced once, so the ampersand that starts a new entity is not escaped
// again.
String CLogger::EscapeHtml(const String& text) {
  String out;
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      case u'\'':
        out += u"&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

CLogger::~CLogger() {
  // A log whose start failed keeps just its head and the error paragraph.
  const bool started = enabled_;
  // write() drops entries from here on, while writeTail still gets through because writeFile
  // checks file_ alone.
  enabled_ = false;
  if (file_) {
    if (started) writeTail();
    std::fclose(file_);
    file_ = nullptr;
  }
}

bool CLogger::init() {
  if (auto* config = VarnelEngine::GetConfig()) {
    config->registerKey(u"Logger.MaxImageSize", u"256", IntRangeValidator(1, 8192, &maxImageSize_));
    config->registerKey(u"Logger.ImageQuality", u"75", IntRangeValidator(0, 100, &imageQuality_));
    config->registerKey(u"Logger.OutputLevel", u"1", IntRangeValidator(0, 2, &outputLevel_));
    config->registerKey(u"Logger.bAsciiArt", u"true", BoolValidator(&asciiArt_));
  }
  const std::string fileName = FileNameFor(ExecutablePath());
  file_ = std::fopen(fileName.c_str(), "wb");
  const std::string exeName = EscapeHtml(String::FromUtf8(PathUtf8(Utf8Path(ExecutablePath()).stem()))).toUtf8();
  writeFile(std::string("\xEF\xBB\xBF") +
            "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n<title>" + exeName +
            " Log</title>\n<style>" + kStyleSheet + "</style>\n</head>\n<body>\n<h2>" + exeName + " Log</h2>\n");
  // The head has been written by now, so the error paragraph lands inside the body. enabled_ stays
  // false, which makes write() drop entries and the destructor skip the tail.
  if (!loadMessageTable()) {
    writeFile("<p class=\"error\">Log messages not found</p>");
    return false;
  }
  enabled_ = true;
  return true;
}

// Stores the lines back to back, each ended by a zero unit, with starts_ holding their offsets.
// The text A, CR, LF, B gives A 0 B 0 and offsets 0 and 2. A missing or too short resource gives
// an empty table, which init treats as failure.
MessageTable MessageTable::FromResource() {
  MessageTable t;
  const EmbeddedResource* res = FindEmbeddedResource(64000);
  if (!res || res->size < 2) return t;
  const uint8_t* p = res->data;
  const std::size_t n = res->size / 2;
  std::size_t i = (p[0] == 0xFF && p[1] == 0xFE) ? 1 : 0;
  t.starts_.push_back(0);
  for (; i < n; ++i) {
    // Low byte first: 0x42 followed by 0x30 gives 0x3042.
    const char16_t c = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    if (c == u'\r') continue;
    if (c == u'\n') {
      t.text_.push_back(u'\0');
      t.starts_.push_back(t.text_.size());
      continue;
    }
    t.text_.push_back(c);
  }
  // A final line without a line end still counts; a trailing line end adds no empty line.
  if (t.starts_.back() == t.text_.size())
    t.starts_.pop_back();
  else
    t.text_.push_back(u'\0');
  return t;
}

String MessageTable::line(int number) const {
  if (starts_.empty()) return String();
  const std::size_t index =
      (number >= 0 && static_cast<std::size_t>(number) < starts_.size()) ? static_cast<std::size_t>(number) : 0;
  return String(std::u16string_view(text_.c_str() + starts_[index]));
}

bool CLogger::loadMessageTable() {
  table_ = MessageTable::FromResource();
  return !table_.empty();
}

String CLogger::message(int number) const { return table_.line(number); }

void CLogger::write(LogLevel level, const String& text) {
  // An entry that fails this test reaches neither the file nor standard error.
  if (!file_ || !enabled_ || !levelPasses(outputLevel_, level)) return;
  const int l = static_cast<int>(level);
  const std::string plain = text.toUtf8();
  std::fprintf(stderr, "[%s]%s\n", kLevelNames[l], plain.c_str());
  writeFile(std::string("<p class=\"") + kLevelNames[l] + "\">" + EscapeHtml(text).toUtf8() + "</p>\n");
}

// The caller supplies finished markup: there is no escaping, level filter or copy to standard
// error.
void CLogger::writeRaw(const String& text) { writeFile(text.toUtf8()); }

void CLogger::writeOnce(LogLevel level, const String& text, int key) {
  {
    std::lock_guard lock(onceMutex_);
    // The key is used up even when write() then drops the entry for its level.
    if (!onceKeys_.insert(key).second) return;
  }
  write(level, text);
}

// Image entries belong to periphery that this program does not use; they log their text only.
void CLogger::writeImage(LogLevel level, const Image&, const String& text) { write(level, text); }

void CLogger::writeImageOnce(LogLevel level, const Image&, const String& text, int key) { writeOnce(level, text, key); }

void CLogger::writeFile(const std::string& utf8) {
  std::lock_guard lock(fileMutex_);
  if (!file_) return;
  std::fwrite(utf8.data(), 1, utf8.size(), file_);
  // Flushing per call hands each entry to the system at once, so a later crash of the program does
  // not lose it.
  std::fflush(file_);
}

void CLogger::writeTail() {
  std::string tail = "\n<br>\n";
  for (const auto& lib : LinkedLibraryNotices()) {
    tail += "<p class=\"c0\">" + EscapeHtml(String::FromUtf8(lib.name + " " + lib.version)).toUtf8() + "</p>\n";
    for (const auto& line : lib.lines)
      tail += "<p class=\"c1\">" + EscapeHtml(String::FromUtf8(line)).toUtf8() + "</p>\n";
    if (!lib.licence.empty())
      tail += "<p class=\"c2\">" + EscapeHtml(String::FromUtf8(lib.licence)).toUtf8() + "</p>\n";
    tail += "<br>\n";
  }
  tail += "</body>\n</html>";
  writeFile(tail);
}

namespace Log {
namespace {
std::mutex g_observerMutex;
std::function<void(LogLevel, const String&)> g_observer;
}  // namespace

void SetObserver(std::function<void(LogLevel, const String&)> observer) {
  std::lock_guard lock(g_observerMutex);
  g_observer = std::move(observer);
}

namespace {
// Not owned: the vector must outlive the hold. Other threads are unaffected because each has its
// own pointer.
thread_local std::vector<HeldEntry>* t_held = nullptr;
}

void HoldOnThisThread(std::vector<HeldEntry>* sink) { t_held = sink; }

// Entries go through the normal calls, so a hold set on this thread collects them again; it must
// not be the same vector, which would grow while being looped over.
void WriteHeld(const std::vector<HeldEntry>& entries) {
  for (const HeldEntry& e : entries) {
    if (e.raw)
      WriteRaw(e.text);
    else
      Write(e.level, e.text);
  }
}

void Write(LogLevel level, const String& text) {
  if (t_held) {
    t_held->push_back({level, text, false});
    return;
  }
  {
    std::lock_guard lock(g_observerMutex);
    // The observer runs before level filtering and with the mutex held, so it must not call Write
    // or SetObserver itself.
    if (g_observer) g_observer(level, text);
  }
  if (auto* logger = VarnelEngine::GetLogger()) logger->write(level, text);
}
void Write(LogLevel level, std::string_view utf8) { Write(level, String::FromUtf8(utf8)); }
void WriteOnce(LogLevel level, const String& text, int key) {
  // Keys are remembered here rather than in the logger so that observers see once-only entries
  // exactly once too, with or without a running logger.
  static std::mutex mutex;
  static std::set<int> seen;
  {
    std::lock_guard lock(mutex);
    if (!seen.insert(key).second) return;
  }
  Write(level, text);
}
void WriteRaw(const String& text) {
  if (t_held) {
    // The level is a filler; WriteHeld ignores it for raw text.
    t_held->push_back({LogLevel::Info, text, true});
    return;
  }
  if (auto* logger = VarnelEngine::GetLogger()) logger->writeRaw(text);
}
void WriteRaw(std::string_view utf8) { WriteRaw(String::FromUtf8(utf8)); }
String MessageText(int number) {
  if (auto* logger = VarnelEngine::GetLogger()) return logger->message(number);
  // Without a running logger (tools, unit tests) the table is read from the resource once.
  static const MessageTable table = MessageTable::FromResource();
  return table.line(number);
}
}  // namespace Log

}  // namespace varnel
