#include <gtest/gtest.h>

#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityPointBlackHole.h"
#include "game/flight/EntityPointTwirl.h"
#include "game/flight/EntityZoneDrag.h"
#include "game/flight/EntityZoneNoControl.h"
#include "game/flight/EntityZoneNoWarp.h"
#include "game/flight/EntityZoneWind.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

// What a hand-built world holds besides the craft.
enum class Piece { kNothing, kBlackHole, kAttractor, kTwirl, kWind, kDrag, kNoControl, kNoWarp };

// One piece at at; value is the piece's force, blend, wind, drag or switch level; turn and
// scale apply to wind zones; enabled to attractors.
struct PieceLayout {
  Piece piece = Piece::kNothing;
  Vector2 at;
  float radius = 0.0f;
  float value = 0.0f;
  float turn = 0.0f;
  float scale = 1.0f;
  bool enabled = true;
};

void Build(CEntity* main, const PieceLayout& layout) {
  switch (layout.piece) {
    case Piece::kNothing: break;
    case Piece::kBlackHole: {
      auto* hole = AddPoint<CEntityPointBlackHole>(main, layout.at);
      hole->m_radius = layout.radius;
      hole->m_force = layout.value;
      break;
    }
    case Piece::kAttractor: {
      auto* attractor = AddPoint<CEntityPointAttractor>(main, layout.at);
      attractor->m_enabled = layout.enabled;
      attractor->m_radius = layout.radius;
      attractor->m_force = layout.value;
      break;
    }
    case Piece::kTwirl: AddPoint<CEntityPointTwirl>(main, layout.at)->m_blend = layout.value; break;
    case Piece::kWind: {
      auto* wind = AddZone<CEntityZoneWind>(main, Box(-50, -50, 50, 50), layout.at);
      wind->m_wind = 8.0f;
      wind->m_enabled = layout.value;
      wind->SetRotation(layout.turn);
      wind->SetScale({layout.scale, layout.scale});
      break;
    }
    case Piece::kDrag: {
      auto* drag = AddZone<CEntityZoneDrag>(main, Box(-500, -500, 500, 500), layout.at);
      drag->m_drag = layout.value;
      drag->m_enabled = 0.0f;
      break;
    }
    case Piece::kNoControl:
      AddZone<CEntityZoneNoControl>(main, Box(-50, -50, 50, 50), layout.at)->m_enabled = layout.value;
      break;
    case Piece::kNoWarp: AddZone<CEntityZoneNoWarp>(main, Box(-10, -10, 10, 10), layout.at)->m_enabled = 0.0f; break;
  }
}

PieceLayout Hole(Vector2 at, float radius, float force) { return {Piece::kBlackHole, at, radius, force}; }
PieceLayout Pull(float force, bool enabled = true) { return {Piece::kAttractor, {100, 0}, 200, force, 0, 1, enabled}; }
PieceLayout Twirl(float blend) { return {Piece::kTwirl, {100, 0}, 0, blend}; }
PieceLayout Wind(float turn, float scale, float enabled) { return {Piece::kWind, {}, 0, enabled, turn, scale}; }
PieceLayout Drag(float rate) { return {Piece::kDrag, {}, 0, rate}; }
PieceLayout NoControl(float enabled) { return {Piece::kNoControl, {}, 0, enabled}; }
PieceLayout NoWarp(Vector2 at) { return {Piece::kNoWarp, at}; }
const PieceLayout kNothing;

// One hand-built world: the craft starts at the origin with startVelocity and is
// stepped frames times by dt with input. expected is worked out by hand from the
// force laws and the semi-implicit Euler step with its boost k = 2 - cos(pull, motion).
struct HandWorkedCase {
  const char* name;
  PieceLayout piece;
  Vector2 startVelocity;
  FlightInputFrame input;
  int frames;
  Vector2 expected;
};

