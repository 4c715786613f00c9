#include "engine/stage/EntityParallax.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParallax, &CEntityParallax::Declare)

void CEntityParallax::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyInt, CEntityParallax, m_layer, nullptr); }

namespace {
const CEntity* FirstCameraChild(const CEntity* parent) {
  if (!parent) return nullptr;
  for (const CEntity* child = parent->m_firstChild; child; child = child->m_nextSibling)
    if (child->IsA(CEntityCamera::StaticClass())) return child;
  return nullptr;
}
}  // namespace

bool ApplyParallax(CEntity* parent) {
  if (!parent) return false;
  const CEntity* camera = FirstCameraChild(parent->m_parent);
  if (!camera) camera = FirstCameraChild(parent);
  if (!camera) return false;
  const Vector2 c = camera->GetWorldPosition();
  const Vector2 s = camera->GetWorldScale();
  for (CEntity* child = parent->m_firstChild; child; child = child->m_nextSibling) {
    CEntityScene* scene = ObjectCast<CEntityScene>(child);
    if (!scene) continue;
    scene->m_position = c * (static_cast<float>(-scene->m_layer) / 100.0f);
    if (scene->m_layer == -100) scene->m_scale = s * 2.0f;
  }
  return true;
}

void CEntityParallax::Update(float dt) {
  ApplyParallax(this);
  UpdateChildren(dt);
}
