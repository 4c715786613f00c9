#pragma once

#include "core/GrowableArray.h"
#include "core/Vector2.h"

class CEntity;
class CEntityCamera;
class CEntityScene;
class CEntityText;

// What the head-up display shows in one frame.
struct HudReading {
  float runTime = 0.0f;  // seconds
  Vector2 craftPosition;
  float craftSpeed = 0.0f;  // world units per second
  int warningTarget = 0;    // 0 (no wall near) .. 5 (death distance)
  bool replayMode = false;
  int bestTime = 0;  // milliseconds, 0 when the level has no best run
};

// The level's head-up display: the elements of a "game_hud" instance that the
// gameplay writes (time, position, best time, speed gauges, wall warning,
// start countdown, replay marks), kept under the camera's screen anchors.
class GameHud {
 public:
  static constexpr int kHudLayer = 2000;
  static constexpr float kSpeedGaugeScale = 0.00625f;  // full gauge at 160 units per second

  // Looks the elements up in a fresh instance, then moves each direct child
  // scene with m_id 1..9 under the camera's anchor of that number (at (0, 0),
  // layer 2000) and destroys the rest of the instance. Takes the instance.
  void Attach(CEntity* hudInstance, CEntityCamera& camera);
  // Forgets the elements (their entities belong to the camera's tree).
  void Forget();
  // Run start: the countdown from its start toward its second marker, the warning off.
  void StartCountdown();
  void Show(const HudReading& reading);

  // The start countdown element, or none.
  CEntity* Intro() const;

 private:
  CEntityText* time = nullptr;
  CEntityText* x = nullptr;
  CEntityText* y = nullptr;
  CEntityScene* best = nullptr;
  CEntityText* bestText = nullptr;
  CEntityScene* warning = nullptr;
  CEntityScene* intro = nullptr;
  GrowableArray<CEntity*> speedGauges;
  GrowableArray<CEntity*> replayMarks;
};
