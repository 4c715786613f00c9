#include "engine/render/BlendMode.h"

#include <GL/glew.h>

namespace {
// The labels are data: templates and tools spell them exactly like this.
const char* const kBlendLabels[kBlendModeCount] = {
    "None",         "Additive",           "Blended",
    "AlphaAddtive", "PremultipliedAlpha", "InverseMultiply",
    "Multiply",     "AlphaMultiply",      "ZeroOneMinusSourceAlpha",
};

const BlendFactors kBlendTable[16] = {
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ONE},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
    {GL_ZERO, GL_SRC_COLOR},
    {GL_ZERO, GL_SRC_ALPHA},
    {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
};
}  // namespace

BlendFactors GetBlendFactors(uint32_t mode) { return kBlendTable[mode & 15u]; }

const char* BlendModeLabel(uint32_t mode) { return mode < kBlendModeCount ? kBlendLabels[mode] : nullptr; }

const char* const* BlendModeLabels() { return kBlendLabels; }
