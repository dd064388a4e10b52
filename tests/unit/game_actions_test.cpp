// The game's actions from the keyboard, the mouse and a controller, and the choice cursor that
// lets keys select what the pointer otherwise hovers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Input.hpp"
#include "engine/platform/SharedInput.hpp"
#include "game/support/Actions.hpp"
#include "tests/unit/game_engine.hpp"

using namespace varnel;
using lanternfall::ChoiceCursor;
namespace Actions = lanternfall::Actions;

namespace {

// Every action, in a fixed order, as a string of 0/1 and signs: what one frame answers.
std::string actions() {
  std::string s;
  for (bool b : {Actions::Next(), Actions::Choose(), Actions::Back(), Actions::Log(), Actions::QuitToTitle(),
                 Actions::Yes(), Actions::No()})
    s += b ? '1' : '0';
  for (int v : {Actions::Move(), Actions::ScrollHeld(), Actions::ScrollPage()}) s += v < 0 ? '-' : v > 0 ? '+' : '.';
  return s;
}

constexpr Point kAway{-1, -1};

}  // namespace

TEST(Actions, EachDeviceGivesTheSameActions) {
  // keys held, buttons held | actions in the frame they go down | actions while they stay held
  // (order: next choose back log quit yes no | move scroll-held scroll-page)
  const struct {
    std::vector<uint8_t> keys, pad;
    std::vector<std::pair<int, int16_t>> axes;
    const char* down;
    const char* held;
  } cases[] = {
      {{VK::Return}, {}, {}, "1100000...", "0000000..."},
      {{VK::Space}, {}, {}, "1100000...", "0000000..."},
      {{VK::Return, VK::Menu}, {}, {}, "0000000...", "0000000..."},  // Alt+Enter belongs to the window
      {{VK::LButton}, {}, {}, "1000000...", "0000000..."},           // a click picks by where it is
      {{}, {Pad::A}, {}, "1100010...", "0000000..."},
      {{VK::Back}, {}, {}, "0010001...", "0000000..."},
      {{}, {Pad::B}, {}, "0010001...", "0000000..."},
      {{0x4C}, {}, {}, "0001000...", "0000000..."},
      {{}, {Pad::Y}, {}, "0001000...", "0000000..."},
      {{0x51}, {}, {}, "0000100...", "0000000..."},
      {{}, {Pad::Start}, {}, "0000100...", "0000000..."},
      {{0x5A}, {}, {}, "0000010...", "0000000..."},
      {{0x58}, {}, {}, "0000001...", "0000000..."},
      {{VK::Right}, {}, {}, "0000000+..", "0000000..."},
      {{VK::Left}, {}, {}, "0000000-..", "0000000..."},
      {{VK::Down}, {}, {}, "0000000++.", "0000000.+."},
      {{VK::Up}, {}, {}, "0000000--.", "0000000.-."},
      {{VK::Left, VK::Right}, {}, {}, "0000000...", "0000000..."},
      {{}, {Pad::DPadRight}, {}, "0000000+..", "0000000..."},
      {{}, {Pad::DPadUp}, {}, "0000000--.", "0000000.-."},
      {{}, {}, {{Pad::LeftY, 32767}}, "0000000++.", "0000000.+."},
      {{}, {}, {{Pad::LeftX, -20000}}, "0000000-..", "0000000..."},
      {{}, {}, {{Pad::RightY, -32768}}, "0000000.-.", "0000000.-."},
      {{}, {}, {{Pad::RightX, 32767}}, "0000000...", "0000000..."},
      {{}, {Pad::RightShoulder}, {}, "0000000.+.", "0000000.+."},
      {{VK::Next}, {}, {}, "0000000..+", "0000000..."},
      {{VK::Prior}, {}, {}, "0000000..-", "0000000..."},
  };
  gametest::HeadlessEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    auto press = [&] {
      SharedInput& shared = GetSharedInput();
      for (auto& k : shared.keys) k = 0;
      for (auto& b : shared.padButtons) b = 0;
      for (uint8_t k : c.keys) shared.keys[k] = 1;
      for (uint8_t b : c.pad) shared.padButtons[b] = 1;
      for (auto& a : shared.padAxes) a = 0;
      for (const auto& [axis, value] : c.axes) shared.padAxes[axis] = value;
      shared.cursorX = 100;
      shared.cursorY = 100;
      VarnelEngine::GetInput()->update();
    };
    for (auto& a : GetSharedInput().padAxes) a = 0;
    engine.frame({100, 100});
    EXPECT_EQ(actions(), "0000000...");
    press();
    EXPECT_EQ(actions(), c.down);
    press();
    EXPECT_EQ(actions(), c.held);
  }
}

