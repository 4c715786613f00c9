#include "engine/sound/EntitySound.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySound, nullptr)
