// The program's arguments, as given to the entry point.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Periphery.hpp"

namespace varnel {

class CCommandLine final : public IVarnelCommandLine {
 public:
  static void SetArguments(int argc, char** argv);
  const std::vector<std::string>& arguments() const;
};

}  // namespace varnel
