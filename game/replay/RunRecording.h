#pragma once

#include <cstdint>
#include <string>

#include "core/GrowableArray.h"
#include "core/Vector2.h"

// A craft position in 1/16 world units (world value x 16, truncated toward zero).
struct ReplayPoint {
  int32_t x = 0;
  int32_t y = 0;
  constexpr bool operator==(const ReplayPoint&) const = default;
};

// One recorded run: timed craft positions, at most one sample per 16 ms, and
// the label its ghost shows ("#3", "YOUR\nBEST", a player's name). Also the
// playback queries ghosts and replays use. Times are milliseconds since the
// run started, strictly increasing; every position lies within
// +-kPositionLimit, so every recording encodes to a blob that decodes again.
class RunRecording {
 public:
  // Largest absolute coordinate kept, in 1/16 units (2^28: 16.7 million world units).
  static constexpr int32_t kPositionLimit = 1 << 28;
  // Shortest time between two stored samples, and before the first one.
  static constexpr int32_t kSampleIntervalMs = 16;
  // Segments averaged by VelocityAt.
  static constexpr uint32_t kVelocitySegments = 20;

  // Records the craft at runTime (seconds since the run started) at world
  // position (x, y). Stored only when at least 16 ms have passed since the last
  // stored sample (or the run start); a time that does not advance, or lies
  // outside 0 .. 2^31 - 1 ms, is not stored. Coordinates beyond the limit are
  // clamped to it, a NaN coordinate becomes 0.
  void AddSample(double runTime, float x, float y);
  // Appends a sample as it is (the decoder and tools, which check the invariants themselves).
  void AppendRaw(int32_t timeMs, ReplayPoint position);
  // Forgets the samples; the label stays.
  void ClearSamples();

  // World position at t seconds: interpolated between the two samples around
  // t (extrapolated backwards from the first two before the first sample),
  // the last sample from its time on or with one sample, (0, 0) with none.
  Vector2 PositionAt(double t) const;
  // World units per second at t: the mean of the velocities of up to 20
  // segments ending at the sample after t (the last sample past the end);
  // (0, 0) with fewer than two samples.
  Vector2 VelocityAt(double t) const;
  // Whether the run has ended at t: no samples, or the last sample lies before t.
  bool IsFinished(double t) const;
  // Length of the path through the samples, in world units; 0 below two samples.
  float PathLength() const;

  uint32_t SampleCount() const { return times.Count(); }
  bool Empty() const { return times.Empty(); }
  // Time of sample i in milliseconds; i < SampleCount().
  int32_t TimeAt(uint32_t i) const { return times[i]; }
  ReplayPoint PointAt(uint32_t i) const { return positions[i]; }
  // Time of the last sample (the run's duration), 0 with none.
  int32_t LastTime() const { return times.Empty() ? 0 : times[times.Count() - 1]; }
  ReplayPoint LastPoint() const { return positions.Empty() ? ReplayPoint{} : positions[positions.Count() - 1]; }

  const std::string& Label() const { return label; }
  void SetLabel(std::string text) { label = std::move(text); }

  // Same samples (labels are not compared).
  bool SameSamples(const RunRecording& other) const;

 private:
  // The index of the first sample after ms, from 1 on; SampleCount() when none.
  uint32_t FirstSampleAfter(double ms) const;

  GrowableArray<int32_t> times;          // milliseconds since the run started
  GrowableArray<ReplayPoint> positions;  // one per time
  std::string label;                     // empty: none
};
