#pragma once

#include <cstdint>

// How a draw is combined with the framebuffer. Stored in 4 bits of a draw
// command; values 9..15 have no label and draw like None.
enum BlendMode : uint8_t {
  kBlendNone = 0,
  kBlendAdditive = 1,
  kBlendBlended = 2,
  kBlendAlphaAdditive = 3,
  kBlendPremultipliedAlpha = 4,
  kBlendInverseMultiply = 5,
  kBlendMultiply = 6,
  kBlendAlphaMultiply = 7,
  kBlendZeroOneMinusSourceAlpha = 8,
};

constexpr uint32_t kBlendModeCount = 9;

struct BlendFactors {
  uint32_t source;       // GL enum for glBlendFunc
  uint32_t destination;  // GL enum for glBlendFunc
};

// The glBlendFunc factors of a mode; only the low 4 bits of mode count.
BlendFactors GetBlendFactors(uint32_t mode);
// The label registered for "m_blendMode" ("None", "Additive", ...); nullptr past 8.
const char* BlendModeLabel(uint32_t mode);
// All kBlendModeCount labels in mode order (for PropertyEnum::SetLabels).
const char* const* BlendModeLabels();
