/*
 * Advances one level in fixed steps. FlightStep turns the frame's pointer state into events,
 * updates the tree, lets zones and force points act on the shared CraftBody, adds the player's
 * pull, moves the body and then poses the craft entity from it. StartRun has to succeed first,
 * because a non-null main is what marks the world as running. The control point, set from the
 * pointer or the pad, feeds the pull, the touch marker, the grid dent and the beam.
 */
#include "game/flight/FlightWorld.h"

#include <cmath>
#include <numbers>

#include "app/SceneTemplateSource.h"
#include "core/LogSystem.h"
#include "engine/animation/PropertyController.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityScene.h"
#include "game/flight/AnimTarget.h"
#include "game/flight/EntityZoneNoWarp.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/FlightMath.h"

namespace {

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kGlowFullRange = 32.0f;  // glows are fully lit this close to a wall, fading out to 64

// Places entity so that its world position is world (its parent may be moved).
void PlaceAt(CEntity* entity, Vector2 world) {
  CEntityPlacable* placable = ObjectCast<CEntityPlacable>(entity);
  if (!placable) return;
  // SetPosition takes parent-space coordinates. Under an unrotated, unscaled parent at (10, 0),
  // world (15, 0) becomes (5, 0).
  placable->SetPosition(placable->m_parent ? placable->m_parent->GetWorldMatrixInverse().TransformPoint(world) : world);
}

bool Deflected(Vector2 stick) { return stick.Length() > 0.0f; }

// Sets the time of main and of every running timeline below it to 0.
void RewindTimelines(CEntity* main) {
  // main is rewound even when its controller is paused; scenes below it are rewound only while
  // theirs runs.
  if (CEntityScene* scene = ObjectCast<CEntityScene>(main)) scene->SetNormalizedTime(0.0f);
  for (CEntity* node = NextInSubtree(main, main); node; node = NextInSubtree(main, node)) {
    CEntityScene* scene = ObjectCast<CEntityScene>(node);
    if (scene && scene->m_propertyController && !scene->m_propertyController->m_paused) scene->SetNormalizedTime(0.0f);
  }
}

}  // namespace

FlightWorld::FlightWorld(SceneTemplateSource& templates) : templates(templates) { ResetControl(); }

FlightWorld::~FlightWorld() = default;

// Pointers are dropped, not deleted, because the craft and the markers hang in the caller's tree.
// The input mode and the grid carry over to the next run.
void FlightWorld::ForgetLevel() {
  levelRoot = main = craft = touchMarker = nullptr;
  target = nullptr;
  fadingMarkers.Clear();
  pointerHeld = false;
}

bool FlightWorld::StartRun(CEntity* level, bool replayMode) {
  ForgetLevel();
  CEntity* levelMain = level ? FindByPath(level, "main") : nullptr;
  CEntity* spawn = levelMain ? FindByPath(levelMain, "spawn") : nullptr;
  const char* missing = !levelMain ? "main" : (!spawn ? "spawn" : nullptr);
  if (missing) {
    Log(kLogGame, kLogError, "Flight: the level has no '%s'; the run does not start\n", missing);
    return false;
  }
  // The touch marker is instanced on every press: make sure now that it can be.
  CEntity* probe = templates.Instantiate("game_touch");
  if (!probe) {
    Log(kLogGame, kLogError, "Flight: 'game_touch' does not instance; the run does not start\n");
    return false;
  }
  delete probe;
  CEntity* earth = templates.Instantiate("game_earth");
  if (!earth) {
    Log(kLogGame, kLogError, "Flight: 'game_earth' does not instance; the run does not start\n");
    return false;
  }

  // Members are set only after every check has passed, so a failed start leaves main null.
  levelRoot = level;
  main = levelMain;
  // Rewound before the spawn position is read, so the craft starts from the layout at time 0.
  RewindTimelines(main);
  target = static_cast<CEntityZoneTarget*>(FindFirstByClass(main, CEntityZoneTarget::StaticClass()));
  // Attached before placing, since PlaceAt converts through the parent's matrix.
  earth->AttachTo(main);
  PlaceAt(earth, spawn->GetWorldPosition());
  if (replayMode)
    if (CEntityRenderable* renderable = ObjectCast<CEntityRenderable>(earth)) renderable->m_color.a = 0.0f;
  craft = earth;
  body.ResetForRun(craft->GetWorldPosition());
  ResetControl();
  return true;
}

