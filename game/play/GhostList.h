#pragma once

#include <cstddef>
#include <vector>

#include "core/Vector2.h"
#include "game/replay/RunRecording.h"

class CEntity;
class FileSystem;
class SceneTemplateSource;

// The runs shown as ghosts while a level is played: the best run (entry 0
// when there is one), the earlier attempts of this visit ("#N"), and in
// replay mode the watched run last. Each run gets one "game_ghost" entity per
// run start.
class GhostList {
 public:
  static constexpr const char* kBestLabel = "YOUR\nBEST";

  void Clear();
  void Append(const RunRecording& run);
  // Reads the level's best run from "replays.dat"; a valid one replaces entry 0
  // (or becomes the first entry). Logs either way.
  void LoadBest(FileSystem& fileSystem, int level);

  // One "game_ghost" under main per run, its first text showing the label.
  void InstanceAll(SceneTemplateSource& templates, CEntity* main);
  // Forgets the entities (they go with the level tree).
  void ForgetEntities();
  // Moves each ghost to its run's position at runTime (seconds) and fades it
  // near the craft; a ghost whose run has ended turns red.
  void Update(double runTime, Vector2 craftPosition);

  size_t Count() const { return runs.size(); }
  const RunRecording& At(size_t index) const { return runs[index]; }
  const RunRecording& Last() const { return runs.back(); }
  CEntity* EntityAt(size_t index) const { return index < entities.size() ? entities[index] : nullptr; }

 private:
  std::vector<RunRecording> runs;
  std::vector<CEntity*> entities;  // one per run once instanced; none for a run that failed to instance
};

// Appends the last sample of recording as the level's death record (12 bytes:
// time ms, x and y in 1/16 units) to entry "%04d" of "deaths.dat".
bool AppendDeath(FileSystem& fileSystem, int level, const RunRecording& recording);
