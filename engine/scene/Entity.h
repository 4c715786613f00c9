#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Color.h"
#include "core/GrowableArray.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/Vector2.h"
#include "core/reflection/Object.h"
#include "core/reflection/OwnedText.h"

class CEvent;
class RenderList;
struct DrawContext;

// The scene node. An entity owns its children (a singly linked list in
// insertion order) and its two texts; it carries a 16-bit uid for references
// inside templates, a 16-bit user id for look-ups and a name for path look-ups.
// Transforms, layer, colour and alpha are inherited down the tree and
// recomputed on every query. Destroying an entity destroys its subtree but does
// not unlink it: whoever destroys a non-root entity calls Detach first.
class CEntity : public CObject {
  VG_REFLECTED_CLASS(CEntity)

 public:
  CEntity() = default;
  ~CEntity() override;

  // Appends this entity after parent's last child (leaving a previous parent first).
  // Refused, with a log line, when parent is this entity or lies below it.
  virtual void AttachTo(CEntity* parent);
  // Unlinks this entity from its parent's children; nothing when it has no parent or is not listed.
  virtual void Detach();
  // Depth-first pre-order search of the subtree, this entity first.
  virtual CEntity* GetEntityById(int id);
  // Appends every entity of the subtree whose id matches (pre-order); returns the array's count.
  virtual uint32_t GetEntitiesById(int id, GrowableArray<CEntity*>& found);

  // A plain entity has no transform of its own: its parent's, or identity at a root.
  virtual Matrix3 GetWorldMatrix() const;
  // Inverse by cofactors; a singular matrix is returned unchanged.
  virtual Matrix3 GetWorldMatrixInverse() const;
  virtual Vector2 GetWorldPosition() const;
  // Degrees, counter-clockwise.
  virtual float GetWorldRotation() const;
  virtual Vector2 GetWorldScale() const;
  virtual int GetLayer() const;
  virtual Color GetColor() const;
  virtual float GetAlpha() const;
  virtual float GetParallaxLayer() const;

  // One frame step; dt is the frame's delta time in seconds.
  virtual void Update(float dt);
  virtual void UpdateChildren(float dt);
  // Called once on a new subtree, parent before children, before it is attached.
  virtual void Start();
  // Culls by world bounds against view and queues drawable entities into list,
  // in draw's slot unless the entity names one of its own.
  virtual void Render(RenderList& list, const Rect& view, const DrawContext& draw);
  // Gizmos of this entity (not its children) into draw's debug sink; flags are kDebugDraw*.
  virtual void DebugDraw(const DrawContext& draw, uint32_t flags);
  // Draws this entity (not its children) for one render-list entry, into draw's slot.
  virtual void Draw(const Rect& view, const DrawContext& draw);
  // Plays sound events itself (returning 0) and passes every other event, with the same
  // sender, to the parent; 0 at a root.
  virtual int HandleEvent(CEntity* sender, CEvent* event);
  virtual Rect GetLocalBounds() const;
  virtual Rect GetWorldBounds() const;
  virtual void RenderChildren(RenderList& list, const Rect& view, const DrawContext& draw);
  virtual const char* GetDebugClassName(char* buffer, size_t size) const;
  virtual const char* GetDebugName(char* buffer, size_t size) const;
  virtual const char* GetDebugInfo(char* buffer, size_t size) const;
  virtual const char* GetDebugTemplate(char* buffer, size_t size) const;

  // The topmost ancestor, or this entity.
  CEntity* GetRoot();
  const CEntity* GetRoot() const;

  CEntity* m_parent = nullptr;
  CEntity* m_firstChild = nullptr;
  CEntity* m_nextSibling = nullptr;
  uint16_t m_uid = 0;
  uint16_t m_id = 0;
  OwnedText m_name;
  // Set on the root of every template instance to the template's name.
  OwnedText m_templateName;

 protected:
  // Plays a sound event through the sound seam; false when event is not a sound event.
  static bool PlaySoundEvent(CEntity* receiver, CEvent* event);
  // Passes an event up to the parent (0 at a root).
  int PassToParent(CEntity* sender, CEvent* event);
  // Whether the world bounds miss view; a subtree without bounds of its own is never outside.
  bool OutsideView(const Rect& view) const;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// The next entity after node in a pre-order walk of root's subtree, or null at the end.
// With skipChildren the walk does not enter node's children. Walks by parent links, so
// deep trees need no recursion.
CEntity* NextInSubtree(const CEntity* root, CEntity* node, bool skipChildren = false);
