#include "game/support/SaveData.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/io/BinaryReader.hpp"
#include "engine/io/BinaryWriter.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/platform/Os.hpp"

namespace lanternfall {

namespace {
constexpr int SlotBytes = 4;
constexpr int FileBytes = TipCount * SlotBytes;
}  // namespace

SlotList loadTipsFlags(const varnel::String& path) {
  SlotList flags;
  // A missing file is logged by the reader and reads as no bytes.
  varnel::BinaryReader reader(path);
  std::array<uint8_t, FileBytes> bytes{};
  reader.read(bytes.data(), FileBytes);
  reader.close();
  // Unread bytes stay 0, so a short file fills the low bytes of the slots it reaches.
  for (int i = 0; i < TipCount; ++i) {
    uint32_t value = 0;
    for (int b = 0; b < SlotBytes; ++b) value |= uint32_t(bytes[i * SlotBytes + b]) << (8 * b);
    flags.slots[i] = static_cast<int32_t>(value);
  }
  return flags;
}

bool storeTipsFlags(const SlotList& flags, const varnel::String& path) {
  std::array<uint8_t, FileBytes> bytes{};
  for (int i = 0; i < TipCount; ++i) {
    const auto value = static_cast<uint32_t>(flags.slots[i]);
    for (int b = 0; b < SlotBytes; ++b) bytes[i * SlotBytes + b] = static_cast<uint8_t>(value >> (8 * b));
  }

  // Rewriting the save file in place would leave it torn or empty if the game died meanwhile;
  // the old file stays until the new one is complete beside it.
  const varnel::String temporary = path + u".tmp";
  std::error_code error;
  {
    varnel::BinaryWriter writer(temporary);  // creates the "Save" folder when missing
    const bool written = writer.isOpen() && writer.write(bytes.data(), FileBytes) == FileBytes &&
                         writer.size() == FileBytes;  // size() puts the bytes on the disk first
    writer.close();
    if (!written) {
      std::filesystem::remove(varnel::NativePath(temporary), error);
      return false;
    }
  }
  std::filesystem::rename(varnel::NativePath(temporary), varnel::NativePath(path), error);
  if (error) {
    std::filesystem::remove(varnel::NativePath(temporary), error);
    return false;
  }
  varnel::os::Persist();
  return true;
}

}  // namespace lanternfall
