#pragma once

#include <cstdint>
#include <string>

#include "core/GrowableArray.h"
#include "core/Vector2.h"
#include "game/replay/RunRecording.h"

class CEntity;
class FileSystem;
class SceneTemplateSource;

// The ghosts of the gameplay state: an ordered list of recorded runs, each
// with the ghost entity that shows it in the current run. When a best run is
// shown it is entry 0; in replay mode the replayed run is the last entry.
// Entities belong to the level tree ("main"); the list only points at them and
// forgets them when the next run instances its own.
class GhostList {
 public:
  static constexpr const char* kBestLabel = "YOUR\nBEST";
  static constexpr const char* kGhostTemplate = "game_ghost";
  // Alpha near the craft and from kFarDistance on, in world units.
  static constexpr float kNearDistance = 32.0f;
  static constexpr float kFarDistance = 128.0f;
  static constexpr float kNearAlpha = 0.2f;

  // "#<attempt>", the label of a numbered attempt.
  static std::string AttemptLabel(int attempt);
  // 0.2 within 32 units of the craft, rising linearly to 1.0 at 128 units.
  static float AlphaAt(float distanceToCraft);

  uint32_t Count() const { return ghosts.Count(); }
  bool Empty() const { return ghosts.Empty(); }
  const RunRecording& At(uint32_t i) const { return ghosts[i].run; }
  // The ghost entity of entry i in the current run; none before InstanceAll,
  // for an entry whose ghost did not instance, and past the end.
  CEntity* EntityAt(uint32_t i) const { return i < ghosts.Count() ? ghosts[i].entity : nullptr; }
  // The last entry (the replayed run in replay mode); the list must not be empty.
  const RunRecording& Last() const { return ghosts[ghosts.Count() - 1].run; }

  void Clear() { ghosts.Clear(); }
  // Appends a copy of run (samples and label).
  void Append(const RunRecording& run);
  // Makes run the best ghost, labelled "YOUR\nBEST": it replaces entry 0 when
  // the list has entries, else it is appended.
  void SetBest(const RunRecording& run);
  // Reads the level's best run from "replays.dat" and, when it decodes, makes
  // it the best ghost and logs "Update BEST replay for level %d (%d bytes)";
  // otherwise logs "Unable to update BEST replay for level %d (%d bytes)"
  // (0 bytes when there is none, an info line; a warning for a best that does
  // not decode) and leaves the list as it was. The caller
  // asks only when the "best" option is on.
  bool LoadBestGhost(FileSystem& fileSystem, int level);

  // Instances one "game_ghost" per entry under main and sets the text of its
  // first text entity (depth first) to the entry's label. An entry whose
  // ghost does not instance has no entity (logged once per call).
  void InstanceAll(SceneTemplateSource& templates, CEntity* main);
  // Forgets the ghost entities; call it before the level tree holding them is destroyed.
  void ForgetEntities();
  // Moves every ghost to its run's position at runTime (seconds) and colours
  // it: white while its run lasts, red once it has ended, with the alpha of
  // its distance to craftPosition (the craft body's position).
  void Update(double runTime, Vector2 craftPosition);

 private:
  struct Ghost {
    RunRecording run;
    CEntity* entity = nullptr;  // owned by the level tree
  };

  GrowableArray<Ghost> ghosts;
};
