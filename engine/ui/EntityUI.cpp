#include "engine/ui/EntityUI.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/EventEnable.h"
#include "engine/events/InputEvents.h"
#include "engine/shapes/EntityShapes.h"
#include "engine/ui/EntityUIAction.h"

VG_DEFINE_REFLECTED_CLASS(CEntityUI, &CEntityUI::Declare)

void CEntityUI::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyBool, CEntityUI, m_enabled, nullptr);
  VG_PROPERTY(d, PropertyBool, CEntityUI, m_keepFocus, nullptr);
}

bool CEntityUI::HitTest(Vector2 point) {
  const CEntityShapeBase* shape = ObjectCast<CEntityShapeBase>(m_parent);
  return shape && shape->PointInShape(point);
}

template <typename E>
void CEntityUI::SendTouchEvent() {
  // Built for this one delivery.
  E event;
  HandleEvent(this, &event);
}

void CEntityUI::OnTouchBegan(float, float) { SendTouchEvent<CEventTouchBegan>(); }
void CEntityUI::OnTouchMoved(bool, float, float) { SendTouchEvent<CEventTouchMoved>(); }
void CEntityUI::OnTouchEnded(float, float) { SendTouchEvent<CEventTouchEnded>(); }
void CEntityUI::OnTouchCancelled() { SendTouchEvent<CEventTouchCancelled>(); }
void CEntityUI::OnTouchEnter() { SendTouchEvent<CEventTouchEnter>(); }
void CEntityUI::OnTouchExit() { SendTouchEvent<CEventTouchExit>(); }

bool CEntityUI::RunActions(CEvent* event) {
  if (!event->IsA(CEventInputBase::StaticClass())) return false;
  const ClassDescriptor* eventClass = event->GetClassDescriptor();
  for (CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    CEntityUIAction* action = ObjectCast<CEntityUIAction>(child);
    if (!action) continue;
    // Gestures compare the exact class, not a derived one.
    const ClassDescriptor* gestureClass = action->GestureEventClass();
    if (!gestureClass || gestureClass != eventClass) continue;
    if (!action->m_entity || !action->m_event) continue;
    action->m_entity->HandleEvent(action, action->m_event);
    if (action->m_skip) return true;
  }
  return false;
}

bool CEntityUI::ApplyEnable(CEvent* event, bool& enabled) {
  const CEventEnable* enable = ObjectCast<CEventEnable>(event);
  if (!enable) return false;
  enabled = enable->Enables();
  return true;
}

int CEntityUI::HandleEvent(CEntity* sender, CEvent* event) {
  if (!event) return 0;
  if (RunActions(event)) return 0;
  // An enable event stops here.
  if (ApplyEnable(event, m_enabled)) return 0;
  return CEntity::HandleEvent(sender, event);
}
