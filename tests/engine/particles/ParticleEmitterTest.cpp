#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/events/EventParticleBurst.h"
#include "engine/particles/EntityParticleAnimate.h"
#include "engine/particles/EntityParticleVectorField.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

uint32_t AlphaOf(const Particle& p) { return p.color >> 24; }

TEST_F(ParticleTest, SpawningFollowsRateAndMultiplierAndCarriesTheRemainder) {
  struct Case {
    const char* name;
    float rate, multiplier, warmup;
    int steps;  // of 1/60 s
    uint32_t spawned;
  };
  const Case cases[] = {
      {"10 per second over 10 seconds", 10.0f, 1.0f, 0.0f, 600, 100},
      {"a multiplier doubles the rate", 5.0f, 2.0f, 0.0f, 600, 100},
      {"2.5 per second: the fractions add up", 2.5f, 1.0f, 0.0f, 1200, 50},
      {"multiplier 0 spawns nothing, even in the warm-up", 10.0f, 0.0f, 2.0f, 600, 0},
      {"the warm-up spawns its seconds' worth at start", 10.0f, 1.0f, 3.0f, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* emitter = Add<CEntityParticleEmitter>(nullptr);
    emitter->m_life = 1000.0f;
    emitter->m_spawnRate = c.rate;
    emitter->m_spawnMultiplier = c.multiplier;
    emitter->m_warmupTime = c.warmup;
    emitter->m_warmupDelta = 0.1f;
    emitter->Start();
    for (int i = 0; i < c.steps; ++i) emitter->Step(1.0f / 60.0f);
    // The accumulator needs more than one particle's worth, so the last may wait one step.
    EXPECT_LE(emitter->LiveCount(), c.spawned);
    EXPECT_GE(emitter->LiveCount() + 1, c.spawned);
  }
}

TEST_F(ParticleTest, ChangingTheCapacityDropsEveryParticleAndWarmsUpAgain) {
  auto* emitter = Add<CEntityParticleEmitter>(nullptr);
  emitter->m_life = 1000.0f;
  emitter->m_spawnRate = 60.0f;
  emitter->m_warmupTime = 1.0f;
  emitter->m_warmupDelta = 0.1f;
  emitter->Start();
  EXPECT_GE(emitter->LiveCount(), 59u);
  for (int i = 0; i < 60; ++i) emitter->Update(1.0f / 60.0f);
  const uint32_t before = emitter->LiveCount();
  ASSERT_GT(before, 100u);
  emitter->m_maxParticleCount = 40;
  emitter->Update(1.0f / 60.0f);
  EXPECT_EQ(emitter->Capacity(), 40u);
  // Only the warm-up's second (and this frame) worth is alive, all of it young.
  EXPECT_LE(emitter->LiveCount(), 40u);
  for (uint32_t i = 0; i < emitter->LiveCount(); ++i) EXPECT_LE(emitter->Particles()[i].age, 1.1f / 1000.0f);
}

TEST_F(ParticleTest, ParticlesFadeInAndOutOverTheirLife) {
  auto* emitter = AddEmitter();
  emitter->m_life = 1.0f;
  Particle& p = Place(emitter, {});
  struct Case {
    float age;
    uint32_t alpha;
  };
  // Fade-in over the first tenth of life, fade-out over the last tenth.
  const Case cases[] = {{0.0f, 0}, {0.05f, 127}, {0.1f, 255}, {0.5f, 255}, {0.9f, 255}, {0.95f, 127}, {0.99f, 25}};
  for (const Case& c : cases) {
    p.age = c.age;
    emitter->Step(0.0f);
    ASSERT_EQ(emitter->LiveCount(), 1u);
    EXPECT_NEAR(AlphaOf(p), c.alpha, 1u) << "age " << c.age;
  }
  p.age = 1.0f;
  emitter->Step(0.0f);
  EXPECT_EQ(emitter->LiveCount(), 0u) << "dead at the end of life";
}

TEST_F(ParticleTest, OverLifeCurvesEndOnTheirLastPoint) {
  auto* emitter = AddEmitter();
  emitter->m_colorOverLifePoints = 3;
  emitter->m_colorOverLife[0] = Color(1, 0, 0, 1);
  emitter->m_colorOverLife[1] = Color(0, 1, 0, 1);
  emitter->m_colorOverLife[2] = Color(0, 0, 1, 1);
  emitter->m_sizeOverLifePoints = 2;
  emitter->m_sizeOverLife[0] = 1.0f;
  emitter->m_sizeOverLife[1] = 3.0f;
  emitter->m_fadeInTime = emitter->m_fadeOutTime = 0.0f;
  emitter->m_size = 10.0f;
  emitter->m_sizeRange = 0.0f;
  Particle& p = Place(emitter, {});
  p.age = 0.5f;
  emitter->Step(0.0f);
  EXPECT_EQ(p.color & 0xFFFFFFu, 0x00FF00u);  // the middle point
  EXPECT_FLOAT_EQ(p.size, 20.0f);
  p.age = 0.9999f;
  emitter->Step(0.0f);
  EXPECT_GE((p.color >> 16) & 0xFFu, 254u);  // blue
  EXPECT_NEAR(p.size, 30.0f, 0.01f);
}

TEST_F(ParticleTest, ABurstSpawnsTheTruncatedRateAndGoesNoFurther) {
  struct Parent : CEntity {
    int events = 0;
    int HandleEvent(CEntity* sender, CEvent* event) override {
      ++events;
      return CEntity::HandleEvent(sender, event);
    }
  };
  auto* parent = new Parent();
  parent->AttachTo(Root());
  auto* emitter = AddEmitter(parent);
  emitter->m_spawnRate = 2.7f;
  CEventParticleBurst burst;
  EXPECT_EQ(emitter->HandleEvent(emitter, &burst), 0);
  EXPECT_EQ(emitter->LiveCount(), 2u);
  EXPECT_EQ(parent->events, 0);
  // A full emitter takes what fits.
  emitter->m_spawnRate = 500.0f;
  emitter->HandleEvent(emitter, &burst);
  EXPECT_EQ(emitter->LiveCount(), emitter->Capacity());
}

TEST_F(ParticleTest, SpawnShapesPlaceParticlesInsideThem) {
  struct Case {
    const char* name;
    int32_t shape;
    Vector2 box;
    // Accepts a spawn offset.
    bool (*inside)(Vector2);
  };
  const Case cases[] = {
      {"box",
       CEntityParticleEmitter::kShapeBox,
       {10, 20},
       [](Vector2 o) { return std::fabs(o.x) <= 10.0f && std::fabs(o.y) <= 20.0f; }},
      {"ellipse",
       CEntityParticleEmitter::kShapeElipse,
       {10, 20},
       [](Vector2 o) { return o.x * o.x / 100.0f + o.y * o.y / 400.0f <= 1.0001f; }},
      {"ring between radius 10 and 20",
       CEntityParticleEmitter::kShapeRing,
       {10, 20},
       [](Vector2 o) { return o.Length() >= 9.999f && o.Length() <= 20.001f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* emitter = AddEmitter();
    emitter->m_position = {100.0f, -50.0f};
    emitter->m_spawnShape = c.shape;
    emitter->m_spawnBox = c.box;
    emitter->m_spawnRate = 128.0f;
    emitter->Burst();
    ASSERT_EQ(emitter->LiveCount(), 128u);
    for (uint32_t i = 0; i < emitter->LiveCount(); ++i) {
      const Vector2 offset = emitter->Particles()[i].position - emitter->m_position;
      EXPECT_TRUE(c.inside(offset)) << offset.x << "," << offset.y;
    }
  }
}

TEST_F(ParticleTest, VelocityAndSizeComeFromTheConeAndTheWorldScale) {
  auto* emitter = AddEmitter();
  emitter->m_rotation = 90.0f;  // the emitter faces -x
  emitter->m_cone = 0.0f;
  emitter->m_coneRange = 0.0f;
  emitter->m_velocity = 20.0f;
  emitter->m_velocityRange = 0.0f;
  emitter->m_size = 4.0f;
  emitter->m_sizeRange = 0.0f;
  emitter->m_scale = {2.0f, 2.0f};
  emitter->m_fadeInTime = 0.0f;
  emitter->m_spawnRate = 1.0f;
  emitter->Burst();
  const Particle& p = emitter->Particles()[0];
  // Angle 0 points along +y; turned 90 degrees it points along -x, at speed 20 x |(2, 2)| / sqrt 2.
  EXPECT_NEAR(p.velocity.x, -40.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, 0.0f, 1e-3f);
  emitter->Step(0.0f);
  EXPECT_FLOAT_EQ(p.size, 8.0f);  // base 4 x world scale x 2
}

TEST_F(ParticleTest, AHiddenEmitterFreezesUnlessItTicksAlways) {
  struct Case {
    bool tickAlways;
    bool moves;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    auto* emitter = AddEmitter();
    emitter->m_color.a = 0.0f;
    emitter->m_tickAlways = c.tickAlways;
    Place(emitter, {0.0f, 0.0f}, {60.0f, 0.0f});
    emitter->Update(0.5f);
    EXPECT_EQ(emitter->Particles()[0].position.x != 0.0f, c.moves) << "tick always " << c.tickAlways;
  }
}

TEST_F(ParticleTest, SuperEmittersSpawnFromTheirParentsParticles) {
  auto* parent = AddEmitter();
  for (const Vector2 at : {Vector2(10, 0), Vector2(20, 0), Vector2(30, 0)}) Place(parent, at);
  auto* child = AddEmitter(parent);
  child->m_spawnType = CEntityParticleEmitter::kSpawnSuper;
  child->m_spawnBox = {0.0f, 0.0f};
  child->Spawn(5);
  // One round per requested particle: 3 x 5, each at its parent particle.
  ASSERT_EQ(child->LiveCount(), 15u);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(child->Particles()[i].position.x, 10.0f * (i % 3 + 1));
  child->Spawn(1000);
  EXPECT_EQ(child->LiveCount() % 3, 0u);
  EXPECT_LE(child->LiveCount(), child->Capacity());
}

TEST_F(ParticleTest, HostileTemplateValuesAreHeldWithALogLineEach) {
  LogCapture log;
  CEntity* instance = Instance(R"(
    "e" = {
      "className" = "CEntityParticleEmitter"
      "m_name" = "sparks"
      "m_maxParticleCount" = "2000000000"
      "m_warmupTime" = "1e9"
      "m_warmupDelta" = "nan"
      "m_spawnRate" = "1e30"
      "m_spawnMultiplier" = "1"
      "m_colorOverLifePoints" = "9"
      "m_sizeOverLifePoints" = "-3"
    }
    "a" = {
      "className" = "CEntityParticleAnimate"
      "m_uid" = "2"
      "m_parent" = "0"
      "m_name" = "sheet"
      "m_animationSets" = "1000"
      "m_animationFrames" = "0"
    }
    "f" = {
      "className" = "CEntityParticleVectorField"
      "m_uid" = "3"
      "m_parent" = "0"
      "m_name" = "flow"
      "m_spacing" = "0"
      "m_h" = "0"
    }
  )");
  auto* emitter = ObjectCast<CEntityParticleEmitter>(instance);
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->Capacity(), 128u);
  EXPECT_LE(emitter->LiveCount(), 128u);
  EXPECT_EQ(emitter->m_colorOverLifePoints, 4);
  EXPECT_EQ(emitter->m_sizeOverLifePoints, 1);
  EXPECT_FLOAT_EQ(emitter->m_warmupDelta, 0.05f);
  EXPECT_FLOAT_EQ(emitter->m_warmupTime, 30.0f);  // 600 steps of the delta
  const auto* sheet = ObjectCast<CEntityParticleAnimate>(emitter->m_firstChild);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->m_animationSets, 4);
  EXPECT_EQ(sheet->m_animationFrames, 1);
  for (const char* line : {"CEntityParticleEmitter 'sparks': m_maxParticleCount 2e+09 out of range, using 128\n",
                           "CEntityParticleEmitter 'sparks': m_colorOverLifePoints 9 out of range, using 4\n",
                           "CEntityParticleEmitter 'sparks': m_sizeOverLifePoints -3 out of range, using 1\n",
                           "CEntityParticleEmitter 'sparks': m_warmupDelta nan out of range, using 0.05\n",
                           "CEntityParticleEmitter 'sparks': m_warmupTime 1e+09 out of range, using 30\n",
                           "CEntityParticleAnimate 'sheet': m_animationSets 1000 out of range, using 4\n",
                           "CEntityParticleAnimate 'sheet': m_animationFrames 0 out of range, using 1\n",
                           "CEntityParticleVectorField 'flow': m_spacing 0 out of range, using 1\n",
                           "CEntityParticleVectorField 'flow': m_h 0 out of range, using 0.001\n"}) {
    EXPECT_EQ(log.Count(line), 1) << line << log.All();
  }
  // It keeps running at the full capacity and draws.
  emitter->m_sprite.Set(MakeSprite(TrimmedImage()));
  for (int i = 0; i < 30; ++i) emitter->Update(1.0f / 60.0f);
  EXPECT_EQ(emitter->LiveCount(), 128u);
  DrawOne(emitter);
  EXPECT_EQ(CommandCount(), 1u);
}

}  // namespace
