#pragma once

#include "core/Polygon.h"
#include "core/reflection/PropertyArray.h"

// Kind 9 over a Polygon member: only the outline's vertices are read and
// written, each in the "x;y" form; preparation happens when the shape starts.
class PropertyPolygon final : public PropertyArray {
 public:
  using Value = Polygon;
  uint32_t GetSize() const override { return sizeof(Polygon); }
  bool Equals(const CObject* a, const CObject* b) const override;
  uint32_t ElementCount(const CObject* object) const override { return Member<Polygon>(object).vertices.Count(); }
  // Refuses more than Polygon::kMaxVertices vertices (the list is left empty).
  void Resize(CObject* object, uint32_t count) const override;
  bool SetElement(CObject* object, uint32_t index, const char* text) const override;
  char* ElementToString(const CObject* object, uint32_t index, char* buffer, size_t size) const override;
};
