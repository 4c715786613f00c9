#include "engine/sprites/EntitySpriteModifierPosition.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/noise/ValueNoise.h"
#include "engine/sprites/EntitySpriteModifierNoisePin.h"
#include "engine/sprites/EntitySpriteModifierNoiseScale.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierNoise, &CEntitySpriteModifierNoise::Declare)

namespace {
constexpr float kMinSpacing = 1.0f;
constexpr float kMaxSpacing = 1024.0f;
constexpr uint32_t kMaxPins = 32;

struct Pin {
  const CEntitySpriteModifierNoisePin* pin;
  Vector2 position;
};
}  // namespace

void CEntitySpriteModifierNoise::Declare(ClassDescriptor& d) {
  using N = CEntitySpriteModifierNoise;
  VG_PROPERTY(d, PropertyVector2, N, m_displacment, "Displacement")->SetNumber(52);
  VG_PROPERTY(d, PropertyVector2, N, m_speed, "Speed")->SetNumber(60);
  VG_PROPERTY(d, PropertyVector2, N, m_offset, "Offset")->SetNumber(68);
  VG_PROPERTY(d, PropertyInt, N, m_seed, "Seed");
  VG_PROPERTY(d, PropertyFloat, N, m_spacing, "Spacing")->SetNumber(80)->SetRange(kMinSpacing, kMaxSpacing, 1.0f);
  VG_PROPERTY(d, PropertyFloat, N, m_h, "H")->SetNumber(84)->SetRange(0.001f, 1.0f, 0.01f);
}

CEntitySpriteModifierNoise::CEntitySpriteModifierNoise() : m_seed(RandomInt(1024)) {}

void CEntitySpriteModifierNoise::Update(float dt) {
  m_offset += m_speed * dt;
  CEntitySpriteModifierPosition::Update(dt);
}

void CEntitySpriteModifierNoise::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  // The pins' world positions, gathered once; a bounded number is honoured.
  Pin pins[kMaxPins];
  uint32_t pinCount = 0;
  const CEntitySpriteModifierNoiseScale* scale = nullptr;
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    if (const auto* pin = ObjectCast<CEntitySpriteModifierNoisePin>(child)) {
      if (pinCount < kMaxPins) pins[pinCount++] = {pin, pin->GetWorldPosition()};
    } else if (const auto* found = ObjectCast<CEntitySpriteModifierNoiseScale>(child)) {
      if (!scale) scale = found;
    }
  }
  const Matrix3 scaleInverse = scale ? scale->GetWorldMatrixInverse() : Matrix3::Identity();
  // The spacing divides: a template value outside its range is held to it.
  const float spacing = std::isfinite(m_spacing) ? std::clamp(m_spacing, kMinSpacing, kMaxSpacing) : 16.0f;
  const float z = static_cast<float>(m_seed);
  for (uint32_t i = 0; i < count; ++i) {
    VertexSprite& v = vertices[i];
    const Vector2 p{v.x, v.y};
    float k = 1.0f;
    for (uint32_t n = 0; n < pinCount && k > 0.0f; ++n) k *= pins[n].pin->Release(pins[n].position, p);
    if (k <= 0.0f) continue;
    const float q = scale ? scale->ScaleAt(scaleInverse, p) : 1.0f;
    const Vector2 g = ValueNoiseGradient3D(v.x / spacing + m_offset.x, v.y / spacing + m_offset.y, z);
    v.x += m_displacment.x * g.x * q * k;
    v.y += m_displacment.y * -g.y * q * k;
  }
}
