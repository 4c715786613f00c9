#include "engine/particles/EntityParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/ConVars.h"
#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/EventParticleBurst.h"
#include "engine/particles/EntityParticleAnimate.h"
#include "engine/particles/EntityParticleModifier.h"
#include "engine/particles/ParticleDrawing.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/render/VertexFormat.h"
#include "engine/resources/PropertyResource.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/PropertyClamp.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleEmitter, &CEntityParticleEmitter::Declare)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = 9.81f;
constexpr float kDegreesToRadians = kPi / 180.0f;

const char* const kSpawnTypeLabels[] = {"Normal", "Super"};
const char* const kSpawnShapeLabels[] = {"Box", "Elipse", "Ring"};
const char* const kVelocityDirLabels[] = {"Fixed", "Outer"};
const char* const kColorNames[CEntityParticleEmitter::kOverLifePoints] = {"m_colorOverLife[0]", "m_colorOverLife[1]",
                                                                          "m_colorOverLife[2]", "m_colorOverLife[3]"};
const char* const kSizeNames[CEntityParticleEmitter::kOverLifePoints] = {"m_sizeOverLife[0]", "m_sizeOverLife[1]",
                                                                         "m_sizeOverLife[2]", "m_sizeOverLife[3]"};

Color Lerp(const Color& a, const Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// The value of a curve of count points (1..4) at life t: the pair around t x (count - 1),
// held to the last pair at and after the end of life.
template <typename T>
T OverLife(const T* points, int32_t count, float t) {
  if (count <= 1) return points[0];
  const float g = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count - 1);
  const int32_t k = std::min(static_cast<int32_t>(g), count - 2);
  return Lerp(points[k], points[k + 1], g - static_cast<float>(k));
}

bool OrderFree(int32_t blendMode) { return blendMode == kBlendAdditive || blendMode == kBlendAlphaAdditive; }

}  // namespace