TEST(Actions, ControllerIgnoredWhileTheWindowIsNotFocused) {
  gametest::HeadlessEngine engine;
  engine.frame(kAway);
  GetSharedInput().focused = false;
  engine.frame(kAway, {}, {Pad::A});
  EXPECT_FALSE(Actions::Next());
  GetSharedInput().focused = true;
  engine.frame(kAway, {}, {Pad::A});
  EXPECT_TRUE(Actions::Next());
}

TEST(ChoiceCursor, MovesSkipWhatIsNotOfferedAndGoRound) {
  gametest::HeadlessEngine engine;
  const bool offered[] = {true, false, true, true, false};
  ChoiceCursor cursor;
  // step key | shown after it
  const struct {
    uint8_t key;
    int shown;
  } steps[] = {
      {0, -1}, {VK::Right, 0}, {0, 0}, {VK::Down, 2}, {VK::Right, 3}, {VK::Right, 0}, {VK::Left, 3}, {VK::Up, 2},
  };
  for (const auto& s : steps) {
    engine.frame(kAway, s.key ? std::initializer_list<uint8_t>{s.key} : std::initializer_list<uint8_t>{});
    EXPECT_EQ(cursor.update(offered, 5, -1), s.shown) << "after key " << int(s.key);
    EXPECT_FALSE(cursor.chosen());
    // Let go: the selection stays.
    engine.frame(kAway);
    EXPECT_EQ(cursor.update(offered, 5, -1), s.shown);
  }
  ChoiceCursor fromTheEnd;
  engine.frame(kAway);
  fromTheEnd.update(offered, 5, -1);
  engine.frame(kAway, {VK::Left});
  EXPECT_EQ(fromTheEnd.update(offered, 5, -1), 3) << "previous from nothing is the last offered";

  const bool none[] = {false, false};
  ChoiceCursor empty;
  engine.frame(kAway, {VK::Right});
  EXPECT_EQ(empty.update(none, 2, -1), -1);
}

TEST(ChoiceCursor, APointerThatDoesNotMoveNeverChangesTheKeysSelection) {
  gametest::HeadlessEngine engine;
  const bool offered[] = {true, true, true};
  ChoiceCursor cursor;
  // The pointer rests on choice 1: it is shown, as hovering shows it.
  engine.frame({50, 50});
  engine.frame({60, 60});
  EXPECT_EQ(cursor.update(offered, 3, 1), 1);
  EXPECT_FALSE(Actions::KeysSelect());
  // A move starts from what was shown and the keys take the selection.
  engine.frame({60, 60}, {VK::Right});
  EXPECT_EQ(cursor.update(offered, 3, 1), 2);
  EXPECT_TRUE(Actions::KeysSelect());
  EXPECT_FALSE(Actions::PointerOver(Rect(0, 0, 100, 100)));
  for (int i = 0; i < 5; ++i) {
    engine.frame({60, 60});
    EXPECT_EQ(cursor.update(offered, 3, 1), 2) << "frame " << i << " with the pointer at rest";
  }
  // The pointer moves: it owns the selection again.
  engine.frame({61, 60});
  EXPECT_EQ(cursor.update(offered, 3, 0), 0);
  EXPECT_FALSE(Actions::KeysSelect());
  EXPECT_TRUE(Actions::PointerOver(Rect(0, 0, 100, 100)));
  // A click where the pointer rests also gives it the selection, and picks what it is over.
  engine.frame({61, 60}, {VK::Down});
  EXPECT_EQ(cursor.update(offered, 3, 0), 1);
  engine.frame({61, 60}, {VK::LButton});
  EXPECT_EQ(cursor.update(offered, 3, 0), 0);
  EXPECT_TRUE(Keys::MouseL.clicked());
}

