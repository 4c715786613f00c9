#pragma once

#include "core/Polygon.h"
#include "engine/resources/Resource.h"

// A polygon outline from a shape description file; its reference calls only count.
class CResourceShape : public CResource {
  VG_REFLECTED_CLASS(CResourceShape)

 public:
  Polygon m_verts;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
