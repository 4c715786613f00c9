#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/Vector2.h"
#include "game/flight/CraftBody.h"
#include "game/flight/EntityPointAttractor.h"
#include "game/flight/FlightInputFrame.h"

class CEntity;
class CEntityZoneTarget;
class SceneTemplateSource;
class SpaceGridTarget;

// How the player places the control point.
enum class InputMode : int32_t { kMouse = 0, kGamepad = 2 };

// Pointer events as the flight model takes them.
enum PointerEventType : int32_t { kPointerDown = 1, kPointerMove = 2, kPointerUp = 3, kPointerCancel = 4 };

// The simulation of one level: the craft body, the control attractor, the input
// mode, the pointer and touch-marker state, and the flight step that advances
// the level's world by one input frame. It draws nothing and reads no device:
// the gameplay state, the replay player, the headless solver, the server's
// checks and the tests all drive this same step.
//
// The level tree belongs to the caller; this object only points into it.
class FlightWorld {
 public:
  static constexpr float kControlPull = 24.0f;   // world units / s^2 toward the control point
  static constexpr float kGamepadReach = 32.0f;  // control point distance from the craft
  static constexpr float kWallDeathDistance = 16.0f;
  static constexpr float kSpeedGaugeFullScale = 128.0f;

  // templates instances "game_earth" and "game_touch"; it outlives this object.
  explicit FlightWorld(SceneTemplateSource& templates);
  ~FlightWorld();
  FlightWorld(const FlightWorld&) = delete;
  FlightWorld& operator=(const FlightWorld&) = delete;

  // Starts a run on a freshly instanced level tree: finds "main" and its "spawn",
  // sets "main" and every running timeline below it to time 0, finds the target
  // zone, instances the craft ("game_earth") under "main" at the spawn, and resets
  // the body and the control attractor. Forgets the previous level's entities
  // without touching them (the caller has destroyed them). Returns false, with a
  // log line naming what is missing ("main", "spawn", "game_earth", "game_touch"),
  // when the run cannot start; the world is then empty and FlightStep does nothing.
  // In replay mode the craft entity's alpha is 0.
  bool StartRun(CEntity* levelRoot, bool replayMode = false);
  // Forgets the level without touching it (before the caller destroys the tree).
  void ForgetLevel();
  bool Running() const { return main != nullptr; }

  // The pointer handling for one event at worldPoint (world units): down starts
  // pulling there and places a touch marker, move only remembers the point, up and
  // cancel stop pulling and let the marker fade out.
  void HandlePointer(PointerEventType type, Vector2 worldPoint);
  // Releases a held pointer at the last position (run start, covered state).
  void ReleasePointer();

  // One step of dt seconds with this frame's input, in this order: pointer change
  // from the frame, update of the level tree, per-step reset, zones, force points,
  // player control, motion (integration, or the frame's replay motion), craft visuals.
  void FlightStep(const FlightInputFrame& input, float dt);

  // The grid the control point dents (none: no grid).
  void SetSpaceGrid(SpaceGridTarget* grid) { spaceGrid = grid; }

  // After a step: the run fails when the nearest wall is closer than 16 units.
  bool WallHit() const { return body.nearestWallDistance - kWallDeathDistance < 0.0f; }
  // The HUD warning's anim target: 5 at 16 units, one less every 4 units, 0 from 36 on.
  int WarningTarget() const;

  CraftBody& Body() { return body; }
  const CraftBody& Body() const { return body; }
  CEntityPointAttractor& Control() { return control; }
  const CEntityPointAttractor& Control() const { return control; }
  InputMode Mode() const { return inputMode; }
  void SetMode(InputMode mode) { inputMode = mode; }
  bool PointerHeld() const { return pointerHeld; }
  Vector2 LastPointerWorld() const { return lastPointerWorld; }

  CEntity* LevelRoot() const { return levelRoot; }
  CEntity* Main() const { return main; }
  CEntity* Craft() const { return craft; }
  CEntityZoneTarget* Target() const { return target; }
  CEntity* TouchMarker() const { return touchMarker; }

 private:
  void ResetControl();
  void ApplyPointerChange(const FlightInputFrame& input);
  // Hands the marker to the list of markers destroyed once their fade has ended.
  void RetireTouchMarker();
  void DestroyFadedMarkers();
  void ApplyZones(float dt);
  void ApplyForcePoints();
  void ApplyPlayerControl(const FlightInputFrame& input);
  bool ControlPointInNoWarp() const;
  void Integrate(float dt);
  void UpdateCraftVisuals();

  SceneTemplateSource& templates;
  SpaceGridTarget* spaceGrid = nullptr;

  CraftBody body;
  CEntityPointAttractor control;
  InputMode inputMode = InputMode::kMouse;
  bool pointerHeld = false;
  Vector2 lastPointerWorld;
  Vector2 heldPointerWorld;

  CEntity* levelRoot = nullptr;
  CEntity* main = nullptr;
  CEntity* craft = nullptr;
  CEntityZoneTarget* target = nullptr;
  CEntity* touchMarker = nullptr;
  GrowableArray<CEntity*> fadingMarkers;
  // Scratch lists of the step's tree walks, kept to avoid reallocating each step.
  GrowableArray<CEntity*> walk;
};
