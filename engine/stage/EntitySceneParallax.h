#pragma once

#include "engine/stage/EntityScene.h"

// A scene that gives its subtree a parallax depth: sprites below it are drawn moved
// by that value along z, which a perspective camera turns into depth.
class CEntitySceneParallax : public CEntityScene {
  VG_REFLECTED_CLASS(CEntitySceneParallax)

 public:
  float GetParallaxLayer() const override { return m_parallaxLayer; }
  // "name @ layer".
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  float m_parallaxLayer = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
