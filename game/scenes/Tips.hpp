// The unlock pass every ending runs: at most two tips, the lowest-numbered eligible ones, each
// announced on screen, then the save file is written whether or not anything was unlocked.
#pragma once

#include <vector>

#include "game/support/SlotList.hpp"

namespace lanternfall {

// Which tips the play-through earned is decided by the items chosen on each day.
bool TipIsEligible(int tip, const SlotList& dayChoices);
// The tips an ending unlocks: two scans, each taking the lowest-numbered eligible tip that is
// still locked.
std::vector<int> TipsToUnlock(const SlotList& tipFlags, const SlotList& dayChoices);
void UnlockTipsAndSave(const SlotList& dayChoices);

}  // namespace lanternfall
