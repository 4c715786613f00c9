#include "engine/sprites/EntitySpriteModifierPosition.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_ABSTRACT_REFLECTED_CLASS(CEntitySpriteModifierPosition, nullptr)
