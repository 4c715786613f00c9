#include "engine/events/EventEnable.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEventEnable, &CEventEnable::Declare)

void CEventEnable::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyBool, CEventEnable, m_enable, nullptr); }

bool CEventEnable::Enables() const { return m_enable; }
