#include "game/replay/ReplayBlob.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/LogSystem.h"

namespace {

constexpr size_t kChunkSize = 16 * 1024;
constexpr size_t kSizeOffset = 8;
constexpr size_t kReservedOffset = 12;
constexpr size_t kDurationOffset = 16;
constexpr size_t kLevelDigestOffset = 20;
constexpr size_t kPayloadDigestOffset = 40;

void PutUint32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUint32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The 12 x N payload bytes: N time deltas, then N (dx, dy) pairs.
std::vector<uint8_t> BuildPayload(const RunRecording& recording) {
  const uint32_t count = recording.SampleCount();
  std::vector<uint8_t> payload(ReplayBlob::kSampleSize * count);
  uint8_t* timeOut = payload.data();
  uint8_t* pointOut = payload.data() + 4 * count;
  int32_t lastTime = 0;
  ReplayPoint lastPoint;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t time = recording.TimeAt(i);
    const ReplayPoint point = recording.PointAt(i);
    // Differences taken modulo 2^32, as the decoder's running sums undo them.
    PutUint32(timeOut + 4 * i, static_cast<uint32_t>(time) - static_cast<uint32_t>(lastTime));
    PutUint32(pointOut + 8 * i, static_cast<uint32_t>(point.x) - static_cast<uint32_t>(lastPoint.x));
    PutUint32(pointOut + 8 * i + 4, static_cast<uint32_t>(point.y) - static_cast<uint32_t>(lastPoint.y));
    lastTime = time;
    lastPoint = point;
  }
  return payload;
}

// Appends the zlib stream of input to out (flushed to the end in 16 KiB chunks).
bool Deflate(const std::vector<uint8_t>& input, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    Log(kLogGame, kLogError, "EncodeReplay: deflate could not start\n");
    return false;
  }
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  int result = Z_OK;
  while (result == Z_OK) {
    const size_t used = out.size();
    out.resize(used + kChunkSize);
    stream.next_out = out.data() + used;
    stream.avail_out = kChunkSize;
    result = deflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
  }
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    Log(kLogGame, kLogError, "EncodeReplay: deflate failed (%d)\n", result);
    return false;
  }
  return true;
}

// Most inflated bytes a blob of this duration may hold: one sample per 16 ms
// plus two, never more than 8 MiB. Bounds what a small hostile blob can make
// us allocate.
size_t PayloadCap(int32_t durationMs) {
  const int64_t cap = int64_t{12} * (durationMs / 16 + 2);
  return static_cast<size_t>(std::clamp<int64_t>(cap, 0, ReplayBlob::kMaxPayloadSize));
}

enum class InflateResult { kOk, kTooLarge, kBroken };

// Inflates a whole zlib stream into out, growing it chunk by chunk up to one
// byte past cap (which tells a payload that is too large).
InflateResult Inflate(const uint8_t* data, size_t size, size_t cap, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return InflateResult::kBroken;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);  // the size field (uint32) has matched the length
  InflateResult outcome = InflateResult::kBroken;
  for (;;) {
    if (out.size() > cap) {
      outcome = InflateResult::kTooLarge;
      break;
    }
    const size_t used = out.size();
    out.resize(std::min(used + kChunkSize, cap + 1));
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(out.size() - used);
    const int result = inflate(&stream, Z_NO_FLUSH);
    out.resize(out.size() - stream.avail_out);
    if (result == Z_STREAM_END) {
      outcome = out.size() > cap ? InflateResult::kTooLarge : InflateResult::kOk;
      break;
    }
    // Output room is always left here, so Z_BUF_ERROR means the input ended
    // before the stream did; any other code is a broken stream.
    if (result != Z_OK) break;
  }
  inflateEnd(&stream);
  return outcome;
}

bool Reject(size_t size, const char* why) {
  Log(kLogGame, kLogWarning, "DecodeReplay: blob of %zu bytes rejected: %s\n", size, why);
  return false;
}

