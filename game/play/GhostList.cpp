/*
 * Keeps a list of recorded runs and shows each as a moving entity in the level, and separately
 * appends death records to an archive. Runs and entities are matched by index, so the entity at i
 * always replays the run at i. Runs are filled by Append and LoadBest, InstanceAll then builds the
 * entities, and Update places them from the run clock. The entity pointers are only borrowed, so
 * they must be forgotten before their tree is gone.
 */
#include "game/play/GhostList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/SceneTemplateSource.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/text/EntityText.h"
#include "game/replay/ReplayBlob.h"

namespace {

constexpr const char* kReplayArchive = "replays.dat";
constexpr const char* kDeathArchive = "deaths.dat";
constexpr uint32_t kMaxBlobSize = 16u << 20;
constexpr size_t kDeathRecordSize = 12;
// Death records kept per level; the oldest go first beyond this.
constexpr size_t kMaxDeathRecords = 100000;
constexpr float kNearCraft = 32.0f;
constexpr float kFadeRange = 96.0f;

// Level 7 gives "0007". Even the longest int, 11 characters with its sign, fits the 16 bytes.
void EntryName(int level, char (&name)[16]) { snprintf(name, sizeof(name), "%04d", level); }

// Lowest byte first whatever the machine's byte order: 258 is stored as 2, 1, 0, 0.
void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  const uint32_t word = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

void GhostList::Clear() {
  runs.clear();
  entities.clear();
}

void GhostList::Append(const RunRecording& run) { runs.push_back(run); }

void GhostList::LoadBest(FileSystem& fileSystem, int level) {
  char entry[16];
  EntryName(level, entry);
  std::vector<uint8_t> blob;
  fileSystem.ReadFromArchive(FolderDocuments, kReplayArchive, entry, blob, kMaxBlobSize);
  RunRecording best;
  // The read's result is judged by the blob alone; on failure the list stays as it was.
  if (blob.empty() || !DecodeReplay(blob, best)) {
    Log(kLogGame, kLogInfo, "Unable to update BEST replay for level %d (%d bytes)\n", level,
        static_cast<int>(blob.size()));
    return;
  }
  best.SetLabel(kBestLabel);
  if (runs.empty()) runs.push_back(best);
  else runs[0] = best;
  Log(kLogGame, kLogInfo, "Update BEST replay for level %d (%d bytes)\n", level, static_cast<int>(blob.size()));
}

void GhostList::InstanceAll(SceneTemplateSource& templates, CEntity* main) {
  // Starting from nulls keeps the indices aligned when a template fails to instance.
  entities.assign(runs.size(), nullptr);
  for (size_t i = 0; i < runs.size(); ++i) {
    CEntity* ghost = templates.Instantiate("game_ghost");
    if (!ghost) continue;
    ghost->AttachTo(main);
    if (auto* label = ObjectCast<CEntityText>(FindFirstByClass(ghost, CEntityText::StaticClass())))
      label->m_string.Set(runs[i].Label().c_str());
    entities[i] = ghost;
  }
}

void GhostList::ForgetEntities() { entities.clear(); }

void GhostList::Update(double runTime, Vector2 craftPosition) {
  // Both bounds are needed, since a run appended after InstanceAll has no entity yet.
  for (size_t i = 0; i < entities.size() && i < runs.size(); ++i) {
    auto* ghost = ObjectCast<CEntityRenderable>(entities[i]);
    if (!ghost) continue;
    const Vector2 position = runs[i].PositionAt(runTime);
    ghost->SetPosition(position);
    const Vector2 apart = position - craftPosition;
    const float distance = std::sqrt(apart.Dot(apart));
    // Alpha is 0.2 up to 32 units away and 1 from 128 on; at 80 units it is 0.5 * 0.8 + 0.2 = 0.6.
    const float alpha = std::clamp((distance - kNearCraft) / kFadeRange, 0.0f, 1.0f) * 0.8f + 0.2f;
    const bool ended = runs[i].IsFinished(runTime);
    ghost->m_color = {1.0f, ended ? 0.0f : 1.0f, ended ? 0.0f : 1.0f, alpha};
  }
}

bool AppendDeath(FileSystem& fileSystem, int level, const RunRecording& recording) {
  if (recording.Empty()) return false;
  char entry[16];
  EntryName(level, entry);
  std::vector<uint8_t> records;
  fileSystem.ReadFromArchive(FolderDocuments, kDeathArchive, entry, records,
                             static_cast<uint32_t>(kMaxDeathRecords * kDeathRecordSize));
  // A torn entry keeps its whole records; the oldest go once the entry is full.
  records.resize(records.size() / kDeathRecordSize * kDeathRecordSize);
  // One record leaves for the one added below, so a full entry stays at 100000 records.
  if (records.size() >= kMaxDeathRecords * kDeathRecordSize)
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kDeathRecordSize));
  // These three values must add up to kDeathRecordSize, or the trimming above would cut records
  // apart.
  PutInt32(records, recording.LastTime());
  PutInt32(records, recording.LastPoint().x);
  PutInt32(records, recording.LastPoint().y);
  if (fileSystem.WriteToArchive(FolderDocuments, kDeathArchive, entry, records, false)) return true;
  Log(kLogGame, kLogWarning, "The death record of level %d could not be written\n", level);
  return false;
}
