/*
 * Stores a run as two parallel arrays, times and positions, and answers playback queries from
 * them. AddSample filters and converts live input before AppendRaw, which checks nothing.
 * PositionAt and VelocityAt both find their segment with FirstSampleAfter, whose bisection relies
 * on increasing times. Query times are truncated to whole milliseconds just as recorded ones are,
 * so the two compare exactly.
 */
#include "game/replay/RunRecording.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// World coordinate to 1/16 units: clamped to the limit first, so the
// truncation is always defined and the decoder accepts what we record.
int32_t ToSixteenths(float world) {
  // The clamp would not stop a NaN, and converting one to an integer is undefined.
  if (std::isnan(world)) return 0;
  const double limit = RunRecording::kPositionLimit;
  return static_cast<int32_t>(std::clamp(static_cast<double>(world) * 16.0, -limit, limit));
}

// Run time in seconds to whole milliseconds (truncated), as a double so that
// any query time compares without overflow.
double ToMilliseconds(double seconds) { return std::trunc(seconds * 1000.0); }

Vector2 ToWorld(double x, double y) { return {static_cast<float>(x / 16.0), static_cast<float>(y / 16.0)}; }

}  // namespace

void RunRecording::AddSample(double runTime, float x, float y) {
  const double ms = ToMilliseconds(runTime);
  // Negated so that a NaN time, which fails both comparisons, is rejected too. The cast below
  // needs this range.
  if (!(ms >= 0.0 && ms <= std::numeric_limits<int32_t>::max())) return;
  const int32_t time = static_cast<int32_t>(ms);
  // The run start counts as time 0: a first sample at 10 ms is dropped, one at 16 ms is kept.
  const int64_t last = times.Empty() ? 0 : times[times.Count() - 1];
  if (int64_t{time} - last < kSampleIntervalMs) return;
  AppendRaw(time, {ToSixteenths(x), ToSixteenths(y)});
}

void RunRecording::AppendRaw(int32_t timeMs, ReplayPoint position) {
  times.Append(timeMs);
  positions.Append(position);
}

void RunRecording::ClearSamples() {
  times.Clear();
  positions.Clear();
}

// The search starts at index 1, so a result within the array has a sample before it to form a
// segment. With times 16, 32 and 48, ms = 32 gives 2 and ms = 5 gives 1.
uint32_t RunRecording::FirstSampleAfter(double ms) const {
  if (times.Count() < 2) return 1;
  // Times increase strictly, so a bisection finds the first one after ms.
  return static_cast<uint32_t>(
      std::upper_bound(times.begin() + 1, times.end(), ms, [](double value, int32_t time) { return value < time; }) -
      times.begin());
}

Vector2 RunRecording::PositionAt(double t) const {
  const uint32_t count = times.Count();
  if (count == 0) return {};
  const double ms = ToMilliseconds(t);
  const uint32_t i = count >= 2 ? FirstSampleAfter(ms) : count;
  if (i >= count) return ToWorld(positions[count - 1].x, positions[count - 1].y);
  const ReplayPoint from = positions[i - 1];
  const ReplayPoint to = positions[i];
  // Before the first sample f is negative: the first segment extended backwards.
  const double f = (ms - times[i - 1]) / (static_cast<double>(times[i]) - times[i - 1]);
  // With x 160 at 100 ms and 320 at 120 ms, 105 ms gives f = 0.25, so 200 sixteenths or 12.5
  // units.
  return ToWorld(from.x + (static_cast<double>(to.x) - from.x) * f, from.y + (static_cast<double>(to.y) - from.y) * f);
}

Vector2 RunRecording::VelocityAt(double t) const {
  const uint32_t count = times.Count();
  if (count < 2) return {};
  // Past the end the index would be count; the last sample is used instead, so the final segments
  // still give a velocity.
  const uint32_t end = std::min(FirstSampleAfter(ToMilliseconds(t)), count - 1);
  double sumX = 0.0;
  double sumY = 0.0;
  uint32_t segments = 0;
  // end is at least 1 here, so at least one segment is summed and the division below is never by
  // zero.
  for (uint32_t k = end; k > 0 && segments < kVelocitySegments; --k, ++segments) {
    const double seconds = (static_cast<double>(times[k]) - times[k - 1]) / 1000.0;
    sumX += (static_cast<double>(positions[k].x) - positions[k - 1].x) / 16.0 / seconds;
    sumY += (static_cast<double>(positions[k].y) - positions[k - 1].y) / 16.0 / seconds;
  }
  return {static_cast<float>(sumX / segments), static_cast<float>(sumY / segments)};
}

// At exactly the last sample's time the run still counts as going on.
bool RunRecording::IsFinished(double t) const { return times.Empty() || LastTime() < ToMilliseconds(t); }

float RunRecording::PathLength() const {
  double length = 0.0;
  for (uint32_t k = 1; k < positions.Count(); ++k) {
    const double dx = (static_cast<double>(positions[k].x) - positions[k - 1].x) / 16.0;
    const double dy = (static_cast<double>(positions[k].y) - positions[k - 1].y) / 16.0;
    length += std::sqrt(dx * dx + dy * dy);
  }
  return static_cast<float>(length);
}

bool RunRecording::SameSamples(const RunRecording& other) const {
  // Equal counts keep the indexing of other in range.
  if (times.Count() != other.times.Count()) return false;
  for (uint32_t i = 0; i < times.Count(); ++i)
    if (times[i] != other.times[i] || !(positions[i] == other.positions[i])) return false;
  return true;
}
