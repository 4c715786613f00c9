/*
 * Registers CEntityZoneSwitchable for reflection and publishes m_enabled as the float property
 * "Enabled".
 */
#include "game/flight/EntityZoneSwitchable.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneSwitchable, &CEntityZoneSwitchable::Declare)

void CEntityZoneSwitchable::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityZoneSwitchable, m_enabled, "Enabled");
}
