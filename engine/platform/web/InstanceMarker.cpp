// In the browser each page runs its own copy of the program and no name is shared between them:
// every marker is its own.
#include "engine/platform/InstanceMarker.hpp"

namespace varnel {

bool InstanceMarker::claim(const std::string&) {
  release();
  handle_ = 0;
  return true;
}

void InstanceMarker::release() { handle_ = kNone; }

}  // namespace varnel