// Restores the control attractor's settings and leaves it disabled until a press or a deflected
// stick. The input mode is not touched.
void FlightWorld::ResetControl() {
  control.m_enabled = false;
  control.m_radius = 32.0f;
  control.m_force = 0.5f;
  control.m_damping = 0.8f;
  control.m_type = 0;
  control.m_exponent = 0.0f;
  control.m_inverse = false;
  control.SetPosition(Vector2());
}

void FlightWorld::HandlePointer(PointerEventType type, Vector2 worldPoint) {
  lastPointerWorld = worldPoint;
  switch (type) {
    case kPointerDown:
      pointerHeld = true;
      heldPointerWorld = worldPoint;
      control.m_enabled = true;
      control.SetPosition(worldPoint);
      // A second press without a release: the old marker fades out like a released one.
      if (touchMarker) RetireTouchMarker();
      touchMarker = main ? templates.Instantiate("game_touch") : nullptr;
      if (touchMarker) {
        touchMarker->AttachTo(main);
        PlaceAt(touchMarker, worldPoint);
        SetAnimTarget(touchMarker, 1, false);
      }
      // A press takes control back from the pad.
      if (inputMode == InputMode::kGamepad) {
        Log(kLogGame, kLogInfo, "Switching input to mouse\n");
        inputMode = InputMode::kMouse;
      }
      break;
    // The control point is not moved here; in mouse mode ApplyPlayerControl sets it from the
    // frame.
    case kPointerMove: heldPointerWorld = worldPoint; break;
    case kPointerUp:
    case kPointerCancel:
      heldPointerWorld = worldPoint;
      pointerHeld = false;
      if (touchMarker) {
        control.m_enabled = false;
        control.SetPosition(worldPoint);
        RetireTouchMarker();
      }
      break;
  }
}

// Uses the ordinary release path, so the touch marker is retired as well.
void FlightWorld::ReleasePointer() {
  if (pointerHeld) HandlePointer(kPointerUp, lastPointerWorld);
}

void FlightWorld::RetireTouchMarker() {
  SetAnimTarget(touchMarker, 2, false);
  // The marker stays in the tree while it fades; this list is what gets it deleted later.
  fadingMarkers.Append(touchMarker);
  touchMarker = nullptr;
}

void FlightWorld::DestroyFadedMarkers() {
  // The index advances only past markers still animating, because removal puts an unvisited one in
  // slot i. A marker without a controller goes at once.
  for (uint32_t i = 0; i < fadingMarkers.Count();) {
    const CEntityScene* scene = ObjectCast<CEntityScene>(fadingMarkers[i]);
    if (scene && scene->m_propertyController && !scene->m_propertyController->m_paused) {
      ++i;
      continue;
    }
    fadingMarkers[i]->Detach();
    delete fadingMarkers[i];
    fadingMarkers.RemoveAt(i);
  }
}

void FlightWorld::ApplyPointerChange(const FlightInputFrame& input) {
  // At most one event results: a press at a new point is a single down there, with no separate
  // move.
  if (input.pointerHeld != pointerHeld)
    HandlePointer(input.pointerHeld ? kPointerDown : kPointerUp, input.pointerWorld);
  else if (pointerHeld && !(input.pointerWorld == heldPointerWorld))
    HandlePointer(kPointerMove, input.pointerWorld);
  // Updated even without an event, so ReleasePointer acts at the newest position.
  lastPointerWorld = input.pointerWorld;
}

