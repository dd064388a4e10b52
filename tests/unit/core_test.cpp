// Log formatting, the message table, configuration validators, the INI reader and the request
// slot between the threads.
#include <gtest/gtest.h>

#include "engine/core/Config.hpp"
#include "engine/core/IniReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/Notifier.hpp"

using namespace varnel;

TEST(MessageTable, HasEveryNumberedMessageInItsPlace) {
  const MessageTable table = MessageTable::FromResource();
  // An ASSERT, since the checks below look lines up by number and would mean little with a table
  // of another size.
  ASSERT_EQ(table.size(), 154u);
  const struct {
    int number;
    const char16_t* text;
  } cases[] = {
      {2, u"メインスレッドを開始しました。"},
      {3, u"メインスレッドを終了しました。"},
      {14, u"BinaryReader \"{}\" のオープンに失敗しました。"},
      {17, u"BinaryReader \"{}\" のロードに失敗しました。"},
      {20, u"BinaryWriter \"{}\" のオープンに失敗しました。"},
      {23, u"TextReader \"{}\" のオープンに失敗しました。"},
      {27, u"TextWriter \"{}\" のオープンに失敗しました。"},
      {33, u"ファイルアーカイブのヘッダの読み込みに失敗しました。"},
      {37, u"ファイルアーカイブのファイル名の読み込みでエラーが発生しました。"},
      {38, u"アーカイブされたファイル \"{}\" が見つかりません。"},
      {52, u"Triangulation に失敗しました。Polygon の形状を修正してください。"},
      {54, u"SSE3/SSE4.1/SSE4.2 をサポート"},
      {58, u"AVX をサポート"},
      {62, u"RIFF/WAVE ヘッダを持っていません。"},
      {63, u"fmt チャンクが見つかりません。"},
      {64, u"data チャンクが見つかりません。"},
      {65, u"対応していない WAVE ファイルの形式です。"},
      {66, u"Format ID: {}, Channels: {}, bitsWidth: {}"},
      {117, u"マルチタッチをサポートしています。"},
      {118, u"マルチタッチには対応していません。"},
      {121, u"Failed: AttachThreadInput()"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.line(c.number), String(c.text)) << c.number;
  EXPECT_EQ(table.line(154), table.line(0));
  EXPECT_EQ(table.line(-1), table.line(0));
  int groups = 0;
  // The bool adds as 0 or 1, so this counts the lines that begin with a dash.
  for (int i = 0; i < 154; ++i) groups += table.line(i).startsWith(u"-");
  EXPECT_EQ(groups, 25);
}

TEST(Log, PlaceholdersFillInOrder) {
  EXPECT_EQ(detail::FillPlaceholders(u"Format ID: {}, Channels: {}, bitsWidth: {}", {"3", "2", "24"}),
            String(u"Format ID: 3, Channels: 2, bitsWidth: 24"));
  // With fewer values than placeholders, the leftover braces stay in the text as they are.
  EXPECT_EQ(detail::FillPlaceholders(u"a {} b {}", {"x"}), String(u"a x b {}"));
  String seen;
  Log::SetObserver([&](LogLevel, const String& text) { seen = text; });
  Log::Message(LogLevel::Fail, 14, String(u"Save/savedata.bin"));
  // The observer holds a reference to the local string, so it has to be removed before the test
  // returns; a later message would otherwise write to a destroyed object.
  Log::SetObserver(nullptr);
  EXPECT_EQ(seen, String(u"BinaryReader \"Save/savedata.bin\" のオープンに失敗しました。"));
}

TEST(Logger, EscapesHtmlAndNamesTheFile) {
  // The ampersand must not be escaped after the other characters, or "&lt;" would turn into
  // "&amp;lt;".
  EXPECT_EQ(CLogger::EscapeHtml(u"<b>&\"'"), String(u"&lt;b&gt;&amp;&quot;&apos;"));
  EXPECT_EQ(CLogger::FileNameFor("/opt/games/lanternfall"), "lanternfall_log.html");
  // The folder and the extension are dropped before the suffix is added, so "tool.bin" becomes
  // "tool_log.html".
  EXPECT_EQ(CLogger::FileNameFor("/x/y/tool.bin"), "tool_log.html");
}

TEST(Config, ValidatorsRefuseBadValuesAndKeepTheOldOne) {
  CConfig config;
  int level = -1;
  // The validator keeps the address of level and writes each accepted value there, so config and
  // variable stay in step. Both bounds are inclusive, and a refused value changes neither the
  // stored text nor the variable.
  config.registerKey(u"Logger.OutputLevel", u"1", IntRangeValidator(0, 2, &level));
  EXPECT_EQ(level, 1);  // registration runs the validator on the default
  EXPECT_FALSE(config.set(u"Logger.OutputLevel", u"3"));
  EXPECT_FALSE(config.set(u"Logger.OutputLevel", u"x"));
  EXPECT_EQ(level, 1);
  EXPECT_EQ(config.get(u"Logger.OutputLevel"), String(u"1"));
  // Numbers are accepted in hexadecimal as well, so "0x2" counts as 2 and lies within the range.
  EXPECT_TRUE(config.set(u"Logger.OutputLevel", u"0x2"));
  EXPECT_EQ(level, 2);
  // A key has to be registered before it can be set; reading an unknown one gives an empty string,
  // not an error.
  EXPECT_FALSE(config.set(u"Unknown.Key", u"1"));
  EXPECT_EQ(config.get(u"Unknown.Key"), String());

  bool warn = false;
  config.registerKey(u"Profiler.bWarning", u"true", BoolValidator(&warn));
  EXPECT_TRUE(warn);
  // Surrounding spaces and letter case are ignored, but other words such as "no" are refused.
  EXPECT_TRUE(config.set(u"Profiler.bWarning", u"  FALSE "));
  EXPECT_FALSE(warn);
  EXPECT_FALSE(config.set(u"Profiler.bWarning", u"no"));

  int sse = 0;
  config.registerKey(u"SIMD.CurrentSSE", u"41", IntRangeValidator(INT32_MIN, 41, &sse));
  EXPECT_FALSE(config.set(u"SIMD.CurrentSSE", u"42"));
  // setInt is held to the same range and writes through the same pointer, as sse shows.
  EXPECT_TRUE(config.setInt(u"SIMD.CurrentSSE", 20));
  EXPECT_EQ(sse, 20);
}

TEST(IniReader, SectionsCommentsAndBooleans) {
  // The input mixes both kinds of line end and starts with a byte order mark. The line without an
  // equals sign is passed over, and the section after it is still read.
  const IniReader ini = IniReader::Parse(
      "\xEF\xBB\xBF; comment\r\n[Window]\r\nbDisplaySplash = False \r\n# other\r\n[Sound]\nbIgnoreError=maybe\n"
      "broken line\n[Logger]\nOutputLevel = 2\n");
  EXPECT_EQ(ini.getBool(u"Window.bDisplaySplash"), std::optional<bool>(false));
  EXPECT_EQ(ini.getBool(u"Sound.bIgnoreError"), std::nullopt);  // not a boolean: not set
  EXPECT_EQ(ini.getBool(u"Missing.key"), std::nullopt);
  EXPECT_EQ(ini.get(u"Logger.OutputLevel"), std::optional<String>(String(u"2")));
}

// Walks through one exchange on a single thread: post makes the request pending, poll returns its
// number, complete stores the answer and ends the pending state, and take collects the answer. A
// poll result of 0 means that no request is waiting, so 0 can't serve as a request number.
TEST(Notifier, RequestSlotHandsOverOneRequest) {
  CNotifier slot;
  EXPECT_EQ(slot.poll(), 0);
  slot.post(CNotifier::kMessageBox);
  EXPECT_TRUE(slot.pending());
  EXPECT_EQ(slot.poll(), 1);
  slot.complete(6);
  EXPECT_FALSE(slot.pending());
  EXPECT_EQ(slot.poll(), 0);
  EXPECT_EQ(slot.take(), 6);
}
