#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct PngFixture {
  uint32_t width = 2;
  uint32_t height = 2;
  int colorType = 2;  // PNG_COLOR_TYPE_RGB
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;                     // packed rows as libpng expects them
  Bytes palette;                  // RGB triplets for palette images
  Bytes transparency;             // tRNS: alpha per palette entry
  bool greyTransparency = false;  // tRNS with a grey key of 0
};

// Encodes a PNG in memory with libpng.
Bytes EncodePng(const PngFixture& fixture);
// Encodes a JPEG in memory with libjpeg (components 1 or 3).
Bytes EncodeJpeg(uint32_t width, uint32_t height, int components, const Bytes& pixels, int quality = 95);

// A Photoshop document with the given planes (each width x height bytes),
// raw (compression 0) or PackBits (compression 1) encoded with repeat runs.
Bytes MakePsd(uint32_t width, uint32_t height, const std::vector<Bytes>& planes, bool runLength, uint16_t depth = 8);

// A legacy PVR file around the given PVRTC data.
Bytes MakePvr(uint32_t width, uint32_t height, uint32_t mipMapCount, uint32_t pixelFormat, uint32_t bitsPerPixel,
              const Bytes& data);

Bytes ToBytes(const std::string& text);
