#include "server/ReplayVerifier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/replay/ReplayBlob.h"
#include "game/replay/RunRecording.h"
#include "server/LevelCatalog.h"

namespace {

constexpr float kUnitsPerPoint = 1.0f / 16.0f;

Vector2 WorldOf(ReplayPoint point) { return {point.x * kUnitsPerPoint, point.y * kUnitsPerPoint}; }

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
  char text[160];
  std::snprintf(text, sizeof(text), format, a, b, c);
  return text;
}

VerifyResult Reject(RunVerdict verdict, int32_t timeMs, std::string detail) {
  return {verdict, timeMs, std::move(detail)};
}

// The checks of one run, sample by sample.
class PathCheck {
 public:
  PathCheck(const LevelGeometry& level, const RunRecording& recording) : level(level), recording(recording) {}

  // The farthest the craft can fly from fromMs to toMs (run times): starting at
  // rest, each step adds at most 3A dt to the speed, so the speed at t is at
  // most 3A t. A millisecond is added to both for the truncated sample times;
  // both truncated positions may lie off by kPositionSlack.
  float Reach(int32_t fromMs, int32_t toMs) const {
    const double boosted = LevelGeometry::kMaxTurnBoost * level.accelerationBound;
    const double until = (toMs + 1) / 1000.0;
    const double span = (toMs - fromMs + 1) / 1000.0;
    return static_cast<float>(1.01 * boosted * until * span) + 2.0f * ReplayVerifier::kPositionSlack;
  }

  // How near a wall the chord between two samples of `length` units may come
  // when the craft was at least `limit` from every wall at both samples. The
  // game measures at its frames only, so a chord may pass a corner nearer
  // than either end (down to sqrt(limit^2 - length^2 / 4)); and the craft flew
  // a curve, which the chord may cut by the most a path of bounded
  // acceleration bows out over that time.
  float ChordLimit(float limit, float length, int32_t fromMs, int32_t toMs) const {
    const double span = (toMs - fromMs + 1) / 1000.0;
    const double bow = level.sharpTurns ? Reach(fromMs, toMs) / 2.0
                                        : LevelGeometry::kMaxTurnBoost * level.accelerationBound * span * span / 8.0;
    const double pastCorner = std::sqrt(std::max(0.0, double(limit) * limit - double(length) * length / 4.0));
    return static_cast<float>(std::max(0.0, pastCorner - std::min<double>(ReplayVerifier::kMaxChordAllowance, bow)));
  }

  // Smallest distance from [a, b] to a standing wall whose outline can lie
  // nearer than limit.
  float WallDistance(Vector2 a, Vector2 b, float limit) const {
    Rect reach(a, a);
    reach.Include(b);
    reach = Rect(reach.min - Vector2(limit, limit), reach.max + Vector2(limit, limit));
    float nearest = limit;
    for (const Outline& wall : level.walls)
      if (wall.bounds.Overlaps(reach)) nearest = std::min(nearest, OutlineDistance(wall, a, b));
    return nearest;
  }

  bool InTarget(Vector2 point) const {
    return OutlineContains(level.target, point) ||
           OutlineDistance(level.target, point, point) <= ReplayVerifier::kPositionSlack;
  }

  const LevelGeometry& level;
  const RunRecording& recording;
};

}  // namespace

const char* VerdictCode(RunVerdict verdict) {
  switch (verdict) {
    case RunVerdict::Accepted: return "accepted";
    case RunVerdict::UnknownLevel: return "unknown-level";
    case RunVerdict::Undecodable: return "undecodable";
    case RunVerdict::OtherLevel: return "level-digest";
    case RunVerdict::DurationMismatch: return "duration";
    case RunVerdict::SampleSpacing: return "spacing";
    case RunVerdict::AwayFromSpawn: return "start";
    case RunVerdict::TooFast: return "speed";
    case RunVerdict::ThroughWall: return "wall";
    case RunVerdict::MissesTarget: return "target";
    case RunVerdict::LeavesTarget: return "target-stay";
  }
  return "unknown";
}

