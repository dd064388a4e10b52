#include "game/support/SlotList.hpp"

#include <algorithm>

namespace lanternfall {

bool SlotList::add(int32_t value) {
  if (used >= capacity || value == 0) return false;
  slots[used] = value;
  ++used;
  return true;
}

void SlotList::clear() {
  slots.fill(0);
  used = 0;
}

void SlotList::compact() {
  SlotList gathered;
  // The values are small item and tip numbers; anything outside 1..999 is not one and goes.
  for (int32_t value = 1; value <= 999; ++value) {
    if (gathered.used == capacity || used == 0) break;
    for (int32_t& slot : slots) {
      if (slot != value) continue;
      --used;
      gathered.add(value);
      slot = 0;
    }
  }
  slots = gathered.slots;
  used = gathered.used;
}

int32_t SlotList::countOf(int32_t value) const {
  return static_cast<int32_t>(std::count(slots.begin(), slots.end(), value));
}

}  // namespace lanternfall