void CEntityParticleEmitter::Declare(ClassDescriptor& d) {
  using E = CEntityParticleEmitter;
  VG_PROPERTY(d, PropertyEnum, E, m_blendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kBlendModeCount);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, E, m_sprite, "Particle Resource");
  VG_PROPERTY(d, PropertyBool, E, m_frontToBack, "Front to Back");
  VG_PROPERTY(d, PropertyBool, E, m_tickAlways, nullptr);
  VG_PROPERTY(d, PropertyBool, E, m_localSpace, "Local Space");
  VG_PROPERTY(d, PropertyBool, E, m_modifiers, "Modifiers Enabled");
  VG_PROPERTY(d, PropertyEnum, E, m_spawnType, nullptr)->SetLabels(kSpawnTypeLabels, 2);
  VG_PROPERTY(d, PropertyEnum, E, m_spawnShape, nullptr)->SetLabels(kSpawnShapeLabels, 3);
  VG_PROPERTY(d, PropertyVector2, E, m_spawnBox, "Spawn Box");
  VG_PROPERTY(d, PropertyFloat, E, m_spawnRate, "Spawn Rate")->SetRange(0.0f, 120.0f, 0.1f);
  VG_PROPERTY(d, PropertyFloat, E, m_spawnMultiplier, "Spawn Multiplier")->SetRange(0.0f, 10.0f, 0.02f);
  VG_PROPERTY(d, PropertyFloat, E, m_timeMultiplier, "Time Multiplier")->SetRange(0.0f, 10.0f, 0.02f);
  VG_PROPERTY(d, PropertyInt, E, m_maxParticleCount, "Max Particle Count")->SetRange(1.0f, kMaxParticles, 1.0f);
  VG_PROPERTY(d, PropertyFloat, E, m_warmupTime, nullptr)->SetRange(0.0f, 10.0f, 0.1f);
  VG_PROPERTY(d, PropertyFloat, E, m_warmupDelta, nullptr)->SetRange(0.1f, 0.5f, 0.05f);
  VG_PROPERTY(d, PropertyVector2, E, m_pivot, nullptr);
  VG_PROPERTY(d, PropertyFloat, E, m_cone, nullptr)->SetRange(-180.0f, 180.0f, 0.5f);
  VG_PROPERTY(d, PropertyFloat, E, m_coneRange, nullptr)->SetRange(0.0f, 180.0f, 0.25f);
  VG_PROPERTY(d, PropertyFloat, E, m_life, "Life")->SetRange(0.0f, 120.0f, 0.1f);
  VG_PROPERTY(d, PropertyFloat, E, m_lifeRange, nullptr)->SetRange(0.0f, 1.0f, 0.005f);
  VG_PROPERTY(d, PropertyFloat, E, m_size, nullptr)->SetRange(0.0f, 200.0f, 0.25f);
  VG_PROPERTY(d, PropertyFloat, E, m_sizeRange, nullptr)->SetRange(0.0f, 1.0f, 0.005f);
  VG_PROPERTY(d, PropertyFloat, E, m_mass, nullptr)->SetRange(-200.0f, 200.0f, 0.5f);
  VG_PROPERTY(d, PropertyFloat, E, m_velocity, nullptr)->SetRange(0.0f, 500.0f, 0.5f);
  VG_PROPERTY(d, PropertyFloat, E, m_velocityRange, nullptr)->SetRange(0.0f, 1.0f, 0.005f);
  VG_PROPERTY(d, PropertyEnum, E, m_velocityDir, nullptr)->SetLabels(kVelocityDirLabels, 2);
  VG_PROPERTY(d, PropertyFloat, E, m_rotationRate, nullptr)->SetRange(-360.0f, 360.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, E, m_rotationRateRange, nullptr)->SetRange(-360.0f, 360.0f, 1.0f);
  VG_PROPERTY(d, PropertyInt, E, m_colorOverLifePoints, nullptr)->SetRange(1.0f, kOverLifePoints, 1.0f);
  for (int32_t i = 0; i < kOverLifePoints; ++i)
    DeclareProperty<PropertyColor>(d, kColorNames[i], VG_OFFSET_OF(E, m_colorOverLife) + i * sizeof(Color), nullptr);
  VG_PROPERTY(d, PropertyInt, E, m_sizeOverLifePoints, nullptr)->SetRange(1.0f, kOverLifePoints, 1.0f);
  for (int32_t i = 0; i < kOverLifePoints; ++i)
    DeclareProperty<PropertyFloat>(d, kSizeNames[i], VG_OFFSET_OF(E, m_sizeOverLife) + i * sizeof(float), nullptr)
        ->SetRange(0.0f, 10.0f, 0.02f);
  VG_PROPERTY(d, PropertyFloat, E, m_fadeInTime, nullptr)->SetRange(0.0f, 1.0f, 0.005f);
  VG_PROPERTY(d, PropertyFloat, E, m_fadeOutTime, nullptr)->SetRange(0.0f, 1.0f, 0.005f);
  VG_PROPERTY(d, PropertyBool, E, m_motionDeform, nullptr);
  VG_PROPERTY(d, PropertyVector2, E, m_motionDeformScale, nullptr);
  VG_PROPERTY(d, PropertyVector2, E, m_motionDeformVelocity, nullptr);
  VG_PROPERTY(d, PropertyFloat, E, m_damping, nullptr)->SetRange(0.0f, 10.0f, 0.01f);
  VG_PROPERTY(d, PropertyBool, E, m_rotationRandom, nullptr);
  VG_PROPERTY(d, PropertyFloat, E, m_velocityFactor, nullptr)->SetRange(0.0f, 1.0f, 0.01f);
}

