#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Digest.h"
#include "game/replay/RunRecording.h"

// One recorded run as it is stored, uploaded and downloaded. Little-endian:
//
//   offset size
//     0     4   magic "VG01"
//     4     4   version 0x00010001
//     8     4   total blob size in bytes, header included
//    12     4   reserved, 0
//    16     4   run duration: time of the last sample, ms (int32)
//    20    20   SHA-1 of the level template file the run was made on
//    40    20   SHA-1 of bytes 60 .. end
//    60   rest  zlib stream of the payload
//
// The inflated payload of N samples is 12 x N bytes: N int32 times, then N
// int32 (x, y) pairs, each of the three sequences delta-coded (the first
// value absolute, every further one the difference to the one before).
struct ReplayBlob {
  static constexpr uint8_t kMagic[4] = {'V', 'G', '0', '1'};
  static constexpr uint32_t kVersion = 0x00010001;
  static constexpr size_t kHeaderSize = 60;
  static constexpr size_t kSampleSize = 12;
  // Most inflated payload bytes any blob may claim (8 MiB: about three hours of flight).
  static constexpr size_t kMaxPayloadSize = 8u << 20;

  std::vector<uint8_t> bytes;
};

// The header fields as stored; nothing in them is checked.
struct ReplayHeader {
  uint8_t magic[4] = {};
  uint32_t version = 0;
  uint32_t size = 0;
  uint32_t reserved = 0;
  int32_t durationMs = 0;
  Sha1Digest levelDigest{};
  Sha1Digest payloadDigest{};
};

// Encodes a recording made on the level whose template file has the digest
// levelDigest. False (and a log line) for a recording without samples or when
// zlib fails; blob is then left empty.
bool EncodeReplay(const RunRecording& recording, const Sha1Digest& levelDigest, ReplayBlob& blob);

// Decodes a blob from any source (downloads are hostile). On success the
// samples replace those of recording (its label stays); on rejection (one
// log line saying why) recording is left as it was. Accepted only when:
// - the blob holds at least 60 bytes and its size field equals its length;
// - the reserved field is a multiple of 12;
// - the payload inflates without error to a non-empty multiple of 12 bytes,
//   and to no more than min(8 MiB, 12 x (duration / 16 + 2)) bytes;
// - the first time is >= 0 and every further time delta >= 1, the times
//   staying within int32;
// - every position lies within +-RunRecording::kPositionLimit.
// Magic, version and both digests are not checked.
bool DecodeReplay(const uint8_t* data, size_t size, RunRecording& recording);
inline bool DecodeReplay(const std::vector<uint8_t>& bytes, RunRecording& recording) {
  return DecodeReplay(bytes.data(), bytes.size(), recording);
}

// Reads the header fields; false when the blob is shorter than the header.
bool ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader& header);
