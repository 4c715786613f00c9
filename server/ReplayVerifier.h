#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CatalogLevel;
class RunRecording;

// Why a run is not ranked. The codes are stored with rejected runs and listed
// by the rejected-runs query: never rename one.
enum class RunVerdict {
  Accepted,
  UnknownLevel,      // no such level in the data folder
  Undecodable,       // the blob does not decode (the game's own decoder and caps)
  OtherLevel,        // its level digest is not the digest of this level's template
  DurationMismatch,  // the header's duration is not the time of the last sample
  SampleSpacing,     // two samples, or the start and the first one, less than 16 ms apart
  AwayFromSpawn,     // the first sample is farther from the spawn than the craft can fly
  TooFast,           // a stretch of the path is longer than the flight model allows
  ThroughWall,       // the path comes within 16 units of a wall
  MissesTarget,      // the path does not end inside the target zone
  LeavesTarget,      // the craft does not stay in the target for the target's time
};

// The stored code of a verdict ("accepted", "wall", ...).
const char* VerdictCode(RunVerdict verdict);

struct VerifyResult {
  RunVerdict verdict = RunVerdict::Accepted;
  int32_t timeMs = 0;  // the header's duration: the time that is ranked
  std::string detail;  // where the check failed, for the log and the stored reason

  bool Accepted() const { return verdict == RunVerdict::Accepted; }
  // "code" or "code: detail".
  std::string Reason() const;
};

// Checks an uploaded blob against the level it claims before the run is
// ranked. Deterministic and free of side effects; safe on any thread.
//
// Tolerances: positions are stored truncated to 1/16 unit, so a sample may lie
// up to kPositionSlack nearer a wall (or outside the target) than the craft
// was. The game measures the wall distance at its frames only: the chord
// between two samples may pass a corner nearer than both ends, and the craft
// flew a curve, which the chord may cut by the most a path of bounded
// acceleration can bow out over that time (3A dt^2 / 8, at most
// kMaxChordAllowance). A chord that crosses a wall is always rejected.
class ReplayVerifier {
 public:
  static constexpr float kWallDistance = 16.0f;
  static constexpr float kPositionSlack = 0.125f;
  static constexpr float kMaxChordAllowance = 8.0f;
  // Longest game frame (the frame time is clamped to 1/15 s), ms. The trigger
  // fires within a frame of the craft having stayed its time in the target,
  // and the last sample may lie up to 16 ms before that frame.
  static constexpr int32_t kLongestFrameMs = 67;

  static VerifyResult Verify(const CatalogLevel& level, const uint8_t* blob, size_t size);
  // The checks that follow decoding, on the samples themselves.
  static VerifyResult VerifyPath(const CatalogLevel& level, const RunRecording& recording, int32_t durationMs);
};