CEntityParticleEmitter::CEntityParticleEmitter() {
  for (Color& color : m_colorOverLife) color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void CEntityParticleEmitter::Start() {
  CEntityRenderable::Start();
  ClampTemplateValues();
  EnsureCapacity();
}

void CEntityParticleEmitter::ClampTemplateValues() {
  m_maxParticleCount = ClampProperty(this, "m_maxParticleCount", m_maxParticleCount, 1, kMaxParticles);
  m_colorOverLifePoints = ClampProperty(this, "m_colorOverLifePoints", m_colorOverLifePoints, 1, kOverLifePoints);
  m_sizeOverLifePoints = ClampProperty(this, "m_sizeOverLifePoints", m_sizeOverLifePoints, 1, kOverLifePoints);
  m_warmupDelta = ClampProperty(this, "m_warmupDelta", m_warmupDelta, kMinWarmupDelta, 1e30f);
  m_warmupTime = ClampProperty(this, "m_warmupTime", m_warmupTime, 0.0f, m_warmupDelta * kMaxWarmupSteps);
}

void CEntityParticleEmitter::EnsureCapacity() {
  const uint32_t wanted = static_cast<uint32_t>(std::clamp(m_maxParticleCount, 1, kMaxParticles));
  if (wanted == Capacity()) return;
  particles.assign(wanted, Particle());
  liveCount = 0;
  WarmUp();
}

void CEntityParticleEmitter::WarmUp() {
  const float delta = m_warmupDelta >= kMinWarmupDelta ? m_warmupDelta : kMinWarmupDelta;
  if (!(m_warmupTime > 0.0f)) return;
  const float steps = std::min(std::ceil(m_warmupTime / delta), static_cast<float>(kMaxWarmupSteps));
  const int32_t n = static_cast<int32_t>(steps);
  for (int32_t i = 0; i < n; ++i) Step(m_warmupTime / static_cast<float>(n));
}

void CEntityParticleEmitter::Update(float dt) {
  UpdateChildren(dt);
  EnsureCapacity();
  if (m_tickAlways || GetAlpha() > 0.0f) Step(dt * m_timeMultiplier);
}

void CEntityParticleEmitter::RemoveDead() {
  if (OrderFree(m_blendMode)) {
    for (uint32_t i = 0; i < liveCount;) {
      if (particles[i].age >= 1.0f)
        particles[i] = particles[--liveCount];
      else
        ++i;
    }
    return;
  }
  uint32_t kept = 0;
  for (uint32_t i = 0; i < liveCount; ++i)
    if (particles[i].age < 1.0f) particles[kept++] = particles[i];
  liveCount = kept;
}

void CEntityParticleEmitter::Integrate(Particle& p, float dt, const Color& inherited, float scaleX) const {
  const float t = p.age;
  const int32_t colorPoints = std::clamp(m_colorOverLifePoints, 1, kOverLifePoints);
  const int32_t sizePoints = std::clamp(m_sizeOverLifePoints, 1, kOverLifePoints);
  Color color = OverLife(m_colorOverLife, colorPoints, t);
  if (t < m_fadeInTime)
    color.a *= t / m_fadeInTime;
  else if (t > 1.0f - m_fadeOutTime)
    color.a *= 1.0f - (t - 1.0f + m_fadeOutTime) / m_fadeOutTime;
  const float factor = OverLife(m_sizeOverLife, sizePoints, t);
  p.position += p.velocity * dt;
  p.color = PackVertexColor(inherited * color);
  p.size = p.baseSize * factor * scaleX;
  p.velocity.y += m_mass * kGravity * dt;
  p.velocity *= 1.0f - std::min(1.0f, dt * m_damping);
  p.age += dt * p.ageRate;
  p.rotation += dt * p.rotationRate;
}

void CEntityParticleEmitter::CollectModifiers() {
  modifiers.Clear();
  for (CEntity* child = m_firstChild; child; child = child->m_nextSibling)
    if (CEntityParticleModifier* modifier = ObjectCast<CEntityParticleModifier>(child))
      if (modifier->m_enabled) modifiers.Append(modifier);
}

float CEntityParticleEmitter::SpawnCountAfter(float dt) {
  if (!(m_spawnMultiplier > 0.0f)) return 0.0f;
  spawnAccumulator += dt;
  const float rate = std::max(0.0f, m_spawnMultiplier * m_spawnRate);
  if (!(spawnAccumulator * rate > 1.0f)) return 0.0f;
  const float n = std::floor(spawnAccumulator * rate);
  spawnAccumulator -= n / rate;
  return n;
}

void CEntityParticleEmitter::Step(float dt) {
  if (particles.empty()) return;
  RemoveDead();
  const Color inherited = GetColor();
  const float scaleX = GetWorldScale().x;
  for (uint32_t i = 0; i < liveCount; ++i) Integrate(particles[i], dt, inherited, scaleX);
  if (m_modifiers) {
    CollectModifiers();
    for (uint32_t i = 0; i < modifiers.Count(); ++i) modifiers[i]->ModifyParticles(*this, dt);
  }
  const float wanted = SpawnCountAfter(dt);
  const uint32_t first = liveCount;
  // Held to the free room as a float: a huge rate never reaches an integer conversion.
  Spawn(static_cast<uint32_t>(std::min(wanted, static_cast<float>(Capacity() - liveCount))));
  if (m_modifiers && liveCount > first)
    for (uint32_t i = 0; i < modifiers.Count(); ++i) modifiers[i]->OnSpawned(*this, first, dt);
}

void CEntityParticleEmitter::Spawn(uint32_t count) {
  const uint32_t room = Capacity() - liveCount;
  const CEntityParticleEmitter* source =
      m_spawnType == kSpawnSuper ? ObjectCast<CEntityParticleEmitter>(m_parent) : nullptr;
  const Vector2 scale = GetWorldScale();
  const Vector2 halfExtents{scale.x * m_spawnBox.x, scale.y * m_spawnBox.y};
  const float speedBase = m_velocity * scale.Length() / std::numbers::sqrt2_v<float>;
  lastSpawnPosition = GetWorldPosition();
  if (source) {
    // One particle per parent particle, as many rounds as fit.
    const uint32_t parents = source->LiveCount();
    const uint32_t n = parents ? parents * std::min(count, room / parents) : 0;
    for (uint32_t k = 0; k < n; ++k) {
      const Particle& parent = source->Particles()[k % parents];
      SpawnOne(particles[liveCount++], parent.position, parent.rotation, halfExtents, speedBase);
    }
    return;
  }
  const Vector2 origin = m_localSpace ? Vector2() : lastSpawnPosition;
  const float turn = m_localSpace ? 0.0f : GetWorldRotation() * kDegreesToRadians;
  const uint32_t n = std::min(count, room);
  for (uint32_t k = 0; k < n; ++k) SpawnOne(particles[liveCount++], origin, turn, halfExtents, speedBase);
}

void CEntityParticleEmitter::SpawnOne(Particle& p, Vector2 origin, float turn, Vector2 half, float speedBase) const {
  Vector2 offset;
  if (m_spawnShape == kShapeElipse || m_spawnShape == kShapeRing) {
    const float u1 = RandomFloat(0.0f, 1.0f), u2 = RandomFloat(0.0f, 1.0f), u3 = RandomFloat(0.0f, 1.0f);
    float rho = u1 + u2;
    if (rho > 1.0f) rho = 2.0f - rho;
    const float theta = u3 * 2.0f * kPi;
    if (m_spawnShape == kShapeElipse) {
      offset = {half.x * rho * std::cos(theta), half.y * rho * std::sin(theta)};
    } else {
      const float radius = half.x + (half.y - half.x) * rho;
      offset = {radius * std::cos(theta), radius * std::sin(theta)};
    }
  } else {
    offset = {RandomFloat(-half.x, half.x), RandomFloat(-half.y, half.y)};
  }
  const float c = std::cos(turn), s = std::sin(turn);
  p = Particle();
  p.position = origin + Vector2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
  const float outward = m_velocityDir == kVelocityOuter ? std::atan2(offset.y, offset.x) - kPi / 2.0f : 0.0f;
  p.ageRate = 1.0f / ((RandomFloat(0.0f, m_lifeRange) + 1.0f) * m_life);
  p.baseSize = (RandomFloat(0.0f, m_sizeRange) + 1.0f) * m_size;
  p.size = p.baseSize * m_sizeOverLife[0];
  p.rotationRate = (RandomFloat(-m_rotationRateRange, m_rotationRateRange) + m_rotationRate) * kDegreesToRadians;
  p.rotation = m_rotationRandom ? RandomFloat(0.0f, 2.0f * kPi) : 0.0f;
  const float phi = (RandomFloat(-m_coneRange, m_coneRange) + m_cone) * kDegreesToRadians + outward + turn;
  const float speed = (RandomFloat(0.0f, m_velocityRange) + 1.0f) * speedBase;
  p.velocity = {-std::sin(phi) * speed, std::cos(phi) * speed};
  Color start = m_colorOverLife[0];
  start.a = 0.0f;  // visible from its first integration on
  p.color = PackVertexColor(start);
}

void CEntityParticleEmitter::Burst() {
  EnsureCapacity();
  const float wanted = std::floor(m_spawnRate);
  if (!(wanted > 0.0f)) return;
  const uint32_t first = liveCount;
  Spawn(static_cast<uint32_t>(std::min(wanted, static_cast<float>(Capacity() - liveCount))));
  if (!m_modifiers || liveCount == first) return;
  CollectModifiers();
  for (uint32_t i = 0; i < modifiers.Count(); ++i) modifiers[i]->OnSpawned(*this, first, 0.0f);
}

int CEntityParticleEmitter::HandleEvent(CEntity* sender, CEvent* event) {
  if (ObjectCast<CEventParticleBurst>(event)) {
    Burst();
    return 0;
  }
  return CEntityRenderable::HandleEvent(sender, event);
}

void CEntityParticleEmitter::SheetGrid(uint32_t& sets, uint32_t& frames) const {
  sets = frames = 1;
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    if (const auto* animate = ObjectCast<CEntityParticleAnimate>(child)) {
      sets = animate->Sets();
      frames = animate->Frames();
      return;
    }
  }
}