const HandWorkedCase kCases[] = {
    // v 5, 10, 15 (no boost along the motion); x 2.5, 7.5, 15.
    {"black hole pulls with its force, no fall-off", Hole({100, 0}, 128, 10), {}, {}, 3, {15.0f, 0.0f}},
    {"craft on the radius boundary is pulled", Hole({128, 0}, 128, 10), {}, {}, 1, {2.5f, 0.0f}},
    {"craft just outside the radius is not", Hole({128.5f, 0}, 128, 10), {}, {}, 2, {0.0f, 0.0f}},
    // force 20 / 10 = 2: v 1, 2, 3; x 0.5, 1.5, 3.
    {"attractor pulls with a tenth of its force", Pull(20), {}, {}, 3, {3.0f, 0.0f}},
    {"negative attractor force repels", Pull(-20), {}, {}, 3, {-3.0f, 0.0f}},
    {"disabled attractor does nothing", Pull(20, false), {}, {}, 3, {0.0f, 0.0f}},
    // k = 3: v = 8 - 4 x 3 x 0.5 = 2, x = 1.
    {"pull against the motion is tripled", Hole({-100, 0}, 200, 4), {8, 0}, {}, 1, {1.0f, 0.0f}},
    // k = 1: v = 8 + 2 = 10, x = 5.
    {"pull along the motion is unchanged", Hole({100, 0}, 200, 4), {8, 0}, {}, 1, {5.0f, 0.0f}},
    // k = 2: v = (8, 4), x = (4, 2).
    {"pull across the motion is doubled", Hole({0, 100}, 200, 4), {8, 0}, {}, 1, {4.0f, 2.0f}},
    // |v| < 1: k = 1, v = 0.5 - 2 = -1.5, x = -0.75.
    {"craft at rest gets no boost", Hole({-100, 0}, 200, 4), {0.5f, 0}, {}, 1, {-0.75f, 0.0f}},
    // v (10, 0) toward the point turns to 10 x (0, 1).
    {"twirl with blend 1 turns the velocity tangential", Twirl(1), {10, 0}, {}, 1, {0.0f, 5.0f}},
    {"twirl with blend 0 does nothing", Twirl(0), {10, 0}, {}, 1, {5.0f, 0.0f}},
    // a = 8 along the turned x axis (up): v 4, x 2.
    {"wind blows along the zone's turned x axis", Wind(90, 1, 1), {}, {}, 1, {0.0f, 2.0f}},
    {"wind grows with the zone's scale and ignores its switch", Wind(0, 2, 0), {}, {}, 1, {4.0f, 0.0f}},
    // reduction min(100 - 16, 1 x 100 x 0.5) = 50: v 50, x 25.
    {"drag slows by its rate per second", Drag(1), {100, 0}, {}, 1, {25.0f, 0.0f}},
    // reduction min(84, 500) = 84: v 16, x 8.
    {"drag stops at the threshold", Drag(10), {100, 0}, {}, 1, {8.0f, 0.0f}},
    {"drag leaves a slower craft alone", Drag(10), {10, 0}, {}, 1, {5.0f, 0.0f}},
    // The pull 24 toward the pointer: v 12, 24; x 6, 18.
    {"mouse held pulls toward the pointer", kNothing, {}, Mouse({100, 0}), 2, {18.0f, 0.0f}},
    {"mouse not held does not pull", kNothing, {}, Mouse({100, 0}, false), 2, {0.0f, 0.0f}},
    {"no-control zone holding the craft stops the pull", NoControl(1), {}, Mouse({100, 0}), 2, {0.0f, 0.0f}},
    {"switched-off no-control zone lets it pull", NoControl(0), {}, Mouse({100, 0}), 2, {18.0f, 0.0f}},
    {"control point in a no-warp zone stops the pull", NoWarp({100, 0}), {}, Mouse({100, 0}), 2, {0.0f, 0.0f}},
    // Frame 1 switches to the pad without pulling; then 24 up: v 12, 24; x 6, 18.
    {"stick pulls toward its direction", kNothing, {}, Stick({0, 0.3f}), 3, {0.0f, 18.0f}},
    {"second stick wins over the first", kNothing, {}, Stick({1, 0}, {0, -1}), 3, {0.0f, -18.0f}},
};

class HandWorkedWorldTest : public FlightFixture, public ::testing::WithParamInterface<HandWorkedCase> {};

TEST_P(HandWorkedWorldTest, CraftEndsWhereTheForceLawsPutIt) {
  const HandWorkedCase& c = GetParam();
  Build(main, c.piece);
  ASSERT_TRUE(Start());
  Body().velocity = c.startVelocity;
  for (int i = 0; i < c.frames; ++i) run.Step(c.input, 0.5f);
  const Vector2 position = Body().GetPosition();
  EXPECT_NEAR(position.x, c.expected.x, 1e-4f) << c.name;
  EXPECT_NEAR(position.y, c.expected.y, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ForceLaws, HandWorkedWorldTest, ::testing::ValuesIn(kCases));

}  // namespace
