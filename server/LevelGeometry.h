#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector2.h"
#include "server/PathGeometry.h"

// What the server needs of a level to check a recorded run, read from the
// level's template text with the key/value reader (no engine): the spawn,
// the wall outlines and the target zone in world units, and a bound on the
// craft's acceleration. Entities are placed by their authored position,
// rotation and scale below "main"; zones that an animation moves are listed
// apart, since their place during a run is not known here.
class LevelGeometry {
 public:
  // The player's pull, and the largest turn boost of the integration (pulling
  // against the motion triples the acceleration).
  static constexpr float kControlPull = 24.0f;
  static constexpr float kMaxTurnBoost = 3.0f;
  static constexpr float kDefaultTargetTime = 5.0f;

  // The text of the template of that name; none when there is none.
  using TemplateLoader = std::function<std::optional<std::string>(const std::string& name)>;

  // False with a reason when the text has no "main", no "spawn" below it or no
  // target zone. Nested templates are read through loader (not at all without one).
  bool Read(const std::string& templateText, std::string& error, const TemplateLoader& loader = {});

  Vector2 spawn;
  std::vector<Outline> walls;  // standing walls, checked against the path
  int movingWalls = 0;         // walls an animation moves: not checked
  Outline target;              // the first target zone in depth-first order
  bool targetMoves = false;
  float targetTime = kDefaultTargetTime;  // seconds the craft must stay in the target
  // Largest acceleration all force points, wind zones and the pull can add up
  // to (world units / s^2, before the turn boost); infinite when a twirl or a
  // drag zone can speed the craft up, so no speed bound holds.
  float accelerationBound = kControlPull;
  // Whether a twirl or a drag zone can bend the path between two samples more
  // than the acceleration bound allows (they change the velocity directly).
  bool sharpTurns = false;
  int nestedTemplates = 0;  // nested template instances below "main" the loader did not find
};
