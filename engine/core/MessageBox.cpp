/*
 * Builds a message box from a style word, shows it and returns which button was chosen.
 * MessageBox::Show packs its arguments into the style word and calls request, which stores the box
 * under mutex_. On the main thread the box is shown directly; on another thread the request is
 * posted to the notifier and the caller sleeps until it is no longer pending. ShowNow opens the
 * box or, when none can be shown, picks the default button, and MessageBox::Show maps the numeric
 * answer to a MessageBoxResult.
 */
#include "engine/core/MessageBox.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Notifier.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/MainThread.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Window.hpp"

namespace varnel {
namespace {

std::atomic<bool> g_headless{false};

// Win32 answer codes.
constexpr int32_t IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7, IDTRYAGAIN = 10, IDCONTINUE = 11;

struct ButtonSet {
  std::vector<std::pair<int32_t, const char*>> buttons;
};

// The low four bits pick the set; unknown values get a lone OK. The order matters, since the
// default button is given as a position in this list.
ButtonSet buttonsFor(uint32_t style) {
  switch (style & 0xF) {
    case MessageBoxStyle::OKCancel:
      return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}};
    case MessageBoxStyle::YesNoCancel:
      return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}};
    case MessageBoxStyle::YesNo:
      return {{{IDYES, "Yes"}, {IDNO, "No"}}};
    case MessageBoxStyle::RetryCancel:
      return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}};
    case MessageBoxStyle::CancelTryContinue:
      return {{{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"}}};
    default:
      return {{{IDOK, "OK"}}};
  }
}

bool displayAvailable() { return !g_headless.load() && PlatformMessageBox::Available(); }

}  // namespace

void CMessageBox::SetHeadless(bool headless) { g_headless = headless; }
bool CMessageBox::Headless() { return g_headless.load(); }

int32_t CMessageBox::ShowNow(const String& caption, const String& text, uint32_t style) {
  const ButtonSet set = buttonsFor(style);
  // Bits 8 and 9 hold the default's position, cut to the last button. Style 0x304 asks for
  // position 3 of Yes and No, so min(3, 1) picks No.
  const std::size_t def = std::min<std::size_t>((style >> 8) & 0x3, set.buttons.size() - 1);
  if (!displayAvailable()) {
    // No one to ask: report the text and take the default button.
    std::fprintf(stderr, "[%s] %s\n", caption.toUtf8().c_str(), text.toUtf8().c_str());
    Log::Write(LogLevel::Warning, caption + u": " + text);
    return set.buttons[def].first;
  }
  std::vector<MessageBoxButton> buttons;
  for (std::size_t i = 0; i < set.buttons.size(); ++i)
    buttons.push_back({set.buttons[i].first, set.buttons[i].second, i == def,
                       set.buttons[i].first == IDCANCEL || set.buttons.size() == 1});
  const std::string title = caption.toUtf8();
  const std::string message = text.toUtf8();
  int32_t answer = IDCANCEL;
  if (!PlatformMessageBox::Show(title, message, buttons, answer)) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), message.c_str());
    return set.buttons[def].first;
  }
  return answer < 0 ? IDCANCEL : answer;
}

int32_t CMessageBox::show() {
  String caption, text;
  uint32_t style;
  {
    // Copying lets the lock go before the box opens, so it is not held while the user decides.
    std::lock_guard lock(mutex_);
    caption = caption_;
    text = text_;
    style = style_;
  }
  return ShowNow(caption, text, style);
}

int32_t CMessageBox::request(const String& caption, const String& text, uint32_t style) {
  {
    std::lock_guard lock(mutex_);
    caption_ = caption;
    text_ = text;
    style_ = style;
  }
  // The main thread must not wait on the notifier, as it is the one that serves it.
  if (IsMainThread()) return show();
  auto* notifier = VarnelEngine::GetNotifier();
  if (!notifier) return show();
  // Posting comes after the fields are stored, since the main thread may read them at once. One
  // slot holds one box, so requests must not overlap.
  notifier->post(CNotifier::kMessageBox);
  while (notifier->pending()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return notifier->take();
}

namespace MessageBox {
MessageBoxResult Show(const String& text, const String& caption, int buttons, int defaultButton) {
  static constexpr uint32_t kStyles[] = {MessageBoxStyle::OK,          MessageBoxStyle::OKCancel,
                                         MessageBoxStyle::YesNo,       MessageBoxStyle::YesNoCancel,
                                         MessageBoxStyle::RetryCancel, MessageBoxStyle::CancelTryContinue};
  // Here 2 is Yes/No and 3 is Yes/No/Cancel, the reverse of the style values. Buttons 3 with
  // default 1 give 0x3 | 0x100 | 0x1000 = 0x1103; a number outside 0 to 5 becomes OK.
  const uint32_t kind = kStyles[(buttons >= 0 && buttons <= 5) ? buttons : 0];
  const uint32_t def = static_cast<uint32_t>(std::clamp(defaultButton, 0, 3)) << 8;
  auto* box = VarnelEngine::GetMessageBox();
  const int32_t answer = box ? box->request(caption, text, kind | def | MessageBoxStyle::SystemModal)
                             : CMessageBox::ShowNow(caption, text, kind | def | MessageBoxStyle::SystemModal);
  switch (answer) {
    case IDOK:
      return MessageBoxResult::OK;
    case IDYES:
      return MessageBoxResult::Yes;
    case IDNO:
      return MessageBoxResult::No;
    case IDCONTINUE:
      return MessageBoxResult::Continue;
    case IDRETRY:
    case IDTRYAGAIN:
      return MessageBoxResult::Retry;
    default:
      return MessageBoxResult::Cancel;
  }
}

MessageBoxResult Show(const String& text) { return Show(text, Window::GetTitle(), 0, 0); }
}  // namespace MessageBox

}  // namespace varnel
