// A game main function for the replay tests: it draws nothing and writes, after every update,
// what the input queries answer in that frame to "probe.txt". With REPLAY_PROBE_WAIT=N it also
// calls the wait-for-a-key operation once frame N has begun.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "tools/replay/ReplayDriver.hpp"

namespace {

using namespace varnel;

// The rectangle the tests click on.
constexpr Rect kButton{100, 100, 50, 40};

// The cast is unchecked, so the engine's system object must really be a CSystem.
uint32_t completedUpdates() { return static_cast<CSystem*>(VarnelEngine::GetSystem())->completedUpdates(); }

// Writes one line per call from the input state as it stands, so it has to run after an update and
// before the next one.
void record(std::FILE* out) {
  std::string clicked, held;
  // Table order, not the order of pressing, sets the order of names in the output: with Z and LEFT
  // both down, held is "Z,LEFT".
  const std::pair<const char*, Key> keys[] = {
      {"F4", Keys::F4},
      {"Q", Keys::Q},
      {"Z", Keys::Z},
      {"X", Keys::X},
      {"L", Keys::L},
      {"ENTER", Keys::Enter},
      {"SPACE", Keys::Space},
      {"BACKSPACE", Keys::Backspace},
      {"LEFT", Keys::Left},
      {"UP", Keys::Up},
      {"RIGHT", Keys::Right},
      {"DOWN", Keys::Down},
      {"PAGEUP", Keys::PageUp},
      {"PAGEDOWN", Keys::PageDown},
      {"padA", PadKey(Pad::A)},
      {"padB", PadKey(Pad::B)},
      {"padY", PadKey(Pad::Y)},
      {"padSTART", PadKey(Pad::Start)},
      {"padDPAD_RIGHT", PadKey(Pad::DPadRight)},
      {"padRIGHTSHOULDER", PadKey(Pad::RightShoulder)},
      {"padLeftStickRight", PadKey(Pad::LeftStickRight)},
      {"padLeftStickLeft", PadKey(Pad::LeftStickLeft)},
      {"padRightStickDown", PadKey(Pad::RightStickDown)},
  };
  for (const auto& [name, key] : keys) {
    if (key.clicked()) clicked += std::string(clicked.empty() ? "" : ",") + name;
    if (key.pressed()) held += std::string(held.empty() ? "" : ",") + name;
  }
  const Point pos = Mouse::Pos();
  const GamepadState& pad = VarnelEngine::GetInput()->getGamepads();
  // An empty list is written as "-", so every field keeps a value.
  std::fprintf(out,
               "frame=%u update=%u lpressed=%d lclicked=%d button=%d wheel=%d clicked=%s held=%s mouse=%d,%d "
               "leftx=%d righty=%d\n",
               System::FrameCount(), completedUpdates(), Keys::MouseL.pressed(), Keys::MouseL.clicked(),
               kButton.leftClicked(), Mouse::Wheel(), clicked.empty() ? "-" : clicked.c_str(),
               held.empty() ? "-" : held.c_str(), pos.x, pos.y, pad.axes[Pad::LeftX], pad.axes[Pad::RightY]);
}

void probeMain() {
  std::FILE* out = std::fopen("probe.txt", "w");
  if (!out) return;
  const char* wait = std::getenv("REPLAY_PROBE_WAIT");
  // Unset, zero or non-numeric text gives 0, which turns the wait off.
  const uint32_t waitFrame = wait ? static_cast<uint32_t>(std::atoi(wait)) : 0;
  // The update that returns false gets no record line, only the closing "end" line.
  while (System::Update()) {
    record(out);
    // Tested after record, so frame N's own line comes before the wait begins.
    if (waitFrame && System::FrameCount() == waitFrame) {
      // record does not run during this call, so frames passing inside it leave no lines; the
      // counters printed next are those after it returns.
      const bool result = Input::WaitForKey();
      std::fprintf(out, "wait=%d frame=%u update=%u\n", result, System::FrameCount(), completedUpdates());
      // Leaves without another update, yet still reaches the "end" line and the fclose.
      if (!result) break;
    }
  }
  std::fprintf(out, "end frame=%u update=%u\n", System::FrameCount(), completedUpdates());
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) { return lanternfall::replay::RunReplay(argc, argv, &probeMain); }
