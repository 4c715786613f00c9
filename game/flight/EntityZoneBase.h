#pragma once

#include <cstdint>

#include "engine/shapes/EntityShapes.h"

class CraftBody;
class OwnedText;

// A polygon area of a level that acts on the craft once per flight step. Zones
// talk to the level by sending commands (script events) up the entity tree.
class CEntityZoneBase : public CEntityShapePoly {
  VG_REFLECTED_CLASS(CEntityZoneBase)

 public:
  virtual void OnEnter() {}
  virtual void OnExit() {}
  // The zone's effect for one flight step of dt seconds.
  virtual void AffectCraft(CraftBody& body, float dt);
  // Runs the first child's timeline to its anim target n (when it has one).
  virtual void SetChildAnimTarget(int n);
  // Moves the first child's local position to (x, y).
  virtual void AttachChildAt(float x, float y);

  // Whether the craft was inside at the last step (the zones that track it).
  uint8_t inside = 0;

 protected:
  // Sends command as a script event from this zone up the tree; nothing when it is empty.
  void SendCommand(const OwnedText& command);
};
