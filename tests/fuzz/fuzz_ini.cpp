// Engine/config.ini: the INI reader on any text, and the lookups the engine makes.
#include <string_view>

#include "engine/core/IniReader.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const varnel::IniReader ini = varnel::IniReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [key, value] : ini.values()) {
    (void)ini.get(key);
    (void)ini.getBool(key);
    (void)value;
  }
  (void)ini.get(u"Window.Width");
  (void)ini.getBool(u"Debug.ShowFPS");
  return 0;
}
