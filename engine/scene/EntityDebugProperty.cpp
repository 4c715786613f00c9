#include "engine/scene/EntityDebugProperty.h"

#include <cstdio>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"

VG_DEFINE_REFLECTED_CLASS(CEntityDebugProperty, &CEntityDebugProperty::Declare)

void CEntityDebugProperty::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyText, CEntityDebugProperty, m_property, nullptr);
  VG_PROPERTY(d, PropertyText, CEntityDebugProperty, m_format, nullptr);
}

CEntityDebugProperty::CEntityDebugProperty() : m_property("m_position"), m_format("%s") {}

bool CEntityDebugProperty::IsAcceptedFormat(const char* format) {
  if (!format) return false;
  int strings = 0;
  for (const char* c = format; *c; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') {
      ++c;
    } else if (c[1] == 's') {
      ++strings;
      ++c;
    } else {
      return false;
    }
  }
  return strings == 1;
}

bool CEntityDebugProperty::FormatText(char* buffer, size_t size) const {
  if (size == 0) return false;
  buffer[0] = '\0';
  if (!m_parent || !m_property.IsSet() || !m_format.IsSet() || !IsAcceptedFormat(m_format.Get())) return false;
  const PropertyDescriptor* property = MetaMgr::FindProperty(m_parent->GetClassDescriptor(), m_property.Get());
  if (!property) return false;
  char value[1025];
  property->ToString(m_parent, value, sizeof value);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  snprintf(buffer, size, m_format.Get(), value);
#pragma GCC diagnostic pop
  return true;
}

void CEntityDebugProperty::Draw(const Rect&, const DrawContext& draw) {
  if (!draw.debug) return;
  char text[1024];
  if (FormatText(text, sizeof text)) draw.debug->DebugText(GetWorldMatrix(), text);
}
