/*
 * Passes the request on to the scene's own SetAnimTarget when the entity casts to one.
 */
#include "game/flight/AnimTarget.h"

#include "engine/stage/EntityScene.h"

void SetAnimTarget(CEntity* entity, int n, bool immediate) {
  if (CEntityScene* scene = ObjectCast<CEntityScene>(entity)) scene->SetAnimTarget(n, immediate);
}
