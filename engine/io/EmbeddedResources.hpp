// Files built into the executable, found by resource number. The table is generated per
// executable by the build (see cmake/EmbedResources.cmake); the bytes are read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel {

struct EmbeddedResource {
  uint32_t id;
  const uint8_t* data;
  std::size_t size;
};

// The generated table of this executable (defined in the generated source of each target).
std::span<const EmbeddedResource> EmbeddedResourceTable();

// The resource with this number, or nullptr.
const EmbeddedResource* FindEmbeddedResource(uint32_t id);

}  // namespace varnel
