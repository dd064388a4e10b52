// The font service: registered font files, fonts by family name and size, glyph atlases.
#pragma once

#include <memory>

namespace varnel {

class IVarnelFont {
 public:
  virtual ~IVarnelFont() = default;
  virtual bool init() = 0;
};

std::unique_ptr<IVarnelFont> CreateFontService();

}  // namespace varnel
