#include "engine/core/Application.hpp"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/Notifier.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/Splash.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/GameLoop.hpp"
#include "engine/platform/MainThread.hpp"
#include "engine/platform/Os.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/sdl/EventPump.hpp"

namespace varnel {
namespace {

constexpr int kStartFailure = -1;

void setProcessLocale() {
  // Japanese for everything but numbers, which keep the "C" decimal point. Where no Japanese
  // locale is installed the user's own stands in; code page 932 text is decoded with iconv.
  if (!std::setlocale(LC_ALL, "ja_JP.UTF-8") && !std::setlocale(LC_ALL, "")) std::setlocale(LC_ALL, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

// One existing path argument: the program was started on a file (or from a launcher), so
// relative paths should resolve beside the executable.
void moveToExecutableFolderIfAsked(const std::vector<std::string>& args) {
  if (args.size() != 2) return;
  const std::string& arg = args[1];
  std::error_code ec;
  bool exists = std::filesystem::exists(Utf8Path(arg), ec);
  if (!exists && !arg.empty() && arg[0] == '/') {
    char* end = nullptr;
    const unsigned long id = std::strtoul(arg.c_str() + 1, &end, 10);
    exists = end && *end == '\0' && end != arg.c_str() + 1 && FindEmbeddedResource(static_cast<uint32_t>(id));
  }
  if (exists) std::filesystem::current_path(Utf8Path(ExecutablePath()).parent_path(), ec);
}

// Desktops match the window to its launcher entry by its class (X11) or app id (Wayland) and
// show the application name in volume mixers.
void nameForDesktop() {
#if defined(VARNEL_APP_ID) && defined(VARNEL_APP_NAME)
  Platform::NameForDesktop(VARNEL_APP_ID, VARNEL_APP_NAME);
#elif defined(VARNEL_APP_ID)
  Platform::NameForDesktop(VARNEL_APP_ID, nullptr);
#elif defined(VARNEL_APP_NAME)
  Platform::NameForDesktop(nullptr, VARNEL_APP_NAME);
#endif
}

void serveRequestSlot() {
  auto* notifier = VarnelEngine::GetNotifier();
  if (!notifier) return;
  const int32_t kind = notifier->poll();
  if (kind == 0) return;
  if (kind == CNotifier::kMessageBox) {
    auto* box = VarnelEngine::GetMessageBox();
    notifier->complete(box ? box->show() : 0);
  } else {
    notifier->complete(0);
  }
}

// Runs the game's start-up work beside the engine's start; joined at the latest when it goes.
class StartupThread {
 public:
  explicit StartupThread(StartupWork work) {
    if (!work) return;
    if (!GameLoop::ThreadsAvailable()) {
      work();
      return;
    }
    try {
      thread_ = std::thread(work);
    } catch (const std::system_error&) {
      work();
    }
  }
  ~StartupThread() { join(); }
  StartupThread(const StartupThread&) = delete;
  StartupThread& operator=(const StartupThread&) = delete;
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace

int RunApplication(int argc, char** argv, GameMain gameMain, StartupWork startupWork) {
  os::TuneAllocator();
  MarkMainThread();
  RecordInitialWorkingDirectory();
  setProcessLocale();
  nameForDesktop();
  // The arguments in UTF-8 whatever the system hands over (the ANSI code page on Windows).
  std::vector<std::string> args = os::Arguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (auto& a : args) utf8Argv.push_back(a.data());
  utf8Argv.push_back(nullptr);
  CCommandLine::SetArguments(static_cast<int>(args.size()), utf8Argv.data());

  int status = 0;
  {
    VarnelEngine engine;
    moveToExecutableFolderIfAsked(args);

    auto* logger = VarnelEngine::GetLogger();
    const bool logging = logger && logger->init();
    StartupThread startup(logging ? startupWork : nullptr);
    if (!logging) {
      status = kStartFailure;
    } else if (auto* system = VarnelEngine::GetSystem(); !system || !system->init()) {
      if (auto* splash = VarnelEngine::GetSplash()) splash->stop();
      Log::Write(LogLevel::Error, String(u"エンジンの初期化に失敗したため、アプリケーションを終了します。"));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      CMessageBox::ShowNow(u"Varnel 初期化エラー",
                           u"エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。",
                           MessageBoxStyle::OK);
      status = kStartFailure;
    } else {
      // The GL context was made on this thread; from here on the game thread owns it.
      auto* graphics = VarnelEngine::GetGraphics();
      if (graphics) graphics->releaseCurrent();
      startup.join();
      const GameLoop::MainDuties duties{[] {
                                          serveRequestSlot();
                                          ServeMainThreadTasks();
                                        },
                                        [] { PumpWindowEvents(100); }};
      const bool ran = GameLoop::Run(
          [&] {
            if (graphics) graphics->makeCurrent();
            Log::Message(LogLevel::Info, 2);
            Log::WriteRaw(std::string_view("<hr width=\"76%\">"));
            gameMain();
            if (graphics) graphics->releaseCurrent();
          },
          duties);
      if (!ran) {
        Log::Write(LogLevel::Error, String(u"メインスレッドの作成に失敗したため、アプリケーションを終了します。"));
        CMessageBox::ShowNow(u"Varnel 初期化エラー",
                             u"インスレッドの作成に失敗したため、アプリケーションを終了します。", MessageBoxStyle::OK);
        status = kStartFailure;
      }
      if (status == 0) {
        // The game thread is gone: window commands and GL work run here from now on.
        StopMainThreadTasks();
        if (graphics) graphics->makeCurrent();

        Log::WriteRaw(std::string_view("<hr width=\"76%\">"));
        Log::Message(LogLevel::Info, 3);
        if (auto* system = VarnelEngine::GetSystem()) system->destroyWindow();
        Log::Write(LogLevel::Info, String(u"ウィンドウメッセージの終了を待機中です。"));
        for (int i = 0; i < 16; ++i) {
          if (!Platform::TakeWindowEvent()) break;
          Log::Write(LogLevel::Info, std::string_view("."));
        }
        Log::Write(LogLevel::Info, String(u"ウィンドウ表示を終了しました。"));
      }
    }
  }
  Platform::ShutDown();
  // -1 as a process exit status reads 255.
  return status == kStartFailure ? 255 : 0;
}

}  // namespace varnel
