// The save file: the first ten slots of the tips flags as little-endian 32-bit integers, 40 bytes
// with nothing around them, in "Save/savedata.bin" under the current directory.
#pragma once

#include "engine/base/String.hpp"
#include "game/support/SlotList.hpp"

namespace lanternfall {

inline constexpr int TipCount = 10;
inline constexpr char16_t SaveFilePath[] = u"Save/savedata.bin";

// Fresh flags filled from the file. A missing file leaves every tip locked; a short one fills
// the slots its bytes reach (a slot cut short keeps its missing high bytes at 0); bytes after the
// tenth slot are ignored. Values are taken as they are.
SlotList loadTipsFlags(const varnel::String& path = SaveFilePath);

// Writes slots 0 to 9. The bytes go to a temporary file beside the save file, which then
// replaces it in one rename, so a run that dies while storing leaves the old file whole.
// False (and the old file untouched) when the file could not be written.
bool storeTipsFlags(const SlotList& flags, const varnel::String& path = SaveFilePath);

}  // namespace lanternfall