// Turns the delta-coded payload back into samples; a reason when it breaks a rule.
const char* ReadSamples(const std::vector<uint8_t>& payload, RunRecording& recording) {
  const size_t count = payload.size() / ReplayBlob::kSampleSize;
  const uint8_t* timeIn = payload.data();
  const uint8_t* pointIn = payload.data() + 4 * count;
  int64_t time = 0;
  uint32_t x = 0;
  uint32_t y = 0;
  for (size_t i = 0; i < count; ++i) {
    const int32_t delta = static_cast<int32_t>(GetUint32(timeIn + 4 * i));
    if (i == 0 ? delta < 0 : delta < 1) return "times do not increase";
    time += delta;
    if (time > std::numeric_limits<int32_t>::max()) return "time beyond the int32 range";
    // Unsigned sums wrap without undefined behaviour; the result is checked as a signed value.
    x += GetUint32(pointIn + 8 * i);
    y += GetUint32(pointIn + 8 * i + 4);
    const ReplayPoint point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (std::abs(int64_t{point.x}) > RunRecording::kPositionLimit ||
        std::abs(int64_t{point.y}) > RunRecording::kPositionLimit)
      return "position beyond the limit";
    recording.AppendRaw(static_cast<int32_t>(time), point);
  }
  return nullptr;
}

}  // namespace

bool EncodeReplay(const RunRecording& recording, const Sha1Digest& levelDigest, ReplayBlob& blob) {
  blob.bytes.clear();
  if (recording.Empty()) {
    Log(kLogGame, kLogWarning, "EncodeReplay: the recording has no samples\n");
    return false;
  }
  std::vector<uint8_t> bytes(ReplayBlob::kHeaderSize, 0);
  if (!Deflate(BuildPayload(recording), bytes)) return false;
  uint8_t* header = bytes.data();
  memcpy(header, ReplayBlob::kMagic, 4);
  PutUint32(header + 4, ReplayBlob::kVersion);
  PutUint32(header + kSizeOffset, static_cast<uint32_t>(bytes.size()));
  PutUint32(header + kReservedOffset, 0);
  PutUint32(header + kDurationOffset, static_cast<uint32_t>(recording.LastTime()));
  memcpy(header + kLevelDigestOffset, levelDigest.data(), levelDigest.size());
  const Sha1Digest payloadDigest = Sha1(bytes.data() + ReplayBlob::kHeaderSize, bytes.size() - ReplayBlob::kHeaderSize);
  memcpy(header + kPayloadDigestOffset, payloadDigest.data(), payloadDigest.size());
  blob.bytes = std::move(bytes);
  return true;
}

bool DecodeReplay(const uint8_t* data, size_t size, RunRecording& recording) {
  ReplayHeader header;
  if (!data || !ReadReplayHeader(data, size, header)) return Reject(size, "shorter than the header");
  if (header.size != size) return Reject(size, "size field differs from the length");
  if (header.reserved % ReplayBlob::kSampleSize != 0) return Reject(size, "reserved field is no multiple of 12");
  std::vector<uint8_t> payload;
  const size_t cap = PayloadCap(header.durationMs);
  switch (Inflate(data + ReplayBlob::kHeaderSize, size - ReplayBlob::kHeaderSize, cap, payload)) {
    case InflateResult::kOk: break;
    case InflateResult::kTooLarge: return Reject(size, "payload larger than its duration allows");
    case InflateResult::kBroken: return Reject(size, "payload is no complete zlib stream");
  }
  if (payload.empty() || payload.size() % ReplayBlob::kSampleSize != 0)
    return Reject(size, "payload is no whole number of samples");
  RunRecording decoded;
  if (const char* why = ReadSamples(payload, decoded)) return Reject(size, why);
  decoded.SetLabel(recording.Label());
  recording = std::move(decoded);
  return true;
}

bool ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader& header) {
  if (size < ReplayBlob::kHeaderSize) return false;
  memcpy(header.magic, data, 4);
  header.version = GetUint32(data + 4);
  header.size = GetUint32(data + kSizeOffset);
  header.reserved = GetUint32(data + kReservedOffset);
  header.durationMs = static_cast<int32_t>(GetUint32(data + kDurationOffset));
  memcpy(header.levelDigest.data(), data + kLevelDigestOffset, header.levelDigest.size());
  memcpy(header.payloadDigest.data(), data + kPayloadDigestOffset, header.payloadDigest.size());
  return true;
}
