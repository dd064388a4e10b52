// The week: seven days in the room, then the ending the choices of days 4 and 5 lead to, the
// tip unlock and the save. Returning to the title from the room skips all three.
#include "engine/core/System.hpp"
#include "game/scenes/Endings.hpp"
#include "game/scenes/Game.hpp"
#include "game/scenes/Room.hpp"
#include "game/scenes/Tips.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// The ending the day just finished leads to, if any.
std::optional<DayCycleResult> endingAfter(int d, const SlotList& choices) {
  if (d == 4 && choices[4] != Item::Shelf) return DayCycleResult::NoWakeEnding;
  if (d == 5 && choices[5] != Item::Radio) return DayCycleResult::AnimatedBadEnding;
  if (d == 6) return DayCycleResult::TrueEnding;
  return std::nullopt;
}

}  // namespace

DayCycleResult RunDayCycle() {
  Room room;
  for (int d = -1;;) {
    if (const auto ending = endingAfter(d, room.dayChoices())) {
      RunEnding(*ending, room);
      UnlockTipsAndSave(room.dayChoices());
      room.tearDown();
      return *ending;
    }
    ++d;
    switch (room.startDay(d)) {
      case Room::DayStart::DiaryMissing:
        room.tearDown();
        return DayCycleResult::Failed;
      case Room::DayStart::Closed:
        room.tearDown();
        return DayCycleResult::Closed;
      case Room::DayStart::Ready:
        break;
    }
    for (bool dayRunning = true; dayRunning;) {
      switch (room.frame()) {
        case FrameOutcome::Continue:
          break;
        case FrameOutcome::DayOver:
          dayRunning = false;
          break;
        case FrameOutcome::ReturnToTitle:
          room.tearDown();
          return DayCycleResult::ReturnedToTitle;
        case FrameOutcome::Closed:
          room.tearDown();
          return DayCycleResult::Closed;
      }
    }
  }
}

}  // namespace lanternfall
