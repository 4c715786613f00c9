#pragma once

#include "engine/stage/EntityScene.h"

// A scene with a size (world units) for list items and UI layout.
class CEntitySceneUI : public CEntityScene {
  VG_REFLECTED_CLASS(CEntitySceneUI)

 public:
  // Fills the rectangle -w/2..w/2, -h/2..h/2.
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  float m_width = 0.0f;
  float m_height = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