void FlightWorld::FlightStep(const FlightInputFrame& input, float dt) {
  if (!Running()) return;
  ApplyPointerChange(input);
  // Done before the tree update and the walks below, so none of them visits a deleted marker.
  DestroyFadedMarkers();
  // 1. The level tree's frame.
  levelRoot->Update(dt);
  // 2. Per-step fields.
  body.ResetForStep();
  // 3. Zones, then 4. force points, each in tree order below "main".
  ApplyZones(dt);
  ApplyForcePoints();
  // 5. The player's pull.
  ApplyPlayerControl(input);
  // 6. Motion.
  if (input.replayMotion) {
    body.position = input.replayPosition;
    // Both positions are the recorded one, so the body shows no travel within the step, and the
    // acceleration gathered above is discarded.
    body.previousPosition = input.replayPosition;
    body.acceleration = Vector2();
    body.velocity = input.replayVelocity;
  } else {
    Integrate(dt);
  }
  // 7. What the craft shows of it.
  UpdateCraftVisuals();
}

void FlightWorld::ApplyZones(float dt) {
  // ApplyForcePoints fills the same list, so each pass starts by emptying it.
  walk.Clear();
  CollectByClass(main, CEntityZoneBase::StaticClass(), walk);
  for (CEntity* zone : walk) static_cast<CEntityZoneBase*>(zone)->AffectCraft(body, dt);
}

void FlightWorld::ApplyForcePoints() {
  walk.Clear();
  CollectByClass(main, CEntityPointBase::StaticClass(), walk);
  // The player's control attractor is not part of this tree; ApplyPlayerControl adds its pull
  // separately.
  for (CEntity* point : walk) static_cast<CEntityPointBase*>(point)->ApplyToCraft(body);
}

void FlightWorld::ApplyPlayerControl(const FlightInputFrame& input) {
  // 1. The control point by input mode.
  const Vector2 stick = Deflected(input.secondStick) ? input.secondStick : input.firstStick;
  // The branch is chosen by the mode at entry, so a switch made here places the control point by
  // the new mode from the next step on.
  if (inputMode == InputMode::kMouse) {
    control.SetPosition(input.pointerWorld);
    if (Deflected(stick)) {
      Log(kLogGame, kLogInfo, "Switching input to gamepad mode\n");
      inputMode = InputMode::kGamepad;
    }
  } else if (!input.gamepadConnected) {
    Log(kLogGame, kLogInfo, "Switching input to mouse\n");
    inputMode = InputMode::kMouse;
    // The pad's pull ends with the pad; the mouse pulls only while its button is held.
    control.m_enabled = pointerHeld;
  } else {
    // The pad has no held state: each step starts disabled and pulls only while a stick is
    // deflected.
    control.m_enabled = false;
    if (Deflected(stick)) {
      const Vector2 direction = NormalizeOrRight(stick);
      const Vector2 x = body.GetPosition();
      // Only the stick's direction counts. With the craft at (100, 50), a stick of (0.5, 0) or (1,
      // 0) gives (132, 50).
      control.SetPosition(Vector2(x.x + kGamepadReach * direction.x, x.y + kGamepadReach * direction.y));
      control.m_enabled = true;
    }
  }
  const Vector2 controlPoint = control.GetPosition();
  // 2. The marker shows the control point.
  if (touchMarker) PlaceAt(touchMarker, controlPoint);
  // 3. No pull (and no dent) while a no-control zone holds the craft.
  if (body.noControlCount >= 1) return;
  // 4.-5. Nor while the control point lies in a no-warp zone.
  const bool noWarp = ControlPointInNoWarp();
  if (touchMarker) SetAnimTarget(touchMarker, noWarp ? 0 : 1, false);
  if (noWarp) return;
  // 6. The pull, 7. the dent.
  if (control.m_enabled) {
    // The pull has the same strength at any distance: an offset of (3, 4) gives u = (0.6, 0.8) and
    // adds (14.4, 19.2). A control point on the craft pulls to the right.
    const Vector2 u = NormalizeOrRight(controlPoint - body.GetPosition());
    body.AddAcceleration(kControlPull * u.x, kControlPull * u.y);
  }
  if (spaceGrid) control.ApplyToGrid(*spaceGrid);
}

