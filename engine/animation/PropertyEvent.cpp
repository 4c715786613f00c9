#include "engine/animation/PropertyEvent.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/Event.h"
#include "engine/scene/PropertyEntity.h"

VG_DEFINE_REFLECTED_CLASS(CPropertyEvent, &CPropertyEvent::Declare)

void CPropertyEvent::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CPropertyEvent, m_time, nullptr);
  VG_PROPERTY(d, PropertyEntity, CPropertyEvent, m_object, nullptr);
  VG_PROPERTY(d, PropertyBool, CPropertyEvent, m_triggerForward, nullptr);
  VG_PROPERTY(d, PropertyBool, CPropertyEvent, m_triggerBackward, nullptr);
  VG_PROPERTY(d, TPropertyObjectPointer<CEvent>, CPropertyEvent, m_event, nullptr);
}

CPropertyEvent::~CPropertyEvent() { delete m_event; }
