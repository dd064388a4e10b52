// The slot list and the save file of the tips flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/support/SaveData.hpp"
#include "game/support/SlotList.hpp"

using namespace lanternfall;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so the tests of this fixture do not share files.
    // It is emptied first because an aborted run never reaches TearDown().
    root_ = fs::temp_directory_path() /
            ("lanternfall_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  varnel::String pathOf(const std::string& relative) const {
    return varnel::String::FromUtf8((root_ / relative).string());
  }
  void writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream out(root_ / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<unsigned char> readBytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
};

// Lays out each value as four bytes, lowest first, whatever the byte order of the machine:
// 0x01020304 becomes 04 03 02 01. The cast to unsigned before the shift makes -1 come out as four
// FF bytes.
std::vector<unsigned char> slotBytes(std::initializer_list<int> values) {
  std::vector<unsigned char> bytes;
  for (int v : values)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * b)));
  return bytes;
}

}  // namespace

TEST(SlotList, AddRefusesZeroAndTheFortyFirstValue) {
  SlotList list;
  // 0 marks a free slot, as countOf(0) shows after clear(), so it cannot be stored as a value. A
  // refused add() leaves `used` alone.
  EXPECT_FALSE(list.add(0));
  EXPECT_EQ(list.used, 0);
  for (int i = 1; i <= 40; ++i) ASSERT_TRUE(list.add(i));
  EXPECT_FALSE(list.add(41));
  EXPECT_EQ(list.used, 40);
  EXPECT_EQ(list[39], 40);
  list.clear();
  EXPECT_EQ(list.used, 0);
  EXPECT_EQ(list.countOf(0), 40);
}

TEST(SlotList, CompactSortsKeepsDuplicatesAndDropsOutOfRangeValues) {
  const struct {
    std::vector<int> added;
    std::vector<int> expected;
  } cases[] = {
      {{7, 3, 3}, {3, 3, 7}},
      {{9, 1, 5, 1}, {1, 1, 5, 9}},
      {{1000, -4, 999, 2}, {2, 999}},  // values outside 1..999 are not kept
      {{}, {}},
  };
  for (const auto& c : cases) {
    SlotList list;
    for (int v : c.added) list.add(v);
    list.compact();
    EXPECT_EQ(list.used, static_cast<int>(c.expected.size()));
    // Every slot is checked, not just the first `used`, because compact() must also zero the slots
    // it no longer needs: {1000, -4, 999, 2} ends as 2, 999 and 38 zeros.
    for (int i = 0; i < SlotList::Capacity; ++i) {
      const int want = i < static_cast<int>(c.expected.size()) ? c.expected[i] : 0;
      EXPECT_EQ(list[i], want) << "slot " << i;
    }
    if (!list.add(4)) ADD_FAILURE() << "a compacted list takes new values";
    // The new value goes in at index `used`, so a wrong count after compact() would show here as a
    // gap or an overwritten value. {7, 3, 3} fills slots 0 to 2, and the 4 lands in slot 3,
    // unsorted.
    EXPECT_EQ(list[static_cast<int>(c.expected.size())], 4);
  }
}

TEST(SlotList, CountOfLooksAtEverySlotWhateverUsedSays) {
  SlotList flags;
  flags[3] = 1;
  flags[39] = 1;
  flags[5] = 2;
  // Writing through the index does not touch `used`. The tips flags are set this way, so they are
  // counted with countOf(): 40 - 3 = 37 slots are still 0.
  EXPECT_EQ(flags.used, 0);
  EXPECT_EQ(flags.countOf(1), 2);
  EXPECT_EQ(flags.countOf(2), 1);
  EXPECT_EQ(flags.countOf(0), 37);
}

TEST_F(SaveFolder, LoadFillsTheSlotsTheBytesReach) {
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    std::vector<int> slots;  // slots 0.., the rest 0
  } cases[] = {
      {"six_bytes", {0x01, 0, 0, 0, 0x05, 0}, {1, 5}},
      {"whole_file", slotBytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 2}), {0, 0, 0, 1, 0, 0, 0, 0, 0, 2}},
      {"negative_and_trailing_bytes", slotBytes({-1, 0x01020304, 0, 0, 0, 0, 0, 0, 0, 0, 77}), {-1, 0x01020304}},
      {"empty", {}, {}},
  };
  // In "six_bytes" the data covers only half of slot 1; the missing high bytes count as 0, which
  // gives 5. In the third case the eleventh value, 77, lies beyond the forty bytes that are used
  // and reaches no slot.
  for (const auto& c : cases) {
    const std::string file = std::string(c.name) + "/savedata.bin";
    writeBytes(file, c.bytes);
    const SlotList flags = loadTipsFlags(pathOf(file));
    for (int i = 0; i < SlotList::Capacity; ++i) {
      const int want = i < static_cast<int>(c.slots.size()) ? c.slots[i] : 0;
      EXPECT_EQ(flags[i], want) << c.name << " slot " << i;
    }
    EXPECT_EQ(flags.used, 0) << c.name;
  }
}

TEST_F(SaveFolder, MissingFileLeavesEveryTipLocked) {
  const SlotList flags = loadTipsFlags(pathOf("Save/savedata.bin"));
  EXPECT_EQ(flags.countOf(0), SlotList::Capacity);
}

TEST_F(SaveFolder, StoreWritesFortyLittleEndianBytesAndCreatesTheFolder) {
  SlotList flags;
  flags[0] = 1;
  flags[5] = 1;
  flags[12] = 9;  // beyond the ten tips: not stored
  ASSERT_TRUE(storeTipsFlags(flags, pathOf("Save/savedata.bin")));
  EXPECT_EQ(readBytes(root_ / "Save/savedata.bin"), slotBytes({1, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  // The data is written under the .tmp name and then takes the place of the real file, so nothing
  // of that name may remain after a success.
  EXPECT_FALSE(fs::exists(root_ / "Save/savedata.bin.tmp"));

  const SlotList back = loadTipsFlags(pathOf("Save/savedata.bin"));
  for (int i = 0; i < TipCount; ++i) EXPECT_EQ(back[i], flags[i]);
  EXPECT_EQ(back[12], 0);
}

TEST_F(SaveFolder, StoreReplacesTheFileInsteadOfRewritingItInPlace) {
  writeBytes("Save/savedata.bin", slotBytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // A second name for the old file: an in-place rewrite would show through it, a replacement not.
  fs::create_hard_link(root_ / "Save/savedata.bin", root_ / "old.bin");
  SlotList flags;
  flags[2] = 1;
  flags[7] = 1;
  ASSERT_TRUE(storeTipsFlags(flags, pathOf("Save/savedata.bin")));
  // The link still leads to the old content, with flag 7 at 0, so the store put a new file in its
  // place.
  EXPECT_EQ(readBytes(root_ / "old.bin"), slotBytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(readBytes(root_ / "Save/savedata.bin"), slotBytes({0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(SaveFolder, FailedStoreKeepsTheOldFile) {
  writeBytes("Save/savedata.bin", slotBytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The temporary file cannot be created where a folder of its name stands.
  fs::create_directories(root_ / "Save/savedata.bin.tmp/x");
  SlotList flags;
  flags[9] = 1;
  // The store fails at its temporary file, before the real one is touched, and reports that in its
  // result. The entry x keeps the blocking folder from being empty, so a plain remove cannot clear
  // the way.
  EXPECT_FALSE(storeTipsFlags(flags, pathOf("Save/savedata.bin")));
  EXPECT_EQ(readBytes(root_ / "Save/savedata.bin"), slotBytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}
