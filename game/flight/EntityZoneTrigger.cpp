/*
 * Writes the remaining time each frame while the craft is inside, before the base zone updates,
 * and once more on firing, just before the command goes out.
 */
#include "game/flight/EntityZoneTrigger.h"

#include <cstdio>

#include "core/reflection/ClassDescriptor.h"
#include "engine/scene/EntityQueries.h"
#include "engine/text/EntityText.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneTrigger, nullptr)

void CEntityZoneTrigger::ShowCountdown() {
  CEntityText* text = static_cast<CEntityText*>(FindFirstByClass(this, CEntityText::StaticClass()));
  if (!text) return;
  const float left = m_triggerTime - timeInside;
  char buffer[32];
  // Clamped because timeInside can pass m_triggerTime; 3 - 1.25 shows "1.75".
  snprintf(buffer, sizeof(buffer), "%.2f", left > 0.0f ? left : 0.0f);
  text->m_string.Set(buffer);
}

void CEntityZoneTrigger::Update(float dt) {
  if (inside) ShowCountdown();
  CEntityZoneInfo::Update(dt);
}

void CEntityZoneTrigger::OnTrigger() {
  if (inside) ShowCountdown();
  SendCommand(m_triggerCommand);
}
