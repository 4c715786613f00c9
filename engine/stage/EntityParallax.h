#pragma once

#include <cstdint>

#include "engine/scene/Entity.h"

// Moves its direct child scenes with the camera (a sibling camera, else its own
// camera child) for depth: see ApplyParallax. Its layer is absolute, so its
// subtree's layers start from m_layer.
class CEntityParallax : public CEntity {
  VG_REFLECTED_CLASS(CEntityParallax)

 public:
  int GetLayer() const override { return m_layer; }
  // The parallax rule on itself, then the children.
  void Update(float dt) override;

  int32_t m_layer = 100;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// The parallax rule for parent: with c the camera's world position and s its world
// scale, every direct child scene S gets position c x (-S.m_layer / 100), and a scene
// on layer -100 also gets scale 2 s. So layer 0 stays in the world, layer -50 moves
// at half the camera's speed and layer -100 is fixed to the screen. The camera is the
// first camera among parent's siblings (its parent's children), else among its own
// children; without one nothing moves. Returns whether a camera was found.
bool ApplyParallax(CEntity* parent);
