/*
 * Runs one level to a verdict by owning its tree and stepping a FlightWorld over it. Commands sent
 * by zones climb to root, whose listener is this object, so HandleEvent runs inside FlightStep and
 * leaves targetReached for Step to read afterwards.
 */
#include "game/flight/FlightRun.h"

#include <cstring>

#include "app/SceneTemplateSource.h"
#include "core/LogSystem.h"
#include "engine/events/EventScript.h"
#include "game/flight/LevelCommand.h"

FlightRun::FlightRun(SceneTemplateSource& templates) : templates(templates), world(templates) {
  root.m_listener = this;
}

FlightRun::~FlightRun() { DestroyLevel(); }

void FlightRun::DestroyLevel() {
  // The world points into the tree, so it lets go before the tree is deleted.
  world.ForgetLevel();
  if (!level) return;
  level->Detach();
  delete level;
  level = nullptr;
}

bool FlightRun::Start(const char* levelTemplate) {
  CEntity* instance = templates.Instantiate(levelTemplate);
  if (!instance) {
    DestroyLevel();
    outcome = FlightOutcome::kNotStarted;
    Log(kLogGame, kLogError, "Flight: level '%s' does not instance\n", levelTemplate ? levelTemplate : "");
    return false;
  }
  return StartOn(instance);
}

bool FlightRun::StartOn(CEntity* levelRoot) {
  DestroyLevel();
  level = levelRoot;
  frames = 0;
  targetReached = false;
  commands.clear();
  // Attached before the run starts, so that commands can reach the listener on root.
  if (level) level->AttachTo(&root);
  outcome = world.StartRun(level) ? FlightOutcome::kRunning : FlightOutcome::kNotStarted;
  return outcome == FlightOutcome::kRunning;
}

FlightOutcome FlightRun::Step(const FlightInputFrame& input, float dt) {
  if (outcome != FlightOutcome::kRunning) return outcome;
  ++frames;
  // Cleared each step, so only a command sent during this step can win; a wall hit in the same
  // step still fails the run.
  targetReached = false;
  world.FlightStep(input, dt);
  if (world.WallHit())
    outcome = FlightOutcome::kFailed;
  else if (targetReached)
    outcome = FlightOutcome::kSucceeded;
  return outcome;
}

int FlightRun::HandleEvent(CEntity* sender, CEvent* event) {
  const CEventScript* script = ObjectCast<CEventScript>(event);
  if (!script) return 0;
  const char* text = script->m_script.CStr();
  commands.emplace_back(text);
  if (strcmp(text, "succeeded") == 0)
    targetReached = true;
  else
    RunSetAnimTargetCommand(world.Main(), sender, text);
  return 0;
}
