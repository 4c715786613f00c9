#include "engine/stage/EntityDB.h"

#include "core/KeyValues.h"
#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "engine/scene/SceneSeams.h"
#include "engine/scene/UiVariables.h"
#include "engine/stage/EntityScene.h"

VG_DEFINE_REFLECTED_CLASS(CEntityDB, &CEntityDB::Declare)

void CEntityDB::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyText, CEntityDB, m_key, nullptr);
  VG_PROPERTY(d, PropertyBool, CEntityDB, m_animated, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityDB, m_checkDelta, nullptr);
}

CEntityDB::CEntityDB() : countdown(RandomFloat(0.0f, 1.0f)) {
  if (!(countdown < 1.0f)) countdown = 0.0f;
}

void CEntityDB::Update(float dt) {
  UpdateChildren(dt);
  if (m_checkDelta > 0.0f) {
    countdown -= dt / m_checkDelta;
    if (countdown > 0.0f) return;
    countdown += 1.0f;
  }
  Check();
}

bool CEntityDB::Check() {
  if (!m_key.IsSet() || !m_parent) return false;
  CEntityScene* scene = ObjectCast<CEntityScene>(m_parent);
  if (!scene) return false;
  const CKeyValues& variables = variablesOverride ? *variablesOverride : UiVariables();
  const CKeyValues* node = variables.FindPath(m_key.Get());
  // The variables are integers; a node of another kind counts as missing.
  if (!node || (node->Type() != KeyValueType::Int && node->Type() != KeyValueType::Bool)) return false;
  const int marker = node->Type() == KeyValueType::Int ? node->IntValue() : (node->BoolValue() ? 1 : 0);
  if (SceneMarkerAnimator* animator = GetSceneMarkerAnimator())
    animator->AnimateToMarker(m_parent, marker, !m_animated);
  else
    scene->SetAnimTarget(marker, !m_animated);
  return true;
}
