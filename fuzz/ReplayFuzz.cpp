// Replay blobs as they arrive from the network: DecodeReplay either rejects
// the input or yields a recording that keeps the recording's invariants, whose
// playback queries give finite answers, and that encodes to a blob decoding
// to the same samples (when its duration allows that many samples).
// Each input is tried as it is, with its size field made true, and with the
// bytes after the header taken as the inflated payload (compressed here), so
// that mutations reach the inflater and the sample reader and not only the
// size check.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "fuzz/FuzzCheck.h"
#include "game/replay/ReplayBlob.h"

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void CheckInvariants(const RunRecording& recording) {
  VG_FUZZ_CHECK(!recording.Empty());
  VG_FUZZ_CHECK(recording.TimeAt(0) >= 0);
  for (uint32_t i = 0; i < recording.SampleCount(); ++i) {
    if (i > 0) VG_FUZZ_CHECK(recording.TimeAt(i) > recording.TimeAt(i - 1));
    const ReplayPoint point = recording.PointAt(i);
    VG_FUZZ_CHECK(std::llabs(point.x) <= RunRecording::kPositionLimit);
    VG_FUZZ_CHECK(std::llabs(point.y) <= RunRecording::kPositionLimit);
  }
}

// Queries at the run start, around a few samples and past the end.
void CheckPlayback(const RunRecording& recording) {
  const uint32_t count = recording.SampleCount();
  const double last = recording.LastTime() / 1000.0;
  const double times[] = {-0.5,
                          0.0,
                          recording.TimeAt(count / 2) / 1000.0,
                          recording.TimeAt(count / 3) / 1000.0 + 0.0005,
                          last,
                          last + 0.001,
                          last + 60.0};
  for (double t : times) {
    VG_FUZZ_CHECK(Finite(recording.PositionAt(t)));
    VG_FUZZ_CHECK(Finite(recording.VelocityAt(t)));
  }
  // Half a millisecond past a sample's time truncates to that time: the sample itself.
  const ReplayPoint middle = recording.PointAt(count / 2);
  const Vector2 atMiddle = recording.PositionAt((recording.TimeAt(count / 2) + 0.5) / 1000.0);
  VG_FUZZ_CHECK(atMiddle.x == static_cast<float>(middle.x / 16.0));
  VG_FUZZ_CHECK(atMiddle.y == static_cast<float>(middle.y / 16.0));
  VG_FUZZ_CHECK(!recording.IsFinished(last));
  VG_FUZZ_CHECK(recording.IsFinished(last + 0.002));
  const float length = recording.PathLength();
  VG_FUZZ_CHECK(std::isfinite(length) && length >= 0.0f);
}

void CheckReencoding(const RunRecording& recording) {
  ReplayBlob blob;
  VG_FUZZ_CHECK(EncodeReplay(recording, Sha1("", 0), blob));
  const uint64_t allowed = static_cast<uint64_t>(recording.LastTime()) / 16 + 2;
  RunRecording decoded;
  const bool accepted = DecodeReplay(blob.bytes, decoded);
  VG_FUZZ_CHECK(accepted == (recording.SampleCount() <= allowed));
  if (accepted) VG_FUZZ_CHECK(decoded.SameSamples(recording));
}

void CheckBlob(const uint8_t* data, size_t size) {
  RunRecording recording;
  if (!DecodeReplay(data, size, recording)) {
    VG_FUZZ_CHECK(recording.Empty());
    return;
  }
  CheckInvariants(recording);
  CheckPlayback(recording);
  CheckReencoding(recording);
}

void SetSizeField(std::vector<uint8_t>& blob) {
  for (int i = 0; i < 4; ++i) blob[8 + i] = static_cast<uint8_t>(blob.size() >> (8 * i));
}

// The input's header followed by the zlib stream of the rest of the input.
std::vector<uint8_t> WithPackedPayload(const uint8_t* data, size_t size) {
  uLongf packedSize = compressBound(size - ReplayBlob::kHeaderSize);
  std::vector<uint8_t> blob(ReplayBlob::kHeaderSize + packedSize);
  std::copy(data, data + ReplayBlob::kHeaderSize, blob.begin());
  compress(blob.data() + ReplayBlob::kHeaderSize, &packedSize, data + ReplayBlob::kHeaderSize,
           size - ReplayBlob::kHeaderSize);
  blob.resize(ReplayBlob::kHeaderSize + packedSize);
  SetSizeField(blob);
  return blob;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckBlob(data, size);
  if (size < ReplayBlob::kHeaderSize) return 0;
  std::vector<uint8_t> repaired(data, data + size);
  SetSizeField(repaired);
  CheckBlob(repaired.data(), repaired.size());
  const std::vector<uint8_t> packed = WithPackedPayload(data, size);
  CheckBlob(packed.data(), packed.size());
  return 0;
}
