#include "engine/events/CameraEvents.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEventCameraBase, nullptr)
VG_DEFINE_REFLECTED_CLASS(CEventCameraAnim, &CEventCameraAnim::Declare)

void CEventCameraAnim::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyUInt, CEventCameraAnim, m_animId, nullptr);
}
