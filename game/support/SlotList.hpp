// A fixed list of 40 integer slots, 0 meaning "empty". It carries the tips flags (indexed
// directly, one slot per tip) and the room's lists of item choices (filled with `add`).
#pragma once

#include <array>
#include <cstdint>

namespace lanternfall {

struct SlotList {
  static constexpr int32_t Capacity = 40;

  std::array<int32_t, Capacity> slots{};
  // How many values went in through `add`; direct writes to `slots` leave it alone.
  int32_t used = 0;
  int32_t capacity = Capacity;

  // Stores a non-zero value in the next free slot; false when the value is 0 or the list is full.
  bool add(int32_t value);
  void clear();
  // Gathers the values 1 to 999 in ascending order at the front (duplicates kept) and drops
  // every other value. Relies on `used`, so it is meant for lists filled with `add`.
  void compact();
  // Slots among all 40 holding the value.
  int32_t countOf(int32_t value) const;

  int32_t& operator[](int index) { return slots[index]; }
  int32_t operator[](int index) const { return slots[index]; }
};

}  // namespace lanternfall
