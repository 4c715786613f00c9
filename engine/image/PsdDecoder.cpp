#include "engine/image/PsdDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/LogSystem.h"
#include "engine/image/ImageLimits.h"

namespace {

// Photoshop allows at most 56 channels; more is a hostile header.
constexpr uint32_t kMaxPsdChannels = 56;

// Big-endian reads over a bounded buffer; every read past the end fails.
class PsdReader {
 public:
  PsdReader(const uint8_t* data, size_t size) : data(data), size(size) {}
  bool Skip(uint64_t count) {
    if (count > size - position) return false;
    position += size_t(count);
    return true;
  }
  size_t Remaining() const { return size - position; }
  bool ReadU8(uint8_t& value) {
    if (position >= size) return false;
    value = data[position++];
    return true;
  }
  bool ReadU16(uint32_t& value) {
    if (size - position < 2) return false;
    value = uint32_t(data[position]) << 8 | data[position + 1];
    position += 2;
    return true;
  }
  bool ReadU32(uint32_t& value) {
    if (size - position < 4) return false;
    value = uint32_t(data[position]) << 24 | uint32_t(data[position + 1]) << 16 | uint32_t(data[position + 2]) << 8 |
            data[position + 3];
    position += 4;
    return true;
  }
  bool ReadBytes(uint8_t* out, size_t count) {
    if (count > size - position) return false;
    memcpy(out, data + position, count);
    position += count;
    return true;
  }

 private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
};

// Fills one plane from PackBits runs; a run that would overflow the plane is
// cut at its end.
bool ReadRunLengthPlane(PsdReader& reader, uint8_t* plane, size_t planeSize) {
  size_t filled = 0;
  while (filled < planeSize) {
    uint8_t header;
    if (!reader.ReadU8(header)) return false;
    if (header < 128) {
      const size_t count = std::min<size_t>(header + 1u, planeSize - filled);
      if (!reader.ReadBytes(plane + filled, count)) return false;
      if (count < header + 1u && !reader.Skip(header + 1u - count)) return false;
      filled += count;
    } else if (header > 128) {
      uint8_t value;
      if (!reader.ReadU8(value)) return false;
      const size_t count = std::min<size_t>(257u - header, planeSize - filled);
      memset(plane + filled, value, count);
      filled += count;
    }
  }
  return true;
}

// Interleaves the decoded planes into pixels of outputChannels channels.
void InterleavePlanes(const std::vector<uint8_t>& planes, size_t planeSize, uint32_t planeCount, int32_t outputChannels,
                      std::vector<uint8_t>& pixels) {
  pixels.resize(planeSize * size_t(outputChannels));
  for (size_t i = 0; i < planeSize; ++i) {
    uint8_t* pixel = pixels.data() + i * size_t(outputChannels);
    if (planeCount == 2) {  // grey and alpha
      pixel[0] = pixel[1] = pixel[2] = planes[i];
      pixel[3] = planes[planeSize + i];
      continue;
    }
    for (int32_t c = 0; c < outputChannels; ++c) pixel[c] = planes[size_t(c) * planeSize + i];
  }
}

}  // namespace

bool DecodePsd(const uint8_t* data, size_t size, const char* fileName, DecodedImage& image) {
  image.Clear();
  PsdReader reader(data, size);
  // 1. Header: channels at 12, height at 14, width at 18, depth at 22.
  uint32_t channels, height, width, depth, unused;
  if (!reader.Skip(12) || !reader.ReadU16(channels) || !reader.ReadU32(height) || !reader.ReadU32(width) ||
      !reader.ReadU16(depth) || !reader.ReadU16(unused)) {
    Log(kLogRender, kLogDetailError, "PSD '%s' is shorter than its header\n", fileName);
    return false;
  }
  if (channels == 0 || channels > kMaxPsdChannels || depth != 8 || !ImageSizeAllowed(width, height, channels)) {
    Log(kLogRender, kLogDetailError, "PSD '%s' has an unsupported layout (%ux%u, %u channels, %u bits)\n", fileName,
        width, height, channels, depth);
    return false;
  }
  // 2. Colour-mode data, image resources, layer and mask information.
  for (int section = 0; section < 3; ++section) {
    uint32_t length;
    if (!reader.ReadU32(length) || !reader.Skip(length)) {
      Log(kLogRender, kLogDetailError, "PSD '%s' is truncated\n", fileName);
      return false;
    }
  }
  // 3. Compression, then every plane in order.
  uint32_t compression;
  if (!reader.ReadU16(compression)) {
    Log(kLogRender, kLogDetailError, "PSD '%s' is truncated\n", fileName);
    return false;
  }
  // A tiny file must not make us allocate a huge image before failing: every
  // 128 bytes of a plane take at least 2 bytes of runs, raw data 1 byte each.
  const size_t planeSize = size_t(width) * height;
  const uint64_t leastData = compression == 1 ? uint64_t(channels) * (height * 2ull + (planeSize + 127) / 128 * 2)
                                              : uint64_t(channels) * planeSize;
  if (leastData > reader.Remaining()) {
    Log(kLogRender, kLogDetailError, "PSD '%s' is truncated\n", fileName);
    return false;
  }
  std::vector<uint8_t> planes(planeSize * channels);
  bool ok = true;
  if (compression == 1) {
    ok = reader.Skip(uint64_t(channels) * height * 2);
    for (uint32_t c = 0; ok && c < channels; ++c)
      ok = ReadRunLengthPlane(reader, planes.data() + c * planeSize, planeSize);
  } else {
    ok = reader.ReadBytes(planes.data(), planes.size());
  }
  if (!ok) {
    Log(kLogRender, kLogDetailError, "PSD '%s' is truncated\n", fileName);
    return false;
  }
  const int32_t outputChannels = channels == 1 ? 1 : channels == 3 ? 3 : 4;
  InterleavePlanes(planes, planeSize, channels, outputChannels, image.pixels);
  image.width = int32_t(width);
  image.height = int32_t(height);
  image.channels = outputChannels;
  image.bitsPerPixel = outputChannels * 8;
  (void)unused;
  return true;
}