TEST(ChoiceCursor, ChooseWithNothingSelectedSelectsTheFirstThenPicks) {
  gametest::HeadlessEngine engine;
  const bool offered[] = {false, true, true};
  ChoiceCursor cursor;
  engine.frame(kAway);
  cursor.update(offered, 3, -1);
  engine.frame(kAway, {VK::Return});
  EXPECT_EQ(cursor.update(offered, 3, -1), 1);
  EXPECT_FALSE(cursor.chosen());
  engine.frame(kAway);
  EXPECT_EQ(cursor.update(offered, 3, -1), 1);
  EXPECT_FALSE(cursor.chosen());
  engine.frame(kAway, {}, {Pad::A});
  EXPECT_EQ(cursor.update(offered, 3, -1), 1);
  EXPECT_TRUE(cursor.chosen());

  // With the pointer over a choice, choose picks that one.
  ChoiceCursor pointed;
  engine.frame({5, 5});
  pointed.update(offered, 3, 2);
  engine.frame({5, 5}, {VK::Space});
  EXPECT_EQ(pointed.update(offered, 3, 2), 2);
  EXPECT_TRUE(pointed.chosen());
}

TEST(ChoiceCursor, ASelectionThatIsNoLongerOfferedIsDropped) {
  gametest::HeadlessEngine engine;
  bool offered[] = {true, true};
  ChoiceCursor cursor;
  engine.frame(kAway);
  engine.frame(kAway, {VK::Down});
  EXPECT_EQ(cursor.update(offered, 2, -1), 0);
  offered[0] = false;
  engine.frame(kAway);
  EXPECT_EQ(cursor.update(offered, 2, -1), -1);
  engine.frame(kAway, {VK::Down});
  EXPECT_EQ(cursor.update(offered, 2, -1), 1);
}

TEST(ChoiceCursor, APreselectedChoiceIsShownChosenAndMovedFromUntilThePointerMoves) {
  gametest::HeadlessEngine engine;
  const bool offered[] = {true, false, true};
  ChoiceCursor cursor;
  engine.frame({60, 60});
  engine.frame({60, 60});
  cursor.preselect(0);
  EXPECT_EQ(cursor.update(offered, 3, -1), 0) << "shown before any key";
  EXPECT_FALSE(cursor.chosen());
  engine.frame({60, 60}, {VK::Down});
  EXPECT_EQ(cursor.update(offered, 3, -1), 2) << "a move starts from the preselected choice";
  engine.frame({60, 60});
  engine.frame({60, 60}, {VK::Return});
  EXPECT_EQ(cursor.update(offered, 3, -1), 2);
  EXPECT_TRUE(cursor.chosen()) << "choose picks at once, no waking press";
  // The pointer moves onto choice 0: it owns the selection, and a later preselect leaves it.
  engine.frame({61, 60});
  EXPECT_EQ(cursor.update(offered, 3, 0), 0);
  cursor.preselect(2);
  engine.frame({61, 60});
  EXPECT_EQ(cursor.update(offered, 3, 0), 0);
  // A pointer over nothing at all: the preselected choice shows.
  ChoiceCursor fresh;
  engine.frame({62, 60});
  engine.frame({62, 60});
  fresh.preselect(2);
  EXPECT_EQ(fresh.update(offered, 3, -1), 2);
}