std::string VerifyResult::Reason() const {
  std::string reason = VerdictCode(verdict);
  if (!detail.empty()) reason += ": " + detail;
  return reason;
}

VerifyResult ReplayVerifier::Verify(const CatalogLevel& level, const uint8_t* blob, size_t size) {
  ReplayHeader header;
  RunRecording recording;
  if (!ReadReplayHeader(blob, size, header) || !DecodeReplay(blob, size, recording))
    return Reject(RunVerdict::Undecodable, 0, {});
  if (header.levelDigest != level.digest) return Reject(RunVerdict::OtherLevel, header.durationMs, {});
  return VerifyPath(level, recording, header.durationMs);
}

VerifyResult ReplayVerifier::VerifyPath(const CatalogLevel& catalogLevel, const RunRecording& recording,
                                        int32_t durationMs) {
  const LevelGeometry& level = catalogLevel.geometry;
  const PathCheck check(level, recording);
  const uint32_t count = recording.SampleCount();
  if (count == 0) return Reject(RunVerdict::Undecodable, durationMs, "no samples");

  // 1. The ranked time is the header's; it must be the time the path ends.
  if (durationMs != recording.LastTime())
    return Reject(RunVerdict::DurationMismatch, durationMs,
                  Format("header %.0f ms, last sample %.0f ms", durationMs, recording.LastTime()));

  // 2. Sample by sample, from the spawn at time 0: spacing, reach, walls.
  const float wallLimit = kWallDistance - kPositionSlack;
  Vector2 previous = level.spawn;
  int32_t previousMs = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t ms = recording.TimeAt(i);
    const Vector2 point = WorldOf(recording.PointAt(i));
    if (ms - previousMs < RunRecording::kSampleIntervalMs)
      return Reject(RunVerdict::SampleSpacing, durationMs, Format("sample %.0f at %.0f ms", i, ms));
    const float flown = (point - previous).Length();
    if (std::isfinite(level.accelerationBound) && flown > check.Reach(previousMs, ms))
      return Reject(i == 0 ? RunVerdict::AwayFromSpawn : RunVerdict::TooFast, durationMs,
                    Format("sample %.0f: %.1f units in %.0f ms", i, flown, ms - previousMs));
    const float pointDistance = check.WallDistance(point, point, kWallDistance);
    if (pointDistance < wallLimit)
      return Reject(RunVerdict::ThroughWall, durationMs,
                    Format("sample %.0f is %.2f units from a wall", i, pointDistance));
    const float chordLimit = check.ChordLimit(wallLimit, flown, previousMs, ms);
    const float chordDistance = i == 0 ? kWallDistance : check.WallDistance(previous, point, kWallDistance);
    if (chordDistance < chordLimit || chordDistance <= 0.0f)
      return Reject(RunVerdict::ThroughWall, durationMs,
                    Format("samples %.0f to %.0f pass %.2f units from a wall", i - 1, i, chordDistance));
    previous = point;
    previousMs = ms;
  }

  // 3. The run ends in the target, where the craft stayed for the target's
  //    time (less a frame and a sample interval, for where the trigger fell).
  if (level.targetMoves) return {RunVerdict::Accepted, durationMs, {}};
  if (!check.InTarget(WorldOf(recording.LastPoint()))) return Reject(RunVerdict::MissesTarget, durationMs, {});
  const double stayMs = std::clamp(static_cast<double>(level.targetTime) * 1000.0, 0.0, double(durationMs));
  const int32_t stayFromMs =
      durationMs - static_cast<int32_t>(stayMs) + kLongestFrameMs + RunRecording::kSampleIntervalMs;
  for (uint32_t i = count; i-- > 0 && recording.TimeAt(i) >= stayFromMs;) {
    if (!check.InTarget(WorldOf(recording.PointAt(i))))
      return Reject(
          RunVerdict::LeavesTarget, durationMs,
          Format("outside at %.0f ms, %.0f ms before the end", recording.TimeAt(i), durationMs - recording.TimeAt(i)));
  }
  return {RunVerdict::Accepted, durationMs, {}};
}
