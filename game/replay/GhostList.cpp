/*
 * Keeps recorded runs paired with the scene entities that replay them beside the craft. Runs enter
 * the list without an entity, by appending or by decoding the stored best run. InstanceAll then
 * gives entries their entities, and Update moves and tints those from the run time. A run appended
 * after InstanceAll therefore stays unseen until the next call.
 */
#include "game/replay/GhostList.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/SceneTemplateSource.h"
#include "core/LogSystem.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/text/EntityText.h"
#include "game/replay/ReplayBlob.h"
#include "online/ReplayArchive.h"

std::string GhostList::AttemptLabel(int attempt) {
  char label[16];
  snprintf(label, sizeof label, "#%d", attempt);
  return label;
}

float GhostList::AlphaAt(float distanceToCraft) {
  // Halfway, at 80 units, the ramp is (80 - 32) / 96 = 0.5, giving alpha 0.5 * 0.8 + 0.2 = 0.6.
  const float ramp = std::clamp((distanceToCraft - kNearDistance) / (kFarDistance - kNearDistance), 0.0f, 1.0f);
  return ramp * (1.0f - kNearAlpha) + kNearAlpha;
}

void GhostList::Append(const RunRecording& run) { ghosts.Append(Ghost{run, nullptr}); }

void GhostList::SetBest(const RunRecording& run) {
  // Entry 0 is overwritten whatever run it holds, so a best run set after attempts were appended
  // takes the first one's place.
  if (ghosts.Empty())
    ghosts.Append(Ghost{run, nullptr});
  else
    ghosts[0].run = run;
  // Set last, because copying the run brings its own label along.
  ghosts[0].run.SetLabel(kBestLabel);
}

bool GhostList::LoadBestGhost(FileSystem& fileSystem, int level) {
  std::vector<uint8_t> blob;
  RunRecording best;
  if (!ReplayArchive::ReadBest(fileSystem, level, blob) || !DecodeReplay(blob, best)) {
    // No best run yet is the normal case of a level not finished before; a
    // stored best that does not decode is worth a warning.
    Log(kLogGame, blob.empty() ? kLogInfo : kLogWarning, "Unable to update BEST replay for level %d (%d bytes)\n",
        level, static_cast<int>(blob.size()));
    return false;
  }
  SetBest(best);
  Log(kLogGame, kLogInfo, "Update BEST replay for level %d (%d bytes)\n", level, static_cast<int>(blob.size()));
  return true;
}

void GhostList::InstanceAll(SceneTemplateSource& templates, CEntity* main) {
  bool missingLogged = false;
  for (Ghost& ghost : ghosts) {
    // Without main each entity becomes null, which also drops pointers from an earlier run.
    ghost.entity = main ? templates.Instantiate(kGhostTemplate) : nullptr;
    if (!ghost.entity) {
      if (!missingLogged)
        Log(kLogGame, kLogError, "Ghosts: '%s' does not instance; ghosts are not shown\n", kGhostTemplate);
      missingLogged = true;
      continue;
    }
    ghost.entity->AttachTo(main);
    if (auto* text = static_cast<CEntityText*>(FindFirstByClass(ghost.entity, CEntityText::StaticClass())))
      text->m_string.Set(ghost.run.Label().c_str());
  }
}

void GhostList::ForgetEntities() {
  for (Ghost& ghost : ghosts) ghost.entity = nullptr;
}

void GhostList::Update(double runTime, Vector2 craftPosition) {
  for (Ghost& ghost : ghosts) {
    auto* entity = ObjectCast<CEntityRenderable>(ghost.entity);
    if (!entity) continue;
    const Vector2 position = ghost.run.PositionAt(runTime);
    entity->SetPosition(position);
    const float alpha = AlphaAt((position - craftPosition).Length());
    const bool ended = ghost.run.IsFinished(runTime);
    // Red comes from removing green and blue; the distance fade still applies.
    entity->m_color = {1.0f, ended ? 0.0f : 1.0f, ended ? 0.0f : 1.0f, alpha};
  }
}
