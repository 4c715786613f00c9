/*
 * Builds payloads, blobs and recordings from raw values without the encoder, so tests can hand the
 * decoder data the encoder would not write. PayloadBytes gives the uncompressed bytes and MakeBlob
 * compresses them behind a header whose digest bytes stay zero.
 */
#include "tests/game/replay/ReplayBlobFixtures.h"

#include <zlib.h>

#include <cstring>

namespace {

// Low byte first, whatever the host's byte order. The vector must already hold at + 4 bytes.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> PayloadBytes(const RawSamples& samples) {
  std::vector<uint8_t> bytes(4 * (samples.timeDeltas.size() + samples.pointDeltas.size()));
  size_t at = 0;
  for (int32_t value : samples.timeDeltas) Put(bytes, (at++) * 4, static_cast<uint32_t>(value));
  for (int32_t value : samples.pointDeltas) Put(bytes, (at++) * 4, static_cast<uint32_t>(value));
  return bytes;
}

std::vector<uint8_t> MakeBlob(const std::vector<uint8_t>& payload, int32_t durationMs, uint32_t reserved,
                              int32_t sizeAdjust) {
  uLongf packedSize = compressBound(payload.size());
  std::vector<uint8_t> blob(ReplayBlob::kHeaderSize + packedSize);
  compress(blob.data() + ReplayBlob::kHeaderSize, &packedSize, payload.data(), payload.size());
  // compress has set packedSize to the real length; the slack must go before the size field is
  // written.
  blob.resize(ReplayBlob::kHeaderSize + packedSize);
  memcpy(blob.data(), ReplayBlob::kMagic, 4);
  Put(blob, 4, ReplayBlob::kVersion);
  Put(blob, 8, static_cast<uint32_t>(blob.size() + sizeAdjust));
  Put(blob, 12, reserved);
  Put(blob, 16, static_cast<uint32_t>(durationMs));
  return blob;
}

// points needs at least as many entries as times.
RunRecording MakeRecording(const std::vector<int32_t>& times, const std::vector<ReplayPoint>& points) {
  RunRecording recording;
  for (size_t i = 0; i < times.size(); ++i) recording.AppendRaw(times[i], points[i]);
  return recording;
}
