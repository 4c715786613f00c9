#include "engine/sprites/EntitySpriteModifierColor.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_ABSTRACT_REFLECTED_CLASS(CEntitySpriteModifierColor, nullptr)

Color CEntitySpriteModifierColor::Unpack(uint32_t packed) {
  auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
  return {channel(0), channel(8), channel(16), channel(24)};
}
