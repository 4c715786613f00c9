#include "tools/vgtool/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <queue>

#include "game/flight/FlightRun.h"
#include "tools/vgtool/LevelGeometry.h"
#include "tools/vgtool/ScriptedFlight.h"

namespace {

constexpr float kCell = 8.0f;  // route field cell, world units
constexpr float kUnreachable = std::numeric_limits<float>::infinity();
constexpr int kMaxFrames = 120 * 60;   // two minutes
constexpr int kStallFrames = 12 * 60;  // no progress for this long ends a run
constexpr int kStickDirections = 64;
constexpr float kPi = 3.14159265f;
constexpr float kLargestSpan = 16384.0f;  // world units a route field may cover

struct PilotSetting {
  float topSpeed;   // world units / s
  float lookAhead;  // world units
  float clearance;  // wall distance the route keeps, world units
};

// Shortest route lengths to the target over a grid of cells that keep the
// clearance from every wall; cells near walls cost more, so routes keep to
// the middle of corridors.
class RouteField {
 public:
  // Routes into the zone goal (an index of the geometry's zones); moving walls
  // (doors, spinners) block the way only when withMovingWalls.
  RouteField(const LevelGeometry& geometry, float clearance, int goal, bool withMovingWalls) {
    geometry.Bounds(low, high);
    width = static_cast<int>((high.x - low.x) / kCell) + 1;
    height = static_cast<int>((high.y - low.y) / kCell) + 1;
    wallDistance.resize(static_cast<size_t>(width) * height);
    distance.assign(wallDistance.size(), kUnreachable);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) wallDistance[Index(x, y)] = geometry.WallDistance(Centre(x, y), withMovingWalls);
    Spread(geometry, clearance, goal);
  }

  // Route length from the point's cell.
  float At(Vector2 p) const {
    const int x = static_cast<int>(std::floor((p.x - low.x) / kCell)),
              y = static_cast<int>(std::floor((p.y - low.y) / kCell));
    if (x < 0 || y < 0 || x >= width || y >= height) return kUnreachable;
    return distance[Index(x, y)];
  }

  // The shortest route length of the cells within reach of the point (a spawn
  // may sit closer to a wall than the route keeps).
  float Near(Vector2 p, float reach) const {
    float nearest = kUnreachable;
    for (float dy = -reach; dy <= reach; dy += kCell)
      for (float dx = -reach; dx <= reach; dx += kCell) nearest = std::min(nearest, At({p.x + dx, p.y + dy}));
    return nearest;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
  Vector2 Centre(int x, int y) const { return {low.x + (x + 0.5f) * kCell, low.y + (y + 0.5f) * kCell}; }

  // Dijkstra from every clear cell inside the goal.
  void Spread(const LevelGeometry& geometry, float clearance, int goal) {
    using Item = std::pair<float, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (wallDistance[Index(x, y)] >= clearance && geometry.InZone(goal, Centre(x, y))) {
          distance[Index(x, y)] = 0;
          open.push({0.0f, Index(x, y)});
        }
    const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!open.empty()) {
      const auto [length, index] = open.top();
      open.pop();
      if (length > distance[index]) continue;
      const int x = static_cast<int>(index % width), y = static_cast<int>(index / width);
      for (const auto& step : steps) {
        const int nx = x + step[0], ny = y + step[1];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const size_t next = Index(nx, ny);
        const float wall = wallDistance[next];
        if (wall < clearance) continue;
        const float crowding = 1.0f + 3.0f * std::max(0.0f, (clearance + 48.0f - wall) / 48.0f);
        const float reached = length + kCell * (step[0] && step[1] ? 1.4142f : 1.0f) * crowding;
        if (reached < distance[next]) {
          distance[next] = reached;
          open.push({reached, next});
        }
      }
    }
  }

  Vector2 low, high;
  int width = 0, height = 0;
  std::vector<float> wallDistance;
  std::vector<float> distance;
};

