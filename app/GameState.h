#pragma once

#include <cstdint>
#include <memory>

#include "core/GrowableArray.h"
#include "engine/scene/EntityRoot.h"
#include "engine/ui/PointerRouter.h"

class CEntity;
class CEntityCamera;
class CEvent;
struct DrawContext;
struct RenderContext;

// One screen of the game. States are registered once and live for the whole
// run; the transition moves them on and off the game's state stack. Each state
// owns an entity tree (its root hands the events that bubble out of the tree to
// the state) and the pointer tracking of that tree's UI entities.
class GameState : public EntityEventListener {
 public:
  struct Timer {
    float dueTime;  // seconds of the state's clock
    int32_t id;
    uint32_t serial;  // order of addition, so that a walk fires only timers older than itself
  };

  GameState();
  ~GameState() override;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // Advances the state's clock by the frame's dt, fires the timers that are due,
  // updates the tree and its view and destroys the entities waiting for removal.
  virtual void Update();
  virtual void OnTimer(int32_t /*timerId*/, float /*dueTime*/) {}
  // Screens fit their cameras to the window here.
  virtual void SetupView(RenderContext* /*frame*/, int /*flags*/, int /*width*/, int /*height*/) {}
  // Records the root's tree into draw's slot, culled by that slot's view.
  virtual void Draw(const DrawContext& draw);
  // Records the state into the frame: its tree in slot 0 unless the state draws elsewhere.
  virtual void Render(const DrawContext& draw);
  // Load and Unload may run on the background loader thread: they must not touch
  // the graphics or sound context (uploads happen in OnEnter on the main thread).
  virtual void Load() {}
  virtual void Unload() {}
  virtual void Upload() {}
  virtual void Unupload() {}
  virtual void OnLeave() { pointerRouter.Reset(); }
  virtual void OnEntered() {}
  virtual void OnLeaveStarted() {}
  virtual void OnEnter() { pointerRouter.Reset(); }
  virtual void OnResume() {}
  virtual void OnResumed() {}
  virtual void OnCoverStarted() {}
  virtual void OnCovered() {}
  // text is null when the typed text was cancelled.
  virtual void OnTextChanged(const char* /*text*/) {}
  virtual void OnTextEntered() {}
  // Pointer positions are view coordinates: the window centre is (0, 0), the
  // viewport's edges are +-1 and y grows upwards. They go to the pointer tracking.
  virtual void OnPointerDown(int pointerId, float x, float y);
  virtual void OnPointerMove(int pointerId, float x, float y);
  virtual void OnPointerUp(int pointerId, float x, float y);
  virtual void OnPointerCancel(int pointerId);
  virtual void OnKeyDown(int /*keyCode*/) {}
  // A key code or a typed character's code.
  virtual void OnKeyUp(int /*keyCode*/) {}
  virtual void OnKeyEvent(int /*code*/, int /*value*/) {}
  // Per-frame update of the state's default view from its camera.
  virtual void UpdateView() {}
  // The state's camera entity, or null (a temporary camera is used then).
  virtual CEntity* GetCamera() { return nullptr; }
  // A command (a script event) goes to OnCommand; returns 0.
  virtual int OnEvent(CEntity* source, CEvent* event);
  virtual int OnCommand(CEntity* /*source*/, CEvent* /*event*/) { return 0; }
  // An opaque state hides (and stops the updates of) the states below it.
  virtual bool IsOpaque() { return true; }
  virtual bool UpdateWhenCovered() { return false; }

  // Events that bubble out of the tree arrive here.
  int HandleEvent(CEntity* sender, CEvent* event) override { return OnEvent(sender, event); }

  // Fires OnTimer(id) once the state's clock has advanced by delay seconds;
  // timers due at the same time fire in the order they were added.
  void AddTimer(int32_t id, float delay);
  // Detaches and destroys entity (a descendant of the root) at the end of the next Update.
  void RemoveEntity(CEntity* entity);
  // The same once the scene's timeline has paused (at once for a scene without one):
  // for one-shot scenes that play out and go.
  void RemoveWhenAnimationEnds(CEntity* scene);

  // Fits the state's camera (or a default camera at the origin when it has none)
  // to the window and sets up render slots firstSlot..lastSlot with it; the frame
  // keeps the viewport size, and the pointer tracking maps view coordinates
  // through the same camera.
  void SetupCameras(RenderContext* frame, int width, int height, int firstSlot, int lastSlot);

  float Time() const { return time; }
  CEntityRoot& Root() { return root; }
  PointerRouter& Pointers() { return pointerRouter; }

 protected:
  void FireDueTimers();
  void DestroyRemovedEntities();

  GrowableArray<Timer> timers;
  float time = 0.0f;
  CEntityRoot root;
  PointerRouter pointerRouter;
  GrowableArray<CEntity*> removals;
  GrowableArray<CEntity*> waitingForAnimation;
  uint32_t nextTimerSerial = 0;
  std::unique_ptr<CEntityCamera> defaultCamera;  // made on first use
};
