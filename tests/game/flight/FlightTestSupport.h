#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/animation/PropertyController.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/EventScript.h"
#include "engine/scene/EntityRoot.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/stage/EntityScene.h"
#include "game/GameClasses.h"
#include "game/flight/FlightRun.h"
#include "tests/support/InCodeTemplates.h"

// A paused scene with a timeline of seconds and one anim-target marker at each
// normalised time of markers, attached under parent (when given) with name.
inline CEntityScene* MakeMarkedScene(CEntity* parent, const char* name, std::initializer_list<float> markers,
                                     float seconds = 1.0f) {
  auto* scene = new CEntityScene();
  if (name) scene->m_name.Set(name);
  auto* timeline = new CPropertyController();
  timeline->m_timeTotal = seconds;
  timeline->m_looped = false;
  timeline->m_paused = true;
  for (float time : markers) {
    auto* record = new CPropertyEvent();
    record->m_time = time;
    record->m_event = new CEventAnimTarget();
    timeline->m_events.Append(record);
  }
  scene->m_propertyController = timeline;
  if (parent) scene->AttachTo(parent);
  return scene;
}

// The normalised time a scene's timeline is heading for (or stands at when it has arrived).
inline float HeadingTime(const CEntity* entity) {
  const auto* scene = ObjectCast<CEntityScene>(entity);
  if (!scene || !scene->m_propertyController) return -1.0f;
  const CPropertyController* timeline = scene->m_propertyController;
  return timeline->m_target ? timeline->m_targetTime : timeline->time;
}

inline std::vector<Vector2> Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A zone of class Zone with the outline verts at position under parent, prepared as a template start would.
template <typename Zone>
Zone* AddZone(CEntity* parent, const std::vector<Vector2>& verts, Vector2 position = {}) {
  auto* zone = new Zone();
  for (Vector2 vertex : verts) zone->m_verts.vertices.Append(vertex);
  zone->SetPosition(position);
  zone->AttachTo(parent);
  zone->Start();
  return zone;
}

template <typename Point>
Point* AddPoint(CEntity* parent, Vector2 position) {
  auto* point = new Point();
  point->SetPosition(position);
  point->AttachTo(parent);
  return point;
}

// "game_earth" and "game_touch" built in code, shaped as the data makes them: the
// craft with a pulling "beam" (marker 1), a "glow" holder with glowCount sprites
// and a "velocity" gauge; the touch marker with markers 1 (pulling) and 2 (released).
class HandMadeTemplates : public InCodeTemplates {
 public:
  CEntity* Instantiate(const char* name) override {
    const std::string wanted = name ? name : "";
    if (wanted == "game_earth" && earthInstances) return MakeCraft();
    if (wanted == "game_touch" && touchInstances) {
      ++touchesMade;
      return MakeMarkedScene(nullptr, nullptr, {0.5f, 1.0f}, 0.25f);
    }
    return nullptr;
  }
  CEntity* MakeCraft() const {
    auto* craft = new CEntityScene();
    MakeMarkedScene(craft, "beam", {1.0f});
    auto* glow = new CEntityPlacable();
    glow->m_name.Set("glow");
    glow->AttachTo(craft);
    for (int i = 0; i < glowCount; ++i) (new CEntitySprite())->AttachTo(glow);
    MakeMarkedScene(craft, "velocity", {});
    return craft;
  }

  bool earthInstances = true;
  bool touchInstances = true;
  int glowCount = 2;
  int touchesMade = 0;
};

// A hand-built level: an unnamed root scene, "main" with a timeline, "spawn" at
// the origin, run through a FlightRun whose templates are made in code.
class FlightFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    level = new CEntityScene();
    main = MakeMarkedScene(level, "main", {});
    spawn = new CEntityPlacable();
    spawn->m_name.Set("spawn");
    spawn->AttachTo(main);
  }
  void TearDown() override {
    if (!handedOver) delete level;
  }
  bool Start() {
    handedOver = true;
    return run.StartOn(level);
  }
  // Steps count frames of dt with the same input; returns the last outcome.
  FlightOutcome StepFrames(const FlightInputFrame& input, int count, float dt) {
    FlightOutcome outcome = run.Outcome();
    for (int i = 0; i < count; ++i) outcome = run.Step(input, dt);
    return outcome;
  }
  CraftBody& Body() { return run.World().Body(); }

  HandMadeTemplates templates;
  FlightRun run{templates};
  CEntityScene* level = nullptr;
  CEntityScene* main = nullptr;
  CEntityPlacable* spawn = nullptr;
  bool handedOver = false;
};

// Collects the commands that reach the top of a tree.
struct CommandRecorder : EntityEventListener {
  int HandleEvent(CEntity*, CEvent* event) override {
    if (const auto* script = ObjectCast<CEventScript>(event)) commands.push_back(script->m_script.CStr());
    return 0;
  }
  std::vector<std::string> commands;
};

inline FlightInputFrame Stick(Vector2 first, Vector2 second = {}) {
  FlightInputFrame input;
  input.gamepadConnected = true;
  input.firstStick = first;
  input.secondStick = second;
  return input;
}

inline FlightInputFrame Mouse(Vector2 world, bool held = true) {
  FlightInputFrame input;
  input.pointerHeld = held;
  input.pointerWorld = world;
  return input;
}
