#include "engine/scene/Entity.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/MethodDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/Event.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/EntityBounds.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/PropertyEntity.h"
#include "engine/scene/RenderList.h"
#include "engine/scene/SceneSeams.h"

VG_DEFINE_REFLECTED_CLASS(CEntity, &CEntity::Declare)

void CEntity::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyUInt16, CEntity, m_uid, "Uid");
  VG_PROPERTY(d, PropertyUInt16, CEntity, m_id, "Id");
  VG_PROPERTY(d, PropertyEntity, CEntity, m_parent, nullptr);
  VG_PROPERTY(d, PropertyText, CEntity, m_name, nullptr);
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetRoot", +[](CEntity& e) { return e.GetRoot(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetRootConst", +[](CEntity& e) { return e.GetRoot(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetParent", +[](CEntity& e) { return e.m_parent; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetEntityById", +[](CEntity& e, int id) { return e.GetEntityById(id); }));
}

CEntity* NextInSubtree(const CEntity* root, CEntity* node, bool skipChildren) {
  if (!skipChildren && node->m_firstChild) return node->m_firstChild;
  while (node && node != root) {
    if (node->m_nextSibling) return node->m_nextSibling;
    node = node->m_parent;
  }
  return nullptr;
}

CEntity::~CEntity() {
  // Children first to last, each subtree before the next, deepest first. Done
  // without recursion so that a very deep tree cannot exhaust the stack: every
  // entity deleted here has no children left.
  CEntity* node = m_firstChild;
  while (node) {
    if (node->m_firstChild) {
      node = node->m_firstChild;
      continue;
    }
    CEntity* parent = node->m_parent;
    parent->m_firstChild = node->m_nextSibling;
    delete node;
    node = parent == this ? m_firstChild : parent;
  }
}

void CEntity::AttachTo(CEntity* parent) {
  if (!parent) return;
  // A tree with a loop would make every walk endless (bad data can ask for one, for
  // example a template entry that names itself or its own child as its parent).
  // Only an entity with children can have the new parent below it, so the walk
  // up is skipped for leaves (building a deep chain stays linear).
  bool belowItself = parent == this;
  for (const CEntity* a = parent; a && m_firstChild && !belowItself; a = a->m_parent) belowItself = a == this;
  if (belowItself) {
    Log(kLogEditor, kLogError, "Entity uid %u cannot be attached below itself\n", static_cast<unsigned>(m_uid));
    return;
  }
  // An entity listed under two parents would be destroyed twice.
  if (m_parent) Detach();
  m_parent = parent;
  m_nextSibling = nullptr;
  CEntity** link = &parent->m_firstChild;
  while (*link) link = &(*link)->m_nextSibling;
  *link = this;
}

void CEntity::Detach() {
  if (!m_parent) return;
  for (CEntity** link = &m_parent->m_firstChild; *link; link = &(*link)->m_nextSibling) {
    if (*link == this) {
      *link = m_nextSibling;
      m_parent = nullptr;
      m_nextSibling = nullptr;
      return;
    }
  }
}

CEntity* CEntity::GetEntityById(int id) {
  for (CEntity* node = this; node; node = NextInSubtree(this, node))
    if (node->m_id == id) return node;
  return nullptr;
}

uint32_t CEntity::GetEntitiesById(int id, GrowableArray<CEntity*>& found) {
  for (CEntity* node = this; node; node = NextInSubtree(this, node))
    if (node->m_id == id) found.Append(node);
  return found.Count();
}

Matrix3 CEntity::GetWorldMatrix() const { return m_parent ? m_parent->GetWorldMatrix() : Matrix3::Identity(); }

