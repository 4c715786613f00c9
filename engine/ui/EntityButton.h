#pragma once

#include "engine/ui/EntityUI.h"

// A button: a rectangle or ellipse hit area of m_width x m_height centred on
// its parent's origin, an over scene run to marker 1 while the pointer is on it
// and back to 0 when it leaves, a tap scene run to marker 1 on a tap, and a tap
// command sent up the tree as a script event.
class CEntityButton : public CEntityUI {
  VG_REFLECTED_CLASS(CEntityButton)

 public:
  enum Shape : int32_t { kRect = 0, kElipse = 1 };

  // False while the inherited alpha is 0; the point (world) is mapped into local space.
  bool HitTest(Vector2 point) override;
  int HandleEvent(CEntity* sender, CEvent* event) override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // The direct child scene with m_id == id (ids <= 0 select nothing), or null.
  CEntity* FindChildScene(int id) const;

  int32_t m_shape = kRect;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_overAnimId = 0;
  int32_t m_tapAnimId = 0;
  OwnedText m_tapCommand;

 private:
  static void Declare(ClassDescriptor& descriptor);
  void AnimateScene(int sceneId, int marker);
  // Sends the tap command to the parent; -1 when there is nothing to send.
  int SendTapCommand();
};
