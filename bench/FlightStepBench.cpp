// One flight step of the largest planned level: 40 zones and 20 force points
// below "main", the craft flying through them under the stick's pull. Reported
// per step and per zone; the step is meant to stay under 2% of a 60 Hz frame
// (333 microseconds) on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/animation/PropertyController.h"
#include "engine/stage/EntityScene.h"
#include "game/GameClasses.h"
#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityPointBlackHole.h"
#include "game/flight/EntityPointTwirl.h"
#include "game/flight/EntityZoneDrag.h"
#include "game/flight/EntityZoneNoControl.h"
#include "game/flight/EntityZoneNoWarp.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/EntityZoneWall.h"
#include "game/flight/EntityZoneWind.h"
#include "game/flight/FlightRun.h"
#include "tests/support/InCodeTemplates.h"

namespace {

constexpr int kZones = 40;
constexpr int kPoints = 20;

CEntityScene* SceneWithTimeline() {
  auto* scene = new CEntityScene();
  scene->m_propertyController = new CPropertyController();
  scene->m_propertyController->m_paused = true;
  return scene;
}

// The craft and the touch marker, shaped like the data's.
class BenchTemplates : public InCodeTemplates {
 public:
  CEntity* Instantiate(const char*) override {
    CEntityScene* craft = SceneWithTimeline();
    for (const char* name : {"beam", "glow", "velocity"}) {
      CEntityScene* child = SceneWithTimeline();
      child->m_name.Set(name);
      child->AttachTo(craft);
    }
    return craft;
  }
};

// An octagon of the given radius around center.
template <typename Zone>
Zone* AddOctagon(CEntity* parent, Vector2 center, float radius) {
  auto* zone = new Zone();
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 0.785398f;
    zone->m_verts.vertices.Append({radius * std::cos(angle), radius * std::sin(angle)});
  }
  zone->SetPosition(center);
  zone->AttachTo(parent);
  zone->Start();
  return zone;
}

// Zones spread along the craft's path (walls above and below it, the rest across
// it) and force points on both sides.
CEntity* BuildLevel() {
  CEntityScene* root = SceneWithTimeline();
  CEntityScene* main = SceneWithTimeline();
  main->m_name.Set("main");
  main->AttachTo(root);
  auto* spawn = new CEntityPlacable();
  spawn->m_name.Set("spawn");
  spawn->AttachTo(main);
  for (int i = 0; i < kZones; ++i) {
    const float x = 200.0f * static_cast<float>(i / 2);
    const float side = i % 2 ? 1.0f : -1.0f;
    switch (i % 8) {
      case 0:
      case 1:
      case 2:
      case 3: AddOctagon<CEntityZoneWall>(main, {x, side * 400.0f}, 150.0f); break;
      case 4: AddOctagon<CEntityZoneWind>(main, {x, 0.0f}, 120.0f)->m_wind = 5.0f; break;
      case 5: AddOctagon<CEntityZoneDrag>(main, {x, 0.0f}, 120.0f)->m_drag = 0.1f; break;
      case 6: AddOctagon<CEntityZoneNoControl>(main, {x, side * 200.0f}, 40.0f); break;
      default:
        if (i == kZones - 1)
          AddOctagon<CEntityZoneTarget>(main, {x, 0.0f}, 100.0f)->m_triggerCommand.Set("succeeded");
        else
          AddOctagon<CEntityZoneNoWarp>(main, {x, side * 200.0f}, 40.0f);
        break;
    }
  }
  for (int i = 0; i < kPoints; ++i) {
    const Vector2 at(250.0f * static_cast<float>(i / 2), i % 2 ? 150.0f : -150.0f);
    CEntityPointBase* point = nullptr;
    switch (i % 3) {
      case 0: {
        auto* attractor = new CEntityPointAttractor();
        attractor->m_enabled = true;
        attractor->m_radius = 160.0f;
        attractor->m_force = 5.0f;
        point = attractor;
        break;
      }
      case 1:
        point = new CEntityPointBlackHole();
        static_cast<CEntityPointBlackHole*>(point)->m_force = 1.0f;
        break;
      default:
        point = new CEntityPointTwirl();
        static_cast<CEntityPointTwirl*>(point)->m_blend = 0.01f;
        break;
    }
    point->SetPosition(at);
    point->AttachTo(main);
  }
  return root;
}

void BM_FlightStepLargestLevel(benchmark::State& state) {
  RegisterGameClasses();
  BenchTemplates templates;
  FlightRun run(templates);
  FlightInputFrame input;
  input.gamepadConnected = true;
  input.firstStick = {1.0f, 0.0f};
  run.StartOn(BuildLevel());
  int steps = 0;
  for (auto _ : state) {
    // Fly the level again whenever the run ends, outside the timing.
    if (run.Outcome() != FlightOutcome::kRunning || ++steps > 600) {
      state.PauseTiming();
      run.StartOn(BuildLevel());
      steps = 0;
      state.ResumeTiming();
    }
    run.Step(input);
    benchmark::DoNotOptimize(run.World().Body().position);
  }
  state.counters["per_zone"] =
      benchmark::Counter(kZones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlightStepLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
