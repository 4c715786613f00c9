#include "engine/stage/EntitySceneParallax.h"

#include <cstdio>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySceneParallax, &CEntitySceneParallax::Declare)

void CEntitySceneParallax::Declare(ClassDescriptor& d) {
  PropertyDescriptor* layer = VG_PROPERTY(d, PropertyFloat, CEntitySceneParallax, m_parallaxLayer, nullptr);
  layer->SetRange(-1000.0f, 1000.0f, 1.0f);
  layer->SetNumber(88);
}

const char* CEntitySceneParallax::GetDebugInfo(char* buffer, size_t size) const {
  if (size)
    snprintf(buffer, size, "%s @ %.0f", m_name.IsSet() ? m_name.Get() : "", static_cast<double>(m_parallaxLayer));
  return buffer;
}