bool FlightWorld::ControlPointInNoWarp() const {
  const Vector2 point = control.GetPosition();
  const ClassDescriptor& noWarp = CEntityZoneNoWarp::StaticClass();
  // Searches from levelRoot, so no-warp zones outside main count too, unlike in ApplyZones.
  for (CEntity* node = NextInSubtree(levelRoot, levelRoot); node; node = NextInSubtree(levelRoot, node))
    if (node->IsA(noWarp) && static_cast<CEntityZoneNoWarp*>(node)->PointInShape(point)) return true;
  return false;
}

void FlightWorld::Integrate(float dt) {
  Vector2& v = body.velocity;
  Vector2& x = body.position;
  const Vector2 a = body.acceleration;
  body.previousPosition = x;
  // Pulling against the motion turns the craft faster: k runs from 1 (along) to 3 (against).
  float k = 1.0f;
  // Below length 1 either vector is too short to steer by, and k stays 1.
  if (v.Length() >= 1.0f && a.Length() >= 1.0f) {
    const float c = NormalizeOrRight(a).Dot(NormalizeOrRight(v));
    // c is the cosine of the angle between them: 1 gives k = 1, 0 gives 2 and -1 gives 3.
    k = (1.0f - (c + 1.0f) * 0.5f) * 2.0f + 1.0f;
  }
  // Velocity is advanced before position, so the position moves by the new velocity. Swapping the
  // two would change every trajectory, and recorded inputs would no longer reproduce their runs.
  v.y += a.y * k * dt;
  v.x += a.x * k * dt;
  x.x += v.x * dt;
  x.y += v.y * dt;
}

void FlightWorld::UpdateCraftVisuals() {
  const Vector2 x = body.GetPosition();
  PlaceAt(craft, x);
  if (CEntity* beam = FindByPath(craft, "beam")) {
    SetAnimTarget(beam, control.m_enabled ? 1 : 0, false);
    const Vector2 u = NormalizeOrRight(control.GetPosition() - x);
    // Subtracting 90 gives rotation 0 for a pull straight up, where atan2 yields 90 degrees.
    if (CEntityPlacable* placable = ObjectCast<CEntityPlacable>(beam))
      placable->SetRotation(std::atan2(u.y, u.x) * kRadiansToDegrees - 90.0f);
  }
  if (CEntity* glow = FindByPath(craft, "glow")) {
    uint32_t i = 0;
    for (CEntity* child = glow->m_firstChild; child; child = child->m_nextSibling, ++i) {
      float alpha = 0.0f;
      // Glow children pair with wall contacts by index. Children beyond the contacts go dark, and
      // contacts beyond the children are not shown.
      if (i < body.wallContacts.Count()) {
        const Vector2 w = body.wallContacts[i];
        // A contact 48 units away gives 1 - 16 / 32 = 0.5; the clamp holds 1 up to 32 and 0 from
        // 64.
        alpha = std::fmax(0.0f, std::fmin(1.0f, 1.0f - (w.Length() - kGlowFullRange) / kGlowFullRange));
        const Vector2 direction = NormalizeOrRight(w);
        if (CEntityPlacable* placable = ObjectCast<CEntityPlacable>(child))
          placable->SetRotation(std::atan2(direction.y, direction.x) * kRadiansToDegrees + 180.0f);
      }
      if (CEntityRenderable* renderable = ObjectCast<CEntityRenderable>(child)) renderable->m_color.a = alpha;
    }
  }
  if (CEntityScene* gauge = ObjectCast<CEntityScene>(FindByPath(craft, "velocity"))) {
    // Speed 64 sets the gauge to its middle, and speeds above 128 hold it at the end.
    const float t = body.GetVelocity().Length() / kSpeedGaugeFullScale;
    gauge->SetNormalizedTime(t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
}

int FlightWorld::WarningTarget() const {
  // The cast drops the fraction, so each level spans 4 units: at 27, 11 * 0.25 = 2.75 becomes 2
  // and the target is 3.
  const int target = 5 - static_cast<int>((body.nearestWallDistance - kWallDeathDistance) * 0.25f);
  return target > 0 ? target : 0;
}
