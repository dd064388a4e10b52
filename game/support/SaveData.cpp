#include "game/support/SaveData.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/FileSystem.hpp"

namespace lanternfall {

namespace {
constexpr int SlotBytes = 4;
constexpr int FileBytes = TipCount * SlotBytes;
}  // namespace

SlotList loadTipsFlags(const varnel::String& path) {
  SlotList flags;
  std::ifstream file(varnel::NativePath(path), std::ios::binary);
  std::array<unsigned char, FileBytes> bytes{};
  if (file) file.read(reinterpret_cast<char*>(bytes.data()), FileBytes);
  // Unread bytes stay 0, so a short file fills the low bytes of the slots it reaches.
  for (int i = 0; i < TipCount; ++i) {
    uint32_t value = 0;
    for (int b = 0; b < SlotBytes; ++b) value |= uint32_t(bytes[i * SlotBytes + b]) << (8 * b);
    flags.slots[i] = static_cast<int32_t>(value);
  }
  return flags;
}

bool storeTipsFlags(const SlotList& flags, const varnel::String& path) {
  std::array<unsigned char, FileBytes> bytes{};
  for (int i = 0; i < TipCount; ++i) {
    const auto value = static_cast<uint32_t>(flags.slots[i]);
    for (int b = 0; b < SlotBytes; ++b) bytes[i * SlotBytes + b] = static_cast<unsigned char>(value >> (8 * b));
  }

  const std::filesystem::path target = varnel::NativePath(path);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), FileBytes);
    file.close();
    if (!file) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace lanternfall
