#include "engine/ui/EntityUIAction.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/Event.h"
#include "engine/events/InputEvents.h"
#include "engine/scene/PropertyEntity.h"

VG_DEFINE_REFLECTED_CLASS(CEntityUIAction, &CEntityUIAction::Declare)

namespace {
const char* const kGestureLabels[] = {"Touch", "Tap", "Enter", "Exit", "Pinch", "Swipe", "Circle"};
}  // namespace

void CEntityUIAction::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyEnum, CEntityUIAction, m_gesture, nullptr)->SetLabels(kGestureLabels, 7);
  VG_PROPERTY(d, PropertyEntity, CEntityUIAction, m_entity, nullptr);
  VG_PROPERTY(d, PropertyBool, CEntityUIAction, m_skip, nullptr);
  VG_PROPERTY(d, TPropertyObjectPointer<CEvent>, CEntityUIAction, m_event, nullptr);
}

CEntityUIAction::~CEntityUIAction() { delete m_event; }

const ClassDescriptor* CEntityUIAction::GestureEventClass() const {
  switch (m_gesture) {
    case kTouch: return &CEventTouchMoved::StaticClass();
    case kTap: return &CEventTouchEnded::StaticClass();
    case kEnter: return &CEventTouchEnter::StaticClass();
    case kExit: return &CEventTouchExit::StaticClass();
    default: return nullptr;
  }
}