void CEntityParticleEmitter::Draw(const Rect&, const DrawContext& draw) {
  const ParticleLook look{m_sprite.Get(), m_blendMode, m_frontToBack, m_localSpace, m_pivot};
  DrawParticles(*this, *this, look, draw);
}

Rect CEntityParticleEmitter::GetLocalBounds() const {
  return Rect(-m_spawnBox.x, -m_spawnBox.y, m_spawnBox.x, m_spawnBox.y);
}

Rect CEntityParticleEmitter::GetWorldBounds() const {
  if (!liveCount) return CEntityRenderable::GetWorldBounds();
  return ParticleWorldBounds(*this, m_localSpace, GetWorldMatrix());
}

void CEntityParticleEmitter::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityRenderable::DebugDraw(draw, flags);
  if (!draw.debug || r_show_particles.intValue == 0) return;
  const Matrix3 world = m_localSpace ? GetWorldMatrix() : Matrix3::Identity();
  constexpr uint32_t kCrossColor = 0xFFFFCC33u;
  for (uint32_t i = 0; i < liveCount; ++i) {
    const Particle& p = particles[i];
    const float half = std::max(p.size / 2.0f, 1.0f);
    draw.debug->DebugLine(world.TransformPoint(p.position - Vector2(half, 0.0f)),
                          world.TransformPoint(p.position + Vector2(half, 0.0f)), kCrossColor);
    draw.debug->DebugLine(world.TransformPoint(p.position - Vector2(0.0f, half)),
                          world.TransformPoint(p.position + Vector2(0.0f, half)), kCrossColor);
  }
}

const char* CEntityParticleEmitter::GetDebugClassName(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "Emitter");
  return buffer;
}

const char* CEntityParticleEmitter::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%s", m_sprite.Get() ? m_sprite->GetName() : "");
  return buffer;
}
