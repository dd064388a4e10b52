/*
 * Scans the table in order; the first entry with the number wins.
 */
#include "engine/io/EmbeddedResources.hpp"

namespace varnel {

const EmbeddedResource* FindEmbeddedResource(uint32_t id) {
  for (const auto& r : EmbeddedResourceTable())
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace varnel
