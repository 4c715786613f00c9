#include "engine/sprites/EntitySpriteModifierUVs.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_ABSTRACT_REFLECTED_CLASS(CEntitySpriteModifierUVs, nullptr)
