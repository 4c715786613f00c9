/*
 * Steers particles along a noise field that drifts and changes over time. Update advances the
 * offset and the time; ModifyParticles then samples FieldAt at each particle and pulls its
 * velocity towards the result. FieldAt turns a position into lattice coordinates and the time into
 * a slice and a fraction, then sums octaves of the chosen noise. DebugDraw samples the same
 * function, so its lines show the field without m_force.
 */
#include "engine/particles/EntityParticleVectorField.h"

#include <algorithm>
#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/noise/ValueNoise.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/PropertyClamp.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleVectorField, &CEntityParticleVectorField::Declare)

namespace {

const char* const kNoiseLabels[] = {"Fine",  "qfPerlinNoise32",   "qfPerlinNoise8",
                                    "Value", "DNoiseDerivatives", "DNoiseValues"};
constexpr float kMinH = 0.001f;
// Lattice coordinates are held here before any integer conversion.
constexpr float kCoordinateLimit = 1.0e7f;

// The value noise mapped to about 0..1.
float Normalised(float x, float y, int32_t seed) { return (ValueNoise2D(x, y, seed) + 0.7f) / 1.4f; }

// The backward differences of the normalised noise at (x, y).
Vector2 Slope(float x, float y, int32_t seed, float h) {
  // Both differences share this sample, so a slope costs three noise lookups; h is a divisor and
  // must not be zero.
  const float here = Normalised(x, y, seed);
  return {(here - Normalised(x - h, y, seed)) / h, (here - Normalised(x, y - h, seed)) / h};
}

// Floors the time to a whole slice, so -0.25 gives slice -1 and leaves a fraction of 0.75.
// Converting an out-of-range float to an integer is undefined, hence the limits; the negated first
// test sends NaN to INT32_MIN.
int32_t SliceOf(float time) {
  const double slice = std::floor(static_cast<double>(time));
  if (!(slice > -2147483648.0)) return INT32_MIN;
  if (!(slice < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(slice);
}

}  // namespace

void CEntityParticleVectorField::Declare(ClassDescriptor& d) {
  using V = CEntityParticleVectorField;
  VG_PROPERTY(d, PropertyInt, V, m_spacing, nullptr);
  VG_PROPERTY(d, PropertyFloat, V, m_h, nullptr)->SetRange(0.001f, 1.0f, 0.01f);
  VG_PROPERTY(d, PropertyInt, V, m_seed, nullptr);
  VG_PROPERTY(d, PropertyFloat, V, m_force, nullptr)->SetRange(-512.0f, 512.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, V, m_alpha, nullptr)->SetRange(0.001f, 1.0f, 0.01f);
  VG_PROPERTY(d, PropertyVector2, V, m_speed, nullptr);
  VG_PROPERTY(d, PropertyVector2, V, m_offset, nullptr);
  VG_PROPERTY(d, PropertyFloat, V, m_timeSpeed, nullptr);
  VG_PROPERTY(d, PropertyFloat, V, m_time, nullptr);
  VG_PROPERTY(d, PropertyInt, V, m_octaves, nullptr)->SetRange(1.0f, 4.0f, 1.0f);
  VG_PROPERTY(d, PropertyInt, V, m_viewSamples, nullptr)->SetRange(1.0f, 8.0f, 1.0f);
  VG_PROPERTY(d, PropertyEnum, V, m_noise, nullptr)->SetLabels(kNoiseLabels, 6);
}

void CEntityParticleVectorField::Start() {
  CEntityParticleModifier::Start();
  // The spacing divides positions and m_h divides the noise differences, so both are held above
  // zero.
  m_spacing = ClampProperty(this, "m_spacing", m_spacing, 1, INT32_MAX);
  m_h = ClampProperty(this, "m_h", m_h, kMinH, 1e30f);
}

void CEntityParticleVectorField::Update(float dt) {
  UpdateChildren(dt);
  m_offset += m_speed * dt;
  m_time += dt * m_timeSpeed;
}

Vector2 CEntityParticleVectorField::Octave(float x, float y, int32_t seed, float t, float h) const {
  // Adding as unsigned lets the largest seed wrap, where signed overflow would be undefined.
  const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
  switch (m_noise) {
    case kNoiseValue: {
      // The slope itself rather than its curl: flow away from the noise's highs.
      const Vector2 a = Slope(x, y, seed, h), b = Slope(x, y, next, h);
      return a + (b - a) * t;
    }
    case kNoisePerlin32:
    case kNoisePerlin8:
    case kNoiseDerivatives:
    case kNoiseValues: {
      // The 3-D noise moves through its third axis with the slices instead of blending two seeds.
      const Vector2 g = ValueNoiseGradient3D(x, y, static_cast<float>(seed & 0xFFFF) + t) * 0.5f;
      return m_noise == kNoiseValues ? g : Vector2(g.y, -g.x);
    }
    default: {
      const Vector2 a = Slope(x, y, seed, h), b = Slope(x, y, next, h);
      // A quarter turn of the slope gives a flow that runs along the noise's contours instead of
      // towards its highs or lows, so particles swirl rather than gather.
      const Vector2 curlA{a.y, -a.x}, curlB{b.y, -b.x};
      return curlA + (curlB - curlA) * t;
    }
  }
}

Vector2 CEntityParticleVectorField::FieldAt(Vector2 position) const {
  const float spacing = static_cast<float>(std::max(m_spacing, 1));
  // Checked again here because the property may change after Start; the comparison also replaces
  // NaN with the minimum.
  const float h = m_h >= kMinH ? m_h : kMinH;
  const int32_t slice = SliceOf(m_time);
  const float t = std::isfinite(m_time) ? m_time - static_cast<float>(slice) : 0.0f;
  // With m_seed = 10 and m_time = 2.75 the seed is 12 and t is 0.75, so the two-seed noises are
  // three quarters of the way to seed 13. At time 3 the seed is 13 and t is 0, so the blend
  // continues without a jump.
  const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(slice) + static_cast<uint32_t>(m_seed));
  const float x = std::clamp((position.x + m_offset.x) / spacing, -kCoordinateLimit, kCoordinateLimit);
  const float y = std::clamp((position.y + m_offset.y) / spacing, -kCoordinateLimit, kCoordinateLimit);
  const int32_t octaves = std::clamp(m_octaves, 1, 4);
  Vector2 sum;
  float amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
  for (int32_t o = 0; o < octaves; ++o) {
    sum += Octave(x * frequency, y * frequency, seed, t, h) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  // Dividing by the summed weights keeps the strength comparable between octave counts: four
  // octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875.
  return sum / total;
}

void CEntityParticleVectorField::ModifyParticles(CEntityParticleEmitter& emitter, float) {
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    const Vector2 target = FieldAt(p.position) * m_force;
    // Closes the fraction m_alpha of the gap on each call: with 0.25 and a target of 8, a velocity
    // of 0 becomes 2, then 3.5. At 1 the velocity is simply replaced.
    p.velocity += (target - p.velocity) * m_alpha;
  }
}

void CEntityParticleVectorField::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityParticleModifier::DebugDraw(draw, flags);
  if (!draw.debug) return;
  // A square of field lines around the modifier, m_viewSamples per side and cell.
  const int32_t samples = std::clamp(m_viewSamples, 1, 8) * 4;
  // The square spans four cells per side whatever the sample count: with 2 samples per cell, i
  // runs from -4 to 3 in steps of half a spacing.
  const float step = static_cast<float>(std::max(m_spacing, 1)) / static_cast<float>(std::clamp(m_viewSamples, 1, 8));
  const Vector2 center = GetWorldPosition();
  constexpr uint32_t kArrowColor = 0xFF66FF99u;
  for (int32_t j = -samples / 2; j < samples / 2; ++j)
    for (int32_t i = -samples / 2; i < samples / 2; ++i) {
      const Vector2 at = center + Vector2(static_cast<float>(i), static_cast<float>(j)) * step;
      draw.debug->DebugLine(at, at + FieldAt(at) * step, kArrowColor);
    }
}
