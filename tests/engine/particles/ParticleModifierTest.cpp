/*
 * Runs the particle modifiers one at a time against particles whose position and velocity the test
 * chose. The usual path is the same: AddEmitter makes a quiet emitter, the modifier is added as
 * its child and given its settings, Place spawns one particle, and ModifyParticles is called
 * directly with a hand-picked time step. Results are read back from the emitter's own particle
 * array, so the emitter is the state that test and modifier share. The sheet test instead needs
 * its modifier attached and set up before the burst, because the starting frame is chosen at
 * spawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/particles/EntityParticleAnimate.h"
#include "engine/particles/EntityParticleAttractor.h"
#include "engine/particles/EntityParticleKill.h"
#include "engine/particles/EntityParticleMotion.h"
#include "engine/particles/EntityParticleVectorField.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// The quarter turn swaps the half-extents, and the box points are picked to notice it. (115, 5) is
// 15 off centre in x: inside the turned reach of 20, but outside the unturned 10. (100, 15) is the
// reverse, 15 off in y against a turned reach of 10. For the ellipse, points on the x axis have a
// surface normal along x, so a bounce flips x and leaves y alone: (-4, 3) becomes (4, 3).
TEST_F(ParticleTest, KillBoxesKillOnTheirSolidSideAndEllipsesBounce) {
  struct Case {
    const char* name;
    int32_t shape, solid;
    Vector2 at, velocity;
    bool dies;
    Vector2 velocityAfter;
  };
  // The shape sits at (100, 0), turned 90 degrees, half-extents (10, 20): in the world it spans 80..120 x -10..10.
  const Case cases[] = {
      {"box, inside solid: inside dies",
       CEntityParticleKill::kShapeBox,
       CEntityParticleKill::kSolidInside,
       {115, 5},
       {0, 0},
       true,
       {0, 0}},
      {"box, inside solid: on the edge dies",
       CEntityParticleKill::kShapeBox,
       CEntityParticleKill::kSolidInside,
       {120, 0},
       {0, 0},
       true,
       {0, 0}},
      {"box, inside solid: outside lives",
       CEntityParticleKill::kShapeBox,
       CEntityParticleKill::kSolidInside,
       {100, 15},
       {0, 0},
       false,
       {0, 0}},
      {"box, outside solid: outside dies",
       CEntityParticleKill::kShapeBox,
       CEntityParticleKill::kSolidOutside,
       {100, 15},
       {0, 0},
       true,
       {0, 0}},
      {"ellipse, inside solid: moving in bounces out",
       CEntityParticleKill::kShapeElipse,
       CEntityParticleKill::kSolidInside,
       {115, 0},
       {-4, 3},
       false,
       {4, 3}},
      {"ellipse, inside solid: moving out keeps going",
       CEntityParticleKill::kShapeElipse,
       CEntityParticleKill::kSolidInside,
       {115, 0},
       {4, 3},
       false,
       {4, 3}},
      {"ellipse, outside solid: leaving is turned back",
       CEntityParticleKill::kShapeElipse,
       CEntityParticleKill::kSolidOutside,
       {125, 0},
       {4, 0},
       false,
       {-4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new emitter for each case keeps index 0 below pointing at the particle just placed.
    auto* emitter = AddEmitter();
    auto* kill = Add<CEntityParticleKill>(emitter);
    kill->m_position = {100, 0};
    kill->m_rotation = 90.0f;
    kill->m_size = {10, 20};
    kill->m_shape = c.shape;
    kill->m_solid = c.solid;
    Place(emitter, c.at, c.velocity);
    // A zero step leaves the verdict to position and velocity alone.
    kill->ModifyParticles(*emitter, 0.0f);
    const Particle& p = emitter->Particles()[0];
    // Age is a fraction of the particle's life, so 1 or more means dead; a kill shows up as a
    // changed age, not as a removed particle.
    EXPECT_EQ(p.age >= 1.0f, c.dies);
    EXPECT_NEAR(p.velocity.x, c.velocityAfter.x, 1e-4f);
    EXPECT_NEAR(p.velocity.y, c.velocityAfter.y, 1e-4f);
  }
}

// At distance 50, f is 0.5: mass 10 gives 10 / 0.5 = 20 in the normal field and 10 x 0.5 = 5 in
// the inverse one. The range limits stay at the attractor's defaults, so the last two cases depend
// on 0.5 lying below the minimum and 150 above the maximum.
TEST_F(ParticleTest, AttractorsPullPushAndSwirlWithinTheirRange) {
  struct Case {
    const char* name;
    float mass, distance;
    bool rotational, inverse;
    Vector2 change;  // of the velocity over one second
  };
  // Particle to the right of the attractor; f = (distance / 100)^1.
  const Case cases[] = {
      {"pulls in: mass / f", 10.0f, 50.0f, false, false, {-20.0f, 0.0f}},
      {"pushes out with a negative mass", -10.0f, 50.0f, false, false, {20.0f, 0.0f}},
      {"inverse field: mass x f", 10.0f, 50.0f, false, true, {-5.0f, 0.0f}},
      {"swirls", 10.0f, 50.0f, true, false, {0.0f, -20.0f}},
      {"inside the minimum range: nothing", 10.0f, 0.5f, false, false, {0.0f, 0.0f}},
      {"beyond the maximum range: nothing", 10.0f, 150.0f, false, false, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* emitter = AddEmitter();
    auto* attractor = Add<CEntityParticleAttractor>(emitter);
    attractor->m_position = {10.0f, 10.0f};
    attractor->m_mass = c.mass;
    attractor->m_rotaional = c.rotational;
    attractor->m_inverseField = c.inverse;
    // The offset runs along x, so a pull or push changes x alone and a swirl changes y alone. The
    // particle starts at rest, which makes its final velocity equal to the change.
    Place(emitter, {10.0f + c.distance, 10.0f});
    attractor->ModifyParticles(*emitter, 1.0f);
    EXPECT_NEAR(emitter->Particles()[0].velocity.x, c.change.x, 1e-4f);
    EXPECT_NEAR(emitter->Particles()[0].velocity.y, c.change.y, 1e-4f);
  }
}

TEST_F(ParticleTest, SheetFramesStartInARandomSetAndStepWithinIt) {
  auto* emitter = AddEmitter();
  auto* sheet = Add<CEntityParticleAnimate>(emitter);
  // With these settings a set holds four frames, so frames 4 to 7 are set 1 and a frame of 4 or
  // more lies past the first set.
  sheet->m_animationSets = 2;
  sheet->m_animationFrames = 2;
  sheet->m_animationFPS = 4.0f;
  emitter->m_life = 1.0f;
  emitter->m_spawnRate = 64.0f;
  emitter->Burst();  // OnSpawned runs for the burst
  bool sawLaterSet = false;
  // One particle could land in set 0 by chance, so a later set is looked for across the whole
  // burst.
  for (uint32_t i = 0; i < emitter->LiveCount(); ++i) {
    EXPECT_LT(emitter->Particles()[i].frame, 16);
    sawLaterSet |= emitter->Particles()[i].frame >= 4;
  }
  EXPECT_TRUE(sawLaterSet);
  // Four frames over the one-second life: a frame boundary every quarter.
  Particle& p = emitter->Particles()[0];
  p.frame = 7;  // last frame of set 1
  // The modifier looks back from the current age over the step: 0.24 to 0.26 crosses the boundary
  // at 0.25, so frame 7 steps and wraps to 4. From 0.28 to 0.30 there is none to cross.
  p.age = 0.26f;
  sheet->ModifyParticles(*emitter, 0.02f);
  EXPECT_EQ(p.frame, 4) << "wraps within its set";
  p.age = 0.3f;
  sheet->ModifyParticles(*emitter, 0.02f);
  EXPECT_EQ(p.frame, 4) << "no boundary crossed";
}

TEST_F(ParticleTest, MotionFacesTheDirectionOfTravel) {
  auto* emitter = AddEmitter();
  auto* motion = Add<CEntityParticleMotion>(emitter);
  motion->m_rotation = 90.0f;
  Place(emitter, {}, {0.0f, -3.0f});
  // No time passes, so the facing has to come from the velocity and not from distance covered.
  motion->ModifyParticles(*emitter, 0.0f);
  EXPECT_NEAR(emitter->Particles()[0].rotation, 0.0f, 1e-5f);  // -90 degrees of travel + 90 of its own
}

TEST_F(ParticleTest, VectorFieldSteersTowardTheFlowAndMovesThroughItsSlices) {
  auto* emitter = AddEmitter();
  auto* field = Add<CEntityParticleVectorField>(emitter);
  field->m_force = 40.0f;
  field->m_alpha = 0.5f;
  Place(emitter, {37.0f, -11.0f}, {10.0f, 0.0f});
  const Vector2 flow = field->FieldAt({37.0f, -11.0f});
  EXPECT_GT(flow.Length(), 0.0f);
  // The blend applies per call and is not scaled by time: even a zero step moves the velocity by
  // m_alpha toward flow x m_force. A flow of (0.2, 0.1) would give the target (8, 4) and, halfway
  // from (10, 0), the result (9, 2).
  field->ModifyParticles(*emitter, 0.0f);
  const Vector2 expected = Vector2(10.0f, 0.0f) + (flow * 40.0f - Vector2(10.0f, 0.0f)) * 0.5f;
  EXPECT_NEAR(emitter->Particles()[0].velocity.x, expected.x, 1e-4f);
  EXPECT_NEAR(emitter->Particles()[0].velocity.y, expected.y, 1e-4f);
  // The field drifts with its speed and changes from slice to slice; a whole slice later it is
  // the next seed's field, the same as one seed further at the start.
  field->m_timeSpeed = 1.0f;
  // Without drift the sample point stays put, so the change after Update comes from time alone.
  field->m_speed = {0.0f, 0.0f};
  // Stands outside the entity tree with default force and alpha; the comparison holds because
  // FieldAt gives the raw flow, before those two are applied.
  CEntityParticleVectorField reference;
  reference.m_seed = 1;
  field->Update(1.0f);
  EXPECT_NEAR(field->FieldAt({37.0f, -11.0f}).x, reference.FieldAt({37.0f, -11.0f}).x, 1e-5f);
  EXPECT_NE(field->FieldAt({37.0f, -11.0f}).x, flow.x);
  // Every noise kind yields a flow of a similar size.
  for (int32_t noise = 0; noise < 6; ++noise) {
    field->m_noise = noise;
    float total = 0.0f;
    // Averaging over 64 scattered points keeps a single spot of weak flow from failing a noise
    // kind.
    for (int i = 0; i < 64; ++i)
      total += field->FieldAt({static_cast<float>(i * 23), static_cast<float>(i * 7)}).Length();
    EXPECT_GT(total / 64, 0.01f) << noise;
    EXPECT_LT(total / 64, 5.0f) << noise;
  }
}

}  // namespace
