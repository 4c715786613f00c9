#pragma once

#include <cstdint>

// How the two texture units combine textures with the vertex colour.
// Picking and flat-colour frames raise a command's mode by 100 so that the
// constant colour replaces its RGB while its coverage (alpha) is kept.
enum TextureEnvMode : uint8_t {
  kTexEnvModulate = 0,        // texture 0 x vertex colour
  kTexEnvAlphaFromUnit1 = 1,  // RGB of texture 0 x vertex colour, alpha of texture 1 x vertex alpha
  kTexEnvFlatAlpha0 = 100,    // constant colour, texture 0's alpha x vertex alpha
  kTexEnvFlatAlpha1 = 101,    // constant colour, texture 1's alpha x vertex alpha
  kTexEnvFlat = 255,          // constant colour only
};

// Configures unit 1, then unit 0, for mode (GL calls; leaves unit 0 active).
// Unknown modes configure plain modulation.
void ApplyTextureEnvMode(uint32_t mode);
// Sets GL_TEXTURE_ENV_COLOR on both units from 0x00BBGGRR with alpha 1 (leaves unit 0 active).
void ApplyConstantColor(uint32_t packedBgr);