Vector2 ZoneCentre(const LevelGeometry& geometry, int zone) {
  Vector2 sum{0, 0};
  const auto& outline = geometry.zones[zone].outline;
  for (Vector2 v : outline) sum.x += v.x, sum.y += v.y;
  return {sum.x / outline.size(), sum.y / outline.size()};
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The stick as the script writes it and the game reads it back.
struct Stick {
  std::string text;  // "X Y", or "0 0" released
  Vector2 value;
};

Stick QuantisedStick(Vector2 direction) {
  Stick stick{"0 0", {0, 0}};
  if (Length(direction) <= 0) return stick;
  const float turn = std::round(std::atan2(direction.y, direction.x) / (2 * kPi) * kStickDirections);
  const float angle = turn * 2 * kPi / kStickDirections;
  char text[48];
  snprintf(text, sizeof(text), "%.4f %.4f", std::cos(angle), std::sin(angle));
  stick.text = text;
  char* end = nullptr;
  stick.value.x = strtof(text, &end);
  stick.value.y = strtof(end, nullptr);
  return stick;
}

// The pilot's wish for this frame: the velocity it wants, from the route
// field ahead (or the target's centre once inside).
Vector2 WantedVelocity(const LevelGeometry& geometry, const RouteField& field, Vector2 centre, Vector2 position,
                       const PilotSetting& setting, bool finalLeg) {
  if (finalLeg && geometry.InTarget(position)) {
    const Vector2 home{centre.x - position.x, centre.y - position.y};
    const float length = Length(home), speed = std::min(length * 0.8f, 20.0f);
    return length > 0.001f ? Vector2{home.x / length * speed, home.y / length * speed} : Vector2{0, 0};
  }
  float best = kUnreachable;
  Vector2 heading{0, 0};
  for (int i = 0; i < 32; ++i) {
    const float angle = i * 2 * kPi / 32;
    const Vector2 direction{std::cos(angle), std::sin(angle)};
    float worst = 0;
    for (float along = setting.lookAhead / 4; along <= setting.lookAhead + 0.01f; along += setting.lookAhead / 4)
      worst = std::max(worst, field.At({position.x + direction.x * along, position.y + direction.y * along}));
    if (worst < best) best = worst, heading = direction;
  }
  if (best == kUnreachable) {
    // pushed off the route into a wall's margin: away from the walls first
    float roomiest = 0;
    for (int i = 0; i < 32; ++i) {
      const float angle = i * 2 * kPi / 32;
      const Vector2 direction{std::cos(angle), std::sin(angle)};
      const float room = geometry.WallDistance(
          {position.x + direction.x * setting.lookAhead, position.y + direction.y * setting.lookAhead});
      if (room > roomiest) roomiest = room, heading = direction;
    }
    return {heading.x * 15, heading.y * 15};
  }
  const float remaining = field.At(position) == kUnreachable ? best : field.At(position);
  const float braking = finalLeg ? std::sqrt(2 * 20.0f * remaining) + 12 : setting.topSpeed;
  const float roomy = (geometry.WallDistance(position) - 16) * 2.5f;
  const float speed = std::max(12.0f, std::min({setting.topSpeed, braking, roomy}));
  return {heading.x * speed, heading.y * speed};
}

// A way to the target: straight there, or through a switch first (and then on
// through the doors it opens, so the second leg ignores moving walls).
struct FlightPlan {
  std::vector<RouteField> legs;
  std::vector<int> goals;  // zone of each leg; the last is the target
};

// Counts the stick's big swings as a player would feel them: the stick
// averaged over each quarter second, a change counted when that average is
// pressed again after a release or points more than 45 degrees away from the
// direction held since the last change (the pilot's frame-to-frame
// corrections do not count).
class TurnCounter {
 public:
  void Apply(Vector2 stick) {
    sum.x += stick.x, sum.y += stick.y;
    if (++frames < kWindowFrames) return;
    const float length = Length(sum);
    if (length < kWindowFrames * 0.25f) {
      released = true;
    } else {
      const Vector2 direction{sum.x / length, sum.y / length};
      if (released || direction.x * held.x + direction.y * held.y < 0.7071f) ++turns, held = direction;
      released = false;
    }
    sum = {0, 0}, frames = 0;
  }
  int Turns() const { return turns; }

 private:
  static constexpr int kWindowFrames = 15;
  Vector2 sum{0, 0}, held{0, 0};
  int frames = 0;
  bool released = true;
  int turns = 0;
};

// One pilot run from the spawn along the plan's legs; the script and path of it.
// The stick the pilot picks reaches the craft delayFrames frames later.
SolveResult Fly(HeadlessLevel& level, const LevelGeometry& geometry, const FlightPlan& plan,
                const PilotSetting& setting, int delayFrames) {
  SolveResult result;
  FlightRun run(level.Templates());
  if (!level.Restart(run)) return result;
  result.script = "0 pad connect\n";
  result.path.push_back(run.World().Body().GetPosition());
  std::string lastStick = "0 0";
  std::deque<Stick> pending(static_cast<size_t>(delayFrames), QuantisedStick({0, 0}));
  TurnCounter turns;
  float bestRoute = kUnreachable;
  int lastProgress = 0;
  size_t leg = 0;
  for (int frame = 0; frame < kMaxFrames && run.Outcome() == FlightOutcome::kRunning; ++frame) {
    const Vector2 position = run.World().Body().GetPosition(), velocity = run.World().Body().GetVelocity();
    if (leg + 1 < plan.legs.size() && geometry.InZone(plan.goals[leg], position)) ++leg, bestRoute = kUnreachable;
    const bool finalLeg = leg + 1 == plan.legs.size();
    const Vector2 wanted =
        WantedVelocity(geometry, plan.legs[leg], ZoneCentre(geometry, plan.goals[leg]), position, setting, finalLeg);
    const Vector2 steer{wanted.x - velocity.x, wanted.y - velocity.y};
    pending.push_back(QuantisedStick(Length(steer) > 3 ? steer : Vector2{0, 0}));
    const Stick stick = pending.front();
    pending.pop_front();
    turns.Apply(stick.value);
    if (stick.text != lastStick) {
      result.script += std::to_string(frame) + " pad stick 1 " + stick.text + "\n";
      lastStick = stick.text;
    }
    FlightInputFrame input;
    input.gamepadConnected = true;
    input.firstStick = stick.value;
    run.Step(input);
    const Vector2 now = run.World().Body().GetPosition();
    result.path.push_back(now);
    const float route = finalLeg && geometry.InTarget(now) ? 0 : plan.legs[leg].At(now);
    if (route < bestRoute - 1) bestRoute = route, lastProgress = frame;
    if (frame - lastProgress > kStallFrames) break;
  }
  result.finished = run.Outcome() == FlightOutcome::kSucceeded;
  result.frames = run.Frames();
  result.turns = turns.Turns();
  return result;
}

// The plans worth flying with this clearance: straight to the target, and
// through each switch; a plan whose legs do not connect is left out.
std::vector<FlightPlan> Plans(const LevelGeometry& geometry, float clearance) {
  std::vector<FlightPlan> plans;
  FlightPlan direct;
  direct.legs.emplace_back(geometry, clearance, geometry.targetZone, true);
  direct.goals.push_back(geometry.targetZone);
  if (direct.legs[0].Near(geometry.spawn, clearance) != kUnreachable) plans.push_back(std::move(direct));
  for (int zone = 0; zone < static_cast<int>(geometry.zones.size()); ++zone) {
    if (geometry.zones[zone].className != "CEntityZoneTrigger") continue;
    FlightPlan via;
    via.legs.emplace_back(geometry, clearance, zone, true);
    via.legs.emplace_back(geometry, clearance, geometry.targetZone, false);
    via.goals = {zone, geometry.targetZone};
    if (via.legs[0].Near(geometry.spawn, clearance) != kUnreachable &&
        via.legs[1].Near(ZoneCentre(geometry, zone), clearance) != kUnreachable)
      plans.push_back(std::move(via));
  }
  return plans;
}

}  // namespace

