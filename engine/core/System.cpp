/*
 * Starts the engine's services in dependency order, then runs one update per frame until something
 * asks to stop. CSystem::init() takes services from VarnelEngine by getter or slot number and sets
 * state_ to 1; the first update() shows the window, and later ones present a picture, check for
 * exit, poll and sample input. Exit requests and input events meet in one atomic event word, which
 * onEvent() fills and checkExit() reads and empties. A false from update() tells the caller's loop
 * to end. The System functions are thin wrappers over the current engine's CSystem.
 */
#include "engine/core/System.hpp"

#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/asset/AssetService.hpp"
#include "engine/audio/SoundService.hpp"
#include "engine/core/Config.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/Periphery.hpp"
#include "engine/core/Process.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/Splash.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/effect/EffectService.hpp"
#include "engine/font/FontService.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/platform/GameLoop.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Os.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {
namespace {

FrameHooks g_hooks;
GameFrameHooks g_gameHooks;
std::atomic<bool> g_fast{false};

// T must be the interface the slot was filled with, such as IVarnelPeriphery for slot 5, because a
// cast from void* adjusts and checks nothing. Gives null when no engine exists.
template <typename T>
T* service(int order) {
  return static_cast<T*>(VarnelEngine::GetService(order));
}

String localDateTime() {
  const std::time_t t = std::time(nullptr);
  const std::tm tm = os::LocalTime(t);
  char buf[64];
  // tm counts years from 1900 and months from 0, hence the offsets. The date is not padded but the
  // time is: tm_mon 4 prints as 5, minute 5 as 05.
  std::snprintf(buf, sizeof buf, "%d/%d/%d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return String::FromUtf8(buf);
}

}  // namespace

// A function-local static is built on the first call, so the word is ready however early another
// file asks for it.
std::atomic<uint32_t>& EventWord() {
  static std::atomic<uint32_t> word{0};
  return word;
}

// Replaces both hooks at once; a member left empty in the argument removes the hook set before.
void SetFrameHooks(FrameHooks hooks) { g_hooks = std::move(hooks); }
const FrameHooks& GetFrameHooks() { return g_hooks; }
void SetGameFrameHooks(GameFrameHooks hooks) { g_gameHooks = std::move(hooks); }
void SetFastMode(bool fast) { g_fast = fast; }
bool FastMode() { return g_fast.load(); }

// A false from slots 5, 7 or 11, or from the window, ends the start-up at once; the results of
// slots 6, 12 and 13 are ignored. The engine counts as started only when state_ becomes 1 at the
// end.
bool CSystem::init() {
  Log::Write(LogLevel::Info, String(u"アプリケーションを開始します。"));
  Log::Write(LogLevel::Info, localDateTime());
  Log::Write(LogLevel::Info, String(u"エンジンを初期化します。"));
  Log::Write(LogLevel::Info, std::string_view("Varnel Engine version August 2016 v2 (x86)"));

  // COM has no counterpart here.
  if (auto* monitor = service<IVarnelPeriphery>(5); monitor && !monitor->init()) return false;

  // Loaded before the splash and sound settings are read below. Without a config, or with a key
  // that has no value, the defaults are to show the splash and not to ignore sound errors.
  auto* config = VarnelEngine::GetConfig();
  if (config) config->load();

  const bool splash = config ? config->ini().getBool(u"Window.bDisplaySplash").value_or(true) : true;
  if (splash)
    if (auto* s = VarnelEngine::GetSplash()) s->start();

  if (auto* simd = service<IVarnelPeriphery>(6)) simd->init();
  if (auto* gdiplus = service<IVarnelPeriphery>(7); gdiplus && !gdiplus->init()) return false;
  if (auto* mf = service<IVarnelPeriphery>(11); mf && !mf->init()) return false;
  if (auto* mp3 = service<IVarnelPeriphery>(12)) mp3->init();
  if (auto* fft = service<IVarnelPeriphery>(13)) fft->init();

  auto* window = VarnelEngine::GetWindow();
  if (!window || !window->init()) {
    Log::Write(LogLevel::Error, String(u"ウィンドウの初期化でエラーが発生しました。"));
    return false;
  }

  for (int order : {20, 22, 25, 21, 40})
    if (auto* p = service<IVarnelPeriphery>(order)) p->init();
  if (auto* profiler = VarnelEngine::GetProfiler()) profiler->init();
  if (auto* input = VarnelEngine::GetInput()) input->init();
  for (int order : {27, 28})
    if (auto* p = service<IVarnelPeriphery>(order)) p->init();

  // The audio device opens on a thread of its own while the graphics, fonts and effects start
  // here: neither needs the other. Both keep their messages until the sound's result is known,
  // then the log gets them in the order of a start-up in sequence; when the sound fails for good,
  // the steps after it count as never taken.
  const bool ignoreSoundError = config ? config->ini().getBool(u"Sound.bIgnoreError").value_or(false) : false;
  auto* sound = VarnelEngine::GetSound();
  std::vector<Log::HeldEntry> soundLog, graphicsLog;
  // Stays false when there is no sound service, so its absence is handled like a failed device.
  bool soundOk = false;
  std::thread soundStart;
  const auto startSound = [&] {
    Log::HoldOnThisThread(&soundLog);
    soundOk = sound->init();
    Log::HoldOnThisThread(nullptr);
  };
  // Without threads the sound starts here, ahead of the graphics, but through the same holding of
  // messages, so the code after the join needs no special case.
  if (sound && !GameLoop::ThreadsAvailable()) {
    startSound();
  } else if (sound) {
    try {
      soundStart = std::thread(startSound);
    } catch (const std::system_error&) {
      // std::thread throws when no thread can be started. The sound then starts on this thread
      // with no hold, so its messages reach the log directly, still ahead of the held graphics
      // messages.
      soundOk = sound->init();
    }
  }

  Log::HoldOnThisThread(&graphicsLog);
  // Stops at the first failure, so later steps can rely on earlier ones. Graphics, font and effect
  // must exist and start; slots 31 and 39 may be absent, but fail the start-up if present and
  // unsuccessful.
  const bool graphicsOk = [&] {
    if (auto* media = service<IVarnelPeriphery>(31); media && !media->init()) return false;
    if (auto* graphics = VarnelEngine::GetGraphics(); !graphics || !graphics->init()) return false;
    if (auto* font = VarnelEngine::GetFont(); !font || !font->init()) return false;
    if (auto* gui = service<IVarnelPeriphery>(39); gui && !gui->init()) return false;
    if (auto* effect = VarnelEngine::GetEffect(); !effect || !effect->init()) return false;
    return true;
  }();
  Log::HoldOnThisThread(nullptr);
  // The join must come before soundOk and soundLog are read: the thread writes both through
  // references to this function's locals.
  if (soundStart.joinable()) soundStart.join();

  Log::WriteHeld(soundLog);
  if (!soundOk) {
    if (!ignoreSoundError) return false;
    Log::Write(LogLevel::Warning, String(u"サウンドデバイスは使用できません。"));
  }
  Log::WriteHeld(graphicsLog);
  if (!graphicsOk) return false;

  state_ = 1;
  Log::Write(LogLevel::Info, String(u"エンジンの初期化が完了しました。"));
  return true;
}

void CSystem::onEvent(uint32_t flags) {
  auto& word = EventWord();
  // A failed exchange reloads current, so the loop tests the exit bit again with the newest value
  // before it retries, and bits added meanwhile are kept.
  uint32_t current = word.load();
  // Once an exit has been requested nothing more is added.
  while (!(current & ExitEvent::ExitRequest) && !word.compare_exchange_weak(current, current | flags)) {
  }
}

// Returns true to go on. With the default mask 0x03, a word of 0x04 gives no hit and is emptied;
// 0x06 gives hit 0x02, logs EscapeKey and returns false. ExitRequest counts whatever the mask is.
// On a hit the word is left as it was, so under the same mask later updates stop too.
bool CSystem::checkExit() {
  auto& word = EventWord();
  const uint32_t events = word.load();
  previousEvents_ = events;
  const uint32_t hit = events & (exitMask_ | ExitEvent::ExitRequest);
  if (!hit) {
    word.exchange(0);
    return true;
  }
  static constexpr std::pair<uint32_t, const char*> kReasons[] = {
      {ExitEvent::CloseButton, "System::Update() : ExitEvent CloseButton"},
      {ExitEvent::EscapeKey, "System::Update() : ExitEvent EscapeKey"},
      {ExitEvent::LeftClick, "System::Update() : ExitEvent LeftClick"},
      {ExitEvent::RightClick, "System::Update() : ExitEvent RightClick"},
      {ExitEvent::Unfocus, "System::Update() : ExitEvent Unfocus"},
      {ExitEvent::AnyKey, "System::Update() : ExitEvent AnyKey"},
      {ExitEvent::ExitRequest, "System::Update() : ExitEvent System::Exit() called"},
  };
  // One reason is logged even if several bits hit; the first in the table wins.
  for (const auto& [bit, text] : kReasons) {
    if (hit & bit) {
      Log::Write(LogLevel::Info, std::string_view(text));
      break;
    }
  }
  return false;
}

bool CSystem::update(bool hold) {
  auto* graphics = VarnelEngine::GetGraphics();
  auto* profiler = VarnelEngine::GetProfiler();
  if (state_ == 1) {
    if (auto* window = VarnelEngine::GetWindow()) window->show();
    if (auto* splash = VarnelEngine::GetSplash()) splash->stop();
    state_ = 2;
    // The first update opens the first frame whichever way it is called: here for a hold,
    // otherwise at the end of this function.
    if (hold && graphics) graphics->beginFrame();
  } else {
    if (graphics) graphics->beginEngineOverlay();
    // No GUI widgets, cursor picture or print overlay are drawn by this program; the game's own
    // marks over every scene are.
    if (g_gameHooks.overlay) g_gameHooks.overlay();
    if (!hold || state_ != 3) state_ = 3;
    if (graphics) graphics->endEngineOverlay();
    if (graphics && !graphics->renderFrame()) return false;
    if (profiler) profiler->resetDrawStats();
    if (graphics && !graphics->present()) {
      Log::Write(LogLevel::Error, std::string_view("D3D11SwapChain::present() : m_swapChain->Present() Failed"));
      return false;
    }
    // updates_ is raised only further down, hence the + 1. In the second update it is still 1, so
    // afterPresent gets 2, and beforeInput, called after the increment, gets 2 as well.
    if (g_hooks.afterPresent) g_hooks.afterPresent(updates_ + 1);
    if (!hold) state_ = 2;
  }

  if (profiler) profiler->countFrame();
  // Holds are left out of the frame count, so anything timed by it, such as effects in fast mode,
  // stands still during them.
  if (!hold) ++frameCount_;
  ++updates_;

  if (!checkExit()) return false;

  if (auto* asset = VarnelEngine::GetAsset()) asset->update();

  if (auto* window = VarnelEngine::GetWindow(); window && !window->update()) return false;

  if (profiler && profiler->checkAssetChurn()) return false;

  if (g_hooks.beforeInput) g_hooks.beforeInput(updates_);
  if (auto* input = VarnelEngine::GetInput()) input->update();
  // F11 and Alt+Enter switch fullscreen in every scene; the game's frame and state are untouched,
  // only the window around it changes.
  if (Keys::F11.clicked() || (Keys::Enter.clicked() && Keys::Alt.pressed())) {
    if (auto* window = VarnelEngine::GetWindow()) window->setBorderlessFullScreen(!window->getSizes().fullScreen);
  }
  // The hook may call System::Update itself, which comes back through here; the flag keeps those
  // inner updates from calling it again and recursing.
  if (!hold && g_gameHooks.afterInput && !inGameHook_) {
    inGameHook_ = true;
    const bool goOn = g_gameHooks.afterInput();
    inGameHook_ = false;
    if (!goOn) return false;
  }
  // Cleared only now: until here the scene target holds the picture just presented.
  if (!hold && graphics) graphics->beginFrame();
  return true;
}

void CSystem::destroyWindow() {
  // Joins the splash thread before the window goes; stopping a splash that has already ended does
  // nothing more.
  if (auto* splash = VarnelEngine::GetSplash()) splash->stop();
  if (auto* window = VarnelEngine::GetWindow()) window->destroy();
}

namespace System {
bool Update() {
  auto* s = VarnelEngine::GetSystem();
  return s && s->update(false);
}
bool HoldUpdate() {
  auto* s = VarnelEngine::GetSystem();
  return s && s->update(true);
}
void Exit() {
  if (auto* s = VarnelEngine::GetSystem()) s->exit();
}
void Sleep(int milliseconds) {
  // Zero and negative times return before the fast-mode line, which would otherwise turn them into
  // 1 ms.
  if (milliseconds <= 0) return;
  if (FastMode()) milliseconds = 1;
  GameLoop::Sleep(milliseconds);
}
uint32_t FrameCount() {
  auto* s = VarnelEngine::GetSystem();
  return s ? s->getFrameCount() : 0;
}
}  // namespace System

}  // namespace varnel
