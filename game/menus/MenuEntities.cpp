/*
 * Lets menu screens change template entities by path: the helpers look the entity up, cast it to
 * the class they need and act only when both succeed.
 */
#include "game/menus/MenuEntities.h"

#include <cstdarg>
#include <cstdio>

#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "engine/ui/EntityButton.h"

void SetMenuText(CEntity* root, const char* path, const char* format, ...) {
  CEntity* found = root ? FindByPath(root, path) : nullptr;
  auto* text = found ? ObjectCast<CEntityText>(found) : nullptr;
  // Left before va_start, so no va_end is owed here.
  if (!text) return;
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts longer text and still terminates it.
  vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  text->m_string.Set(buffer);
}

void AnimateScene(CEntity* entity, int marker, bool animate) {
  auto* scene = entity ? ObjectCast<CEntityScene>(entity) : nullptr;
  // A scene without a property controller has no timeline to run. SetAnimTarget's second argument
  // asks for a jump, hence the negation.
  if (scene && scene->m_propertyController) scene->SetAnimTarget(marker, !animate);
}

void AnimateMenuScene(CEntity* root, const char* path, int marker, bool animate) {
  AnimateScene(root ? FindByPath(root, path) : nullptr, marker, animate);
}

CEntityButton* FirstButtonBelow(CEntity* entity) {
  if (!entity) return nullptr;
  CEntity* found = FindFirstByClass(entity, CEntityButton::StaticClass());
  return found ? ObjectCast<CEntityButton>(found) : nullptr;
}

void SetMenuVisible(CEntity* root, const char* path, bool visible) {
  CEntity* found = root ? FindByPath(root, path) : nullptr;
  auto* renderable = found ? ObjectCast<CEntityRenderable>(found) : nullptr;
  if (renderable) renderable->m_visible = visible;
}