SolveResult SolveLevel(HeadlessLevel& level, int delayFrames) {
  SolveResult best;
  LevelGeometry geometry;
  {
    FlightRun run(level.Templates());
    if (!level.Restart(run)) {
      best.reason = "the level does not start";
      return best;
    }
    if (!ReadLevelGeometry(run.World().LevelRoot(), geometry) || geometry.targetZone < 0) {
      best.reason = "the level has no target";
      return best;
    }
  }
  Vector2 low, high;
  geometry.Bounds(low, high);
  if (!(high.x - low.x <= kLargestSpan && high.y - low.y <= kLargestSpan)) {
    best.reason = "the level spans more than 16384 units (or has coordinates that are not numbers)";
    return best;
  }
  const PilotSetting settings[] = {
      {60, 40, 28}, {90, 40, 28},  {130, 40, 28}, {180, 40, 28}, {60, 72, 40},
      {90, 72, 40}, {130, 72, 40}, {180, 72, 40}, {240, 96, 40}, {45, 32, 24},
  };
  bool anyRoute = false;
  for (const PilotSetting& setting : settings) {
    for (const FlightPlan& plan : Plans(geometry, setting.clearance)) {
      anyRoute = true;
      SolveResult flown = Fly(level, geometry, plan, setting, delayFrames);
      if (flown.finished && (!best.finished || flown.frames < best.frames)) best = std::move(flown);
      if (best.finished && delayFrames > 0) return best;
    }
  }
  if (!best.finished)
    best.reason = anyRoute ? "no pilot run reached the target and stayed in it"
                           : "no route from the spawn to the target keeps clear of the walls";
  return best;
}
