#pragma once

#include <cstddef>
#include <cstdint>

#include "core/reflection/PropertyDescriptor.h"

// Kind 9: a member holding a list. Templates and description files give it a
// block whose children, in order, are the elements: a text element is read
// with SetElement, a block element describes the object ElementObject returns
// (lists of objects held by value). Written as the element texts separated by
// ", ".
class PropertyArray : public PropertyDescriptor {
 public:
  PropertyKind GetKind() const override { return kPropertyResourceArray; }
  // Arrays are set from blocks, never from one text.
  bool FromString(CObject*, const char*) const override { return false; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;

  virtual uint32_t ElementCount(const CObject* object) const = 0;
  // Empties the list and makes it count default elements long.
  virtual void Resize(CObject* object, uint32_t count) const = 0;
  // Sets element index from text; false when the text gives no value.
  virtual bool SetElement(CObject* object, uint32_t index, const char* text) const = 0;
  virtual char* ElementToString(const CObject* object, uint32_t index, char* buffer, size_t size) const = 0;
  // The object held by element index, for lists of objects; none for lists of values.
  virtual CObject* ElementObject(CObject*, uint32_t) const { return nullptr; }
};
