// Render states carried as small packed values: equal packed values are the same state, so
// the renderer compares them to skip redundant changes and the backend keys its caches of
// device state objects by their bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace varnel {

enum class ShaderStage : uint8_t { Vertex = 0, Pixel = 1 };

// Address modes: 1 wrap, 2 mirror, 3 clamp, 4 border. Filters use the Direct3D numbering
// (0 point, 0x15 linear with linear mips, 148 the comparison filter).
struct SamplerState {
  // Byte 0: U (low nibble), V (high nibble); byte 1: W; byte 2: filter; byte 3: max anisotropy.
  uint32_t desc = 0x10150111;
  // Border colour r, g, b, a as bytes (r lowest).
  uint32_t border = 0;

  constexpr SamplerState() = default;
  constexpr explicit SamplerState(uint32_t desc_, uint32_t border_ = 0) : desc(desc_), border(border_) {}
  constexpr uint8_t addressU() const { return desc & 0x0F; }
  constexpr uint8_t addressV() const { return (desc >> 4) & 0x0F; }
  constexpr uint8_t addressW() const { return (desc >> 8) & 0xFF; }
  constexpr uint8_t filter() const { return (desc >> 16) & 0xFF; }
  constexpr uint8_t maxAnisotropy() const { return desc >> 24; }
  friend constexpr bool operator==(const SamplerState&, const SamplerState&) = default;

  // Linear filtering with mips, wrap addressing: every slot's start value.
  static const SamplerState Default2D;
  // Point sampling, wrap addressing: what pixel art is drawn with.
  static const SamplerState Point;
};
inline constexpr SamplerState SamplerState::Default2D{0x10150111};
inline constexpr SamplerState SamplerState::Point{0x10000111};

// Factors and operations use the Direct3D numbering (1 zero, 2 one, 5 source alpha, 6 inverse
// source alpha; operation 1 add).
struct BlendState {
  uint32_t packed = 0x22082629;
  constexpr BlendState() = default;
  constexpr explicit BlendState(uint32_t packed_) : packed(packed_) {}
  constexpr bool enable() const { return (packed & 0x07) != 0; }
  constexpr uint8_t srcColor() const { return (packed >> 3) & 0x1F; }
  constexpr uint8_t dstColor() const { return (packed >> 8) & 0x1F; }
  constexpr uint8_t colorOp() const { return (packed >> 13) & 0x07; }
  constexpr bool alphaToCoverage() const { return ((packed >> 16) & 0x07) != 0; }
  constexpr uint8_t srcAlpha() const { return (packed >> 19) & 0x1F; }
  constexpr uint8_t dstAlpha() const { return (packed >> 24) & 0x1F; }
  constexpr uint8_t alphaOp() const { return (packed >> 29) & 0x07; }
  friend constexpr bool operator==(const BlendState&, const BlendState&) = default;
};

// Byte 0: fill mode (bits 0-1, 3 solid), cull mode (bits 2-3, 1 none), front counter-clockwise
// (bit 4); bytes 4-7 depth bias.
struct RasterizerState {
  uint32_t packed = 7;
  int32_t depthBias = 0;
  friend constexpr bool operator==(const RasterizerState&, const RasterizerState&) = default;
};

struct DepthStencilState {
  uint32_t packed = 0;
  uint32_t stencil = 0;
  friend constexpr bool operator==(const DepthStencilState&, const DepthStencilState&) = default;
};

struct ScissorRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(const ScissorRect&, const ScissorRect&) = default;
};

// FNV-1a over the raw bytes of a packed state: the key of the device-state caches.
template <typename State>
uint32_t StateHash(const State& state) {
  std::array<unsigned char, sizeof(State)> bytes;
  std::memcpy(bytes.data(), &state, sizeof(State));
  uint32_t h = 0x811C9DC5u;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

}  // namespace varnel
