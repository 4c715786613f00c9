/*
 * Keeps pointers to the HUD elements that change during play and writes a HudReading into them.
 * Attach has to run before the other calls have an effect; it takes the instance apart, so the
 * pointers afterwards refer to entities under the camera. Forget must come before that camera tree
 * is deleted, or they would dangle.
 */
#include "game/play/GameHud.h"

#include <algorithm>
#include <cstdio>

#include "core/TextFunctions.h"
#include "engine/animation/PropertyController.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/flight/AnimTarget.h"

namespace {

template <typename T>
T* FindAs(CEntity* hud, const char* path) {
  return ObjectCast<T>(FindByPath(hud, path));
}

void SetText(CEntityText* text, const char* value) {
  // A HUD template without this text is tolerated: the write is skipped.
  if (text) text->m_string.Set(value);
}

}  // namespace

void GameHud::Attach(CEntity* hudInstance, CEntityCamera& camera) {
  Forget();
  if (!hudInstance) return;
  // 1. Every element first: the moves below take them out of the instance.
  time = FindAs<CEntityText>(hudInstance, "hud_top/time");
  x = FindAs<CEntityText>(hudInstance, "hud_top/x");
  y = FindAs<CEntityText>(hudInstance, "hud_top/y");
  best = FindAs<CEntityScene>(hudInstance, "hud_top/best");
  // Looked up from the best scene, not from the instance, so the path is relative to it.
  bestText = best ? FindAs<CEntityText>(best, "best") : nullptr;
  warning = FindAs<CEntityScene>(hudInstance, "warning");
  intro = FindAs<CEntityScene>(hudInstance, "intro");
  FindAllByPath(hudInstance, "hud_top/velocity", speedGauges);
  FindAllByPath(hudInstance, "replay", replayMarks);
  // 2. Screen-fixed scenes go under the anchors; everything else goes.
  for (CEntity* child = hudInstance->m_firstChild; child;) {
    // Read before AttachTo, which moves the child into another sibling list.
    CEntity* next = child->m_nextSibling;
    auto* scene = ObjectCast<CEntityScene>(child);
    CEntityScene* anchor = scene && scene->m_id >= 1 && scene->m_id <= 9 ? camera.GetAnchorForId(scene->m_id) : nullptr;
    if (anchor) {
      scene->AttachTo(anchor);
      scene->SetPosition({0.0f, 0.0f});
      scene->m_layer = kHudLayer;
    }
    child = next;
  }
  delete hudInstance;
}

void GameHud::Forget() {
  time = x = y = bestText = nullptr;
  best = warning = intro = nullptr;
  speedGauges.Clear();
  replayMarks.Clear();
}

void GameHud::StartCountdown() {
  // Back to the start first, then on toward marker 2; in the other order the countdown would not
  // run.
  SetAnimTarget(intro, 0, true);
  SetAnimTarget(intro, 2, false);
  SetAnimTarget(warning, 0, true);
}

CEntity* GameHud::Intro() const { return intro; }

void GameHud::Show(const HudReading& reading) {
  // Fractions of a millisecond are cut off, not rounded: 1.2345 s shows as 1234 ms.
  const int32_t milliseconds = static_cast<int32_t>(reading.runTime * 1000.0f);
  SetText(time, FormatRunTime(milliseconds).c_str());
  // Negative targets are raised to 0, the state with no warning.
  SetAnimTarget(warning, std::max(0, reading.warningTarget), false);
  for (CEntity* mark : replayMarks) SetAnimTarget(mark, reading.replayMode ? 1 : 0, false);
  char number[32];
  snprintf(number, sizeof(number), "%.2f", reading.craftPosition.x);
  SetText(x, number);
  snprintf(number, sizeof(number), "%.2f", reading.craftPosition.y);
  SetText(y, number);
  SetAnimTarget(best, reading.bestTime > 0 ? 1 : 0, false);
  SetText(bestText, ("BEST: " + FormatRunTime(reading.bestTime)).c_str());
  // At 80 units per second the gauge stands at 0.5; from 160 up it stays at 1.
  const float gauge = std::clamp(reading.craftSpeed * kSpeedGaugeScale, 0.0f, 1.0f);
  for (CEntity* entity : speedGauges) {
    auto* scene = ObjectCast<CEntityScene>(entity);
    if (scene && scene->m_propertyController) scene->m_propertyController->SetTarget(gauge, false);
  }
}
