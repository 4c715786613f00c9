#include "game/flight/EntityPointBase.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointBase, nullptr)

void CEntityPointBase::ApplyToGrid(SpaceGridTarget&) {}

void CEntityPointBase::ApplyToCraft(CraftBody&) {}
