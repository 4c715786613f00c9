#pragma once

#include <string>
#include <vector>

#include "engine/scene/EntityRoot.h"
#include "game/flight/FlightInputFrame.h"
#include "game/flight/FlightWorld.h"

class SceneTemplateSource;

enum class FlightOutcome { kNotStarted, kRunning, kSucceeded, kFailed };

// A level run without a window: the level instanced under a root of its own,
// the run started at once (no countdown), and each Step one flight step followed
// by the level's verdict in the gameplay state's order (a wall closer than 16
// units fails the run, else a "succeeded" command sent during the step wins it).
// The commands zones send are kept; "setAnimTarget" is carried out as in play.
// For the solver, the server's checks and the tests.
class FlightRun : public EntityEventListener {
 public:
  static constexpr float kFixedDt = 1.0f / 60.0f;

  explicit FlightRun(SceneTemplateSource& templates);
  ~FlightRun() override;
  FlightRun(const FlightRun&) = delete;
  FlightRun& operator=(const FlightRun&) = delete;

  // Instances the level template and starts a run; false (logged) when the template
  // does not instance or the run cannot start.
  bool Start(const char* levelTemplate);
  // Starts a run on a tree the caller instanced; the run takes ownership of it.
  bool StartOn(CEntity* levelRoot);
  // One frame; nothing once the run has ended. Returns the outcome after it.
  FlightOutcome Step(const FlightInputFrame& input, float dt = kFixedDt);

  FlightOutcome Outcome() const { return outcome; }
  // Steps taken; after an end, the number of the step that ended the run (1-based).
  int Frames() const { return frames; }
  // Every command that reached the level's root, in order.
  const std::vector<std::string>& Commands() const { return commands; }
  FlightWorld& World() { return world; }
  const FlightWorld& World() const { return world; }

  int HandleEvent(CEntity* sender, CEvent* event) override;

 private:
  void DestroyLevel();

  SceneTemplateSource& templates;
  CEntityRoot root;
  FlightWorld world;
  CEntity* level = nullptr;
  FlightOutcome outcome = FlightOutcome::kNotStarted;
  int frames = 0;
  bool targetReached = false;
  std::vector<std::string> commands;
};
