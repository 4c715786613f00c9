/*
 * Gives zones their shared tools: an empty default effect, control of the first child's timeline
 * and position, and commands sent as script events. Other children are not touched, so child order
 * matters.
 */
#include "game/flight/EntityZoneBase.h"

#include "core/reflection/ClassDescriptor.h"
#include "engine/events/EventScript.h"
#include "game/flight/AnimTarget.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneBase, nullptr)

void CEntityZoneBase::AffectCraft(CraftBody&, float) {}

void CEntityZoneBase::SetChildAnimTarget(int n) { SetAnimTarget(m_firstChild, n, false); }

void CEntityZoneBase::AttachChildAt(float x, float y) {
  if (CEntityPlacable* child = ObjectCast<CEntityPlacable>(m_firstChild)) child->SetPosition(Vector2(x, y));
}

void CEntityZoneBase::SendCommand(const OwnedText& command) {
  if (!command.IsSet() || command.CStr()[0] == '\0') return;
  // Built for this one delivery.
  CEventScript event;
  event.m_script.Set(command.CStr());
  // The event lives on the stack, so a handler must not keep its address after this call.
  HandleEvent(this, &event);
}
