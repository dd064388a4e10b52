// Message boxes. The box itself is always shown by the main thread; the game thread requests
// one through the notifier and waits for the answer. With no display the text goes to standard
// error and the log, and the default button is the answer.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/base/String.hpp"

namespace varnel {

// Win32 style bits, kept as the style word's vocabulary.
namespace MessageBoxStyle {
constexpr uint32_t OK = 0x0, OKCancel = 0x1, YesNoCancel = 0x3, YesNo = 0x4, RetryCancel = 0x5, CancelTryContinue = 0x6;
constexpr uint32_t DefButton2 = 0x100, DefButton3 = 0x200, DefButton4 = 0x300;
constexpr uint32_t SystemModal = 0x1000;
}  // namespace MessageBoxStyle

// Answers as the game sees them.
enum class MessageBoxResult : int { OK = 0, Cancel = 1, Yes = 2, No = 3, Continue = 4, Retry = 5 };

class IVarnelMessageBox {
 public:
  virtual ~IVarnelMessageBox() = default;
  virtual int32_t show() = 0;
  virtual int32_t request(const String& caption, const String& text, uint32_t style) = 0;
};

class CMessageBox final : public IVarnelMessageBox {
 public:
  // Main thread: shows the stored box and returns the Win32-style answer (IDOK 1, IDCANCEL 2,
  // IDRETRY 4, IDYES 6, IDNO 7, IDTRYAGAIN 10, IDCONTINUE 11).
  int32_t show() override;
  // Game thread: stores the box, posts the request and waits for the answer.
  int32_t request(const String& caption, const String& text, uint32_t style) override;

  // Shows a box right here (the calling thread must be the main thread), unowned.
  static int32_t ShowNow(const String& caption, const String& text, uint32_t style);
  // With headless set no box is ever shown: the text is written to standard error and the log.
  static void SetHeadless(bool headless);
  static bool Headless();

 private:
  std::mutex mutex_;
  String caption_;
  String text_;
  uint32_t style_ = 0;
};

namespace MessageBox {
// buttons: 0 OK, 1 OK/Cancel, 2 Yes/No, 3 Yes/No/Cancel, 4 Retry/Cancel, 5 Cancel/Try again/
// Continue; the caption defaults to the window title.
MessageBoxResult Show(const String& text, const String& caption, int buttons = 0, int defaultButton = 0);
MessageBoxResult Show(const String& text);
}  // namespace MessageBox

}  // namespace varnel
