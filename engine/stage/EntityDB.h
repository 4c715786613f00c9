#pragma once

#include "engine/scene/Entity.h"

class CKeyValues;

// Drives its parent scene's animation from one integer of the UI-variable tree:
// the value is the marker the scene runs to. Checks once every m_checkDelta
// seconds (every frame when 0), starting at a random phase so that many such
// entities do not all check in the same frame.
class CEntityDB : public CEntity {
  VG_REFLECTED_CLASS(CEntityDB)

 public:
  CEntityDB();
  void Update(float dt) override;

  // The tree the keys are read from; UiVariables() unless set (tests use their own).
  void SetVariables(const CKeyValues* variables) { variablesOverride = variables; }
  // Runs one check now: true when the key was found and the parent scene was told.
  bool Check();

  OwnedText m_key;
  bool m_animated = true;
  float m_checkDelta = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);

  float countdown;
  const CKeyValues* variablesOverride = nullptr;
};
