// The three endings, each played with the room still standing: the no-wake ending (a line of
// text), the animated bad ending, and the true ending with the mother's monologue, the credits
// roll and the closing text.
#pragma once

#include "game/scenes/Game.hpp"

namespace lanternfall {

class Room;

// Plays the ending. A closed window skips the remaining frames but not the blocking pauses.
void RunEnding(DayCycleResult ending, Room& room);

}  // namespace lanternfall
