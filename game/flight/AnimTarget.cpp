#include "game/flight/AnimTarget.h"

#include "engine/scene/EntityScene.h"

void SetAnimTarget(CEntity* entity, int n, bool immediate) {
  if (CEntityScene* scene = ObjectCast<CEntityScene>(entity)) scene->SetAnimTarget(n, immediate);
}
