#pragma once

#include <cstdint>

#include "engine/scene/EntityRenderable.h"

class CPropertyController;

// A renderable group with its own timeline and an optional render target slot for
// its subtree. Owns its controller. Without a controller the play, pause and time
// operations log a warning and do nothing.
class CEntityScene : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityScene)

 public:
  CEntityScene() = default;
  ~CEntityScene() override;

  // The controller's step first, then the children.
  void Update(float dt) override;
  // Picks a random start time when the controller asks for one, and makes the scene
  // the controller's parent scene when none is set.
  void Start() override;
  // Queues itself, then its children into m_renderTarget (when not 0) instead of target.
  void Render(RenderList& list, const Rect& view, const DrawContext& draw) override;
  // Plays on CEventAnimPlay, pauses on CEventAnimStop, runs to the marker of a
  // CEventAnimSetTarget; everything else takes the default way up the tree.
  int HandleEvent(CEntity* sender, CEvent* event) override;

  void Play();
  void Play(float seconds);
  void Pause();
  void SetTime(float seconds);
  void SetNormalizedTime(float time);
  float GetNormalizedTime();
  // Runs (or with immediate, jumps) to marker number marker.
  void SetAnimTarget(int marker, bool immediate);
  // Plays the scene a path of decimal ids separated by "." leads to from this scene:
  // 0 moves to the parent, any other id to GetEntityById below; "" is this scene.
  // Returns whether a scene with a controller was found.
  bool PlayScene(const char* path);
  // The entity the path leads to (null when an element finds nothing).
  CEntity* FindByIdPath(const char* path);

  uint32_t m_renderTarget = 0;
  CPropertyController* m_propertyController = nullptr;
  bool m_frozen = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
  CPropertyController* ControllerFor(const char* operation);
};
