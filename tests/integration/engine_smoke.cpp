// The real engine with a tiny game: it draws nothing for a few frames, then presses Esc the way
// the window does (the exit event), and checks that the update says stop from then on.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/platform/Window.hpp"

namespace {
int g_failures = 0;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "engine_smoke: FAILED: %s\n", what);
    ++g_failures;
  }
}

void gameMain() {
  using namespace varnel;
  Window::SetTitle(u"Lanternfall");
  Graphics::SetBackground(Color(10, 25, 44));
  Window::Resize(720, 576, true);
  for (int i = 0; i < 30; ++i) expect(System::Update(), "update before Esc");
  expect(Window::Width() == 720 && Window::Height() == 576, "client size after resize");
  expect(System::FrameCount() == 30, "frame count after 30 updates");
  VarnelEngine::GetSystem()->onEvent(ExitEvent::EscapeKey | ExitEvent::AnyKey);
  expect(!System::Update(), "update after Esc");
  expect(!System::Update(), "every later update");
}
}  // namespace

int main(int argc, char** argv) {
  const int status = varnel::RunApplication(argc, argv, &gameMain);
  return g_failures ? 3 : status;
}
