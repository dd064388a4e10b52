// Which tips an ending unlocks: the lowest two eligible ones that are still locked, decided by
// the items chosen on each day.
#include <gtest/gtest.h>

#include "game/scenes/Tips.hpp"

using namespace lanternfall;

namespace {

// The position in the list is the day, counted from 0: in {4, 5, 6, 7, 3, 1, 2} the shelf, item 3,
// falls on day 4 and the radio, item 1, on day 5.
SlotList week(std::initializer_list<int> items) {
  SlotList days;
  for (int item : items) days.add(item);
  return days;
}

// Here the numbers are positions, not values as in week(): flags({1, 2, 5}) sets slots 1, 2 and 5.
SlotList flags(std::initializer_list<int> unlocked) {
  SlotList f;
  for (int tip : unlocked) f[tip] = 1;
  return f;
}

}  // namespace

TEST(TipUnlock, LowestTwoEligibleLockedTips) {
  const struct {
    const char* what;
    SlotList days;
    SlotList unlocked;
    // In ascending order, two at most. With 0 and 1 known the true ending gives 3 and 4, because
    // its radio on day 5 rules out 2.
    std::vector<int> expected;
  } cases[] = {
      {"true ending from nothing", week({4, 5, 6, 7, 3, 1, 2}), flags({}), {0, 1}},
      {"true ending, 0 and 1 known", week({4, 5, 6, 7, 3, 1, 2}), flags({0, 1}), {3, 4}},
      {"no-wake ending: radio never chosen on day 5", week({1, 5, 6, 7, 4}), flags({}), {1, 2}},
      {"bad ending after day 5", week({4, 5, 6, 7, 3, 9}), flags({1, 2}), {3, 4}},
      {"shelf on day 4, mirror on day 5", week({1, 1, 1, 1, 3, 9}), flags({1, 2, 5}), {7, 9}},
      {"shelf on day 4, radio on day 5", week({1, 1, 1, 1, 3, 1}), flags({0, 1, 5}), {7}},
      {"everything known", week({4, 5, 6, 7, 3, 1, 2}), flags({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), {}},
      {"a third eligible tip waits", week({8, 5, 9, 1, 4}), flags({}), {1, 2}},
  };
  // Whole vectors are compared, so a lone eligible tip must come back as a list of one.
  for (const auto& c : cases) EXPECT_EQ(TipsToUnlock(c.unlocked, c.days), c.expected) << c.what;
}

// Asks about single tips, with no unlocked flags and no limit of two in the way.
TEST(TipUnlock, EligibilityTable) {
  const SlotList trueWeek = week({4, 5, 6, 7, 3, 1, 2});
  EXPECT_TRUE(TipIsEligible(0, trueWeek));
  EXPECT_FALSE(TipIsEligible(2, trueWeek));  // the radio was chosen on day 5
  EXPECT_TRUE(TipIsEligible(7, trueWeek));
  EXPECT_FALSE(TipIsEligible(6, trueWeek));  // no CD case
  EXPECT_FALSE(TipIsEligible(9, trueWeek));  // no mirror
  const SlotList other = week({8, 9, 5, 6, 4, 1});
  EXPECT_FALSE(TipIsEligible(0, other));
  for (int tip : {3, 4, 6, 8, 9}) EXPECT_TRUE(TipIsEligible(tip, other)) << tip;
  // Day 4 holds item 4 here, not the shelf.
  EXPECT_FALSE(TipIsEligible(7, other));
  // Tips are numbered 0 to 9; the first number past them must answer false.
  EXPECT_FALSE(TipIsEligible(10, other));
}
