#pragma once

#include <cstddef>

#include "engine/scene/EntityRenderable.h"

// Prints one property of its parent on screen, through the renderer's debug text.
class CEntityDebugProperty : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityDebugProperty)

 public:
  CEntityDebugProperty();
  void Draw(const Rect& view, const DrawContext& draw) override;

  // The text Draw prints: the parent's property m_property as text, put into m_format.
  // False when there is no parent, a text is missing, the parent's class has no such
  // property, or the format is not exactly one "%s" with no other conversion.
  bool FormatText(char* buffer, size_t size) const;
  // Whether format holds exactly one "%s" and no other conversion ("%%" is a percent sign).
  static bool IsAcceptedFormat(const char* format);

  OwnedText m_property;
  OwnedText m_format;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