Matrix3 CEntity::GetWorldMatrixInverse() const {
  const Matrix3 w = GetWorldMatrix();
  const float(&m)[3][3] = w.m;
  Matrix3 c;  // cofactors
  c.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  c.m[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  c.m[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  c.m[1][0] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  c.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  c.m[1][2] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  c.m[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  c.m[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  c.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  const float det = m[0][0] * c.m[0][0] + m[0][1] * c.m[0][1] + m[0][2] * c.m[0][2];
  if (det == 0.0f) return w;
  Matrix3 inverse;  // the transposed cofactors over the determinant
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse.m[i][j] = c.m[j][i] / det;
  return inverse;
}

Vector2 CEntity::GetWorldPosition() const { return GetWorldMatrix().Translation(); }

float CEntity::GetWorldRotation() const {
  const Matrix3 w = GetWorldMatrix();
  return std::atan2(w.m[1][0], w.m[0][0]) * (-180.0f / std::numbers::pi_v<float>);
}

Vector2 CEntity::GetWorldScale() const {
  const Matrix3 w = GetWorldMatrix();
  return {Vector2(w.m[0][0], w.m[0][1]).Length(), Vector2(w.m[1][0], w.m[1][1]).Length()};
}

int CEntity::GetLayer() const { return m_parent ? m_parent->GetLayer() : 0; }
Color CEntity::GetColor() const { return m_parent ? m_parent->GetColor() : Color(1, 1, 1, 1); }
float CEntity::GetAlpha() const { return m_parent ? m_parent->GetAlpha() : 1.0f; }
float CEntity::GetParallaxLayer() const { return m_parent ? m_parent->GetParallaxLayer() : 0.0f; }

void CEntity::Update(float dt) { UpdateChildren(dt); }

void CEntity::UpdateChildren(float dt) {
  for (CEntity* child = m_firstChild; child; child = child->m_nextSibling) child->Update(dt);
}

void CEntity::Start() {}

void CEntity::Render(RenderList& list, const Rect& view, const DrawContext& draw) {
  if (OutsideView(view)) return;
  RenderChildren(list, view, draw);
}

bool CEntity::OutsideView(const Rect& view) const {
  const Rect bounds = GetWorldBounds();
  return !IsEmptyRect(bounds) && BoundsMissView(bounds, view);
}

void CEntity::DebugDraw(const DrawContext&, uint32_t) {}
void CEntity::Draw(const Rect&, const DrawContext&) {}

bool CEntity::PlaySoundEvent(CEntity* receiver, CEvent* event) {
  if (!event->PlaysSound()) return false;
  if (SoundEventPlayer* player = GetSoundEventPlayer()) player->PlaySoundEvent(receiver, event);
  return true;
}

int CEntity::PassToParent(CEntity* sender, CEvent* event) {
  return m_parent ? m_parent->HandleEvent(sender, event) : 0;
}

int CEntity::HandleEvent(CEntity* sender, CEvent* event) {
  if (!event) return 0;
  if (PlaySoundEvent(this, event)) return 0;
  return PassToParent(sender, event);
}

Rect CEntity::GetLocalBounds() const {
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling)
    if (child->IsA(CEntityBounds::StaticClass())) return child->GetLocalBounds();
  Rect bounds = kUnitBox;
  const Matrix3 toLocal = GetWorldMatrixInverse();
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    if (!child->IsA(CEntityPlacable::StaticClass())) continue;
    const Rect childBox = TransformRect(child->GetLocalBounds(), child->GetWorldMatrix() * toLocal);
    bounds = UnionRect(bounds, childBox);
  }
  return bounds;
}

Rect CEntity::GetWorldBounds() const {
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling)
    if (child->IsA(CEntityBounds::StaticClass())) return child->GetWorldBounds();
  Rect bounds = kEmptyRect;
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    const Rect childBounds = child->GetWorldBounds();
    if (!IsEmptyRect(childBounds)) bounds = UnionRect(bounds, childBounds);
  }
  return bounds;
}

void CEntity::RenderChildren(RenderList& list, const Rect& view, const DrawContext& draw) {
  for (CEntity* child = m_firstChild; child; child = child->m_nextSibling) child->Render(list, view, draw);
}

const char* CEntity::GetDebugClassName(char* buffer, size_t size) const {
  const char* name = GetClassName();
  const size_t length = strlen(name);
  if (size) snprintf(buffer, size, "%s", name + (length >= 7 ? 7 : length));
  return buffer;
}

const char* CEntity::GetDebugName(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%s", m_name.CStr());
  return buffer;
}

const char* CEntity::GetDebugInfo(char* buffer, size_t size) const {
  if (!size) return buffer;
  if (m_templateName.IsSet())
    snprintf(buffer, size, "[%s]", m_templateName.Get());
  else
    buffer[0] = '\0';
  return buffer;
}

const char* CEntity::GetDebugTemplate(char* buffer, size_t size) const {
  if (!size) return buffer;
  buffer[0] = '\0';
  for (const CEntity* node = this; node; node = node->m_parent)
    if (node->m_templateName.IsSet()) {
      snprintf(buffer, size, "Template: %s\n", node->m_templateName.Get());
      break;
    }
  return buffer;
}

CEntity* CEntity::GetRoot() {
  CEntity* node = this;
  while (node->m_parent) node = node->m_parent;
  return node;
}

const CEntity* CEntity::GetRoot() const { return const_cast<CEntity*>(this)->GetRoot(); }
