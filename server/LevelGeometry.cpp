#include "server/LevelGeometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/KeyValues.h"
#include "core/Matrix3.h"

namespace {

// Property numbers of a placable's position, scale and rotation: a track
// writing there moves the entity it animates.
constexpr int kFirstTransformProperty = 28;
constexpr int kLastTransformProperty = 47;

struct TemplateEntry {
  const CKeyValues* node = nullptr;
  int uid = -1;
  std::vector<int> children;  // indices, in file order
};

struct KeyValuesDeleter {
  void operator()(CKeyValues* node) const { CKeyValues::Destroy(node); }
};

const char* Text(const CKeyValues* node, const char* key) { return node->GetString(key, nullptr); }

float FloatOf(const CKeyValues* node, const char* key, float fallback) {
  const char* text = Text(node, key);
  float value = 0.0f;
  return text && std::sscanf(text, "%f", &value) == 1 ? value : fallback;
}

Vector2 VectorOf(const CKeyValues* node, const char* key, Vector2 fallback) {
  const char* text = Text(node, key);
  Vector2 value;
  return text && std::sscanf(text, "%f;%f", &value.x, &value.y) == 2 ? value : fallback;
}

bool BoolOf(const CKeyValues* node, const char* key) {
  const char* text = Text(node, key);
  return text && (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0);
}

bool IsClass(const CKeyValues* node, const char* className) {
  const char* text = Text(node, "className");
  return text && std::strcmp(text, className) == 0;
}

// The uid a one- or two-element uid path names inside this template: 0 for the
// root ("0"), N for "0.N"; -1 for anything else (paths into nested instances).
int UidOfPath(const char* path) {
  if (!path) return -1;
  if (std::strcmp(path, "0") == 0) return 0;
  if (std::strncmp(path, "0.", 2) != 0) return -1;
  char* end = nullptr;
  const long uid = std::strtol(path + 2, &end, 10);
  return *end == '\0' && uid > 0 && uid <= 65535 ? static_cast<int>(uid) : -1;
}

// The node's place; keys it does not set come from fallback (a nested
// template's root, whose entry's own keys win).
Matrix3 LocalTransform(const CKeyValues* node, const CKeyValues* fallback = nullptr) {
  auto source = [&](const char* key) { return fallback && !Text(node, key) ? fallback : node; };
  return Matrix3::FromTransform(VectorOf(source("m_position"), "m_position", {}),
                                FloatOf(source("m_rotation"), "m_rotation", 0.0f),
                                VectorOf(source("m_scale"), "m_scale", {1.0f, 1.0f}));
}

Outline WorldOutline(const CKeyValues* node, const Matrix3& world) {
  std::vector<Vector2> points;
  const CKeyValues* verts = node->FindChild("m_verts");
  for (const CKeyValues* vertex = verts ? verts->FirstChild() : nullptr; vertex; vertex = vertex->Next()) {
    Vector2 local;
    if (vertex->StringValue() && std::sscanf(vertex->StringValue(), "%f;%f", &local.x, &local.y) == 2)
      points.push_back(world.TransformPoint(local));
  }
  return Outline(std::move(points));
}

// Uids whose position, scale or rotation some controller track writes.
std::set<int> MovedUids(const std::vector<TemplateEntry>& entries) {
  std::set<int> moved;
  for (const TemplateEntry& entry : entries) {
    const CKeyValues* tracks = entry.node->FindPath("m_propertyController/m_tracks");
    for (const CKeyValues* track = tracks ? tracks->FirstChild() : nullptr; track; track = track->Next()) {
      const char* offset = Text(track, "m_offset");
      const int property = offset ? std::atoi(offset) : -1;
      if (property < kFirstTransformProperty || property > kLastTransformProperty) continue;
      const char* object = Text(track, "m_object");
      const int uid = object && std::strcmp(object, ".") == 0 ? entry.uid : UidOfPath(object);
      if (uid >= 0) moved.insert(uid);
    }
  }
  return moved;
}

// The first child of entries[parent] with that "m_name"; -1 when none.
int ChildNamed(const std::vector<TemplateEntry>& entries, int parent, const char* name) {
  for (int child : entries[parent].children) {
    const char* childName = Text(entries[child].node, "m_name");
    if (childName && std::strcmp(childName, name) == 0) return child;
  }
  return -1;
}

// One template's entries: the first is the root (uid 0 for paths), the others
// hang below the entry their "m_parent" names, in file order.
struct TemplateIndex {
  std::unique_ptr<CKeyValues, KeyValuesDeleter> chain;
  std::vector<TemplateEntry> entries;
  std::set<int> moved;

  explicit TemplateIndex(const std::string& text) : chain(CKeyValues::ReadText(text.data(), text.size())) {
    std::map<int, int> indexOfUid;
    for (const CKeyValues* node = chain.get(); node; node = node->Next()) {
      if (node->Type() != KeyValueType::Object) continue;
      const char* uidText = Text(node, "m_uid");
      const int uid = entries.empty() ? 0 : (uidText ? std::atoi(uidText) : -1);
      if (uid >= 0) indexOfUid.emplace(uid, static_cast<int>(entries.size()));
      entries.push_back({node, uid, {}});
    }
    for (size_t i = 1; i < entries.size(); ++i) {
      const auto parent = indexOfUid.find(UidOfPath(Text(entries[i].node, "m_parent")));
      if (parent != indexOfUid.end() && parent->second != static_cast<int>(i))
        entries[parent->second].children.push_back(static_cast<int>(i));
    }
    moved = MovedUids(entries);
  }
};

// The walk over the entities below "main", each with its world transform,
// into nested templates as far as the loader finds them.
class LevelReader {
 public:
  static constexpr int kMaxNesting = 8;

  LevelReader(LevelGeometry& level, const LevelGeometry::TemplateLoader& loader) : level(level), loader(loader) {}

  void Walk(const TemplateIndex& from, int index, const Matrix3& parentWorld, bool parentMoves, int depth) {
    for (int child : from.entries[index].children) {
      const CKeyValues* node = from.entries[child].node;
      Matrix3 world = LocalTransform(node) * parentWorld;
      bool moves = parentMoves || from.moved.count(from.entries[child].uid) > 0;
      if (const char* name = Text(node, "templateName")) {
        std::optional<std::string> text = loader && depth < kMaxNesting ? loader(name) : std::nullopt;
        const TemplateIndex nested(text.value_or(std::string()));
        if (nested.entries.empty()) {
          ++level.nestedTemplates;
        } else {
          world = LocalTransform(node, nested.entries[0].node) * parentWorld;
          moves = moves || nested.moved.count(0) > 0;
          Visit(nested.entries[0].node, world, moves);
          Walk(nested, 0, world, moves, depth + 1);
        }
      } else {
        Visit(node, world, moves);
      }
      Walk(from, child, world, moves, depth);
    }
  }

  bool foundTarget = false;

 private:
  void Visit(const CKeyValues* node, const Matrix3& world, bool moves) {
    if (IsClass(node, "CEntityZoneWall")) {
      Outline outline = WorldOutline(node, world);
      if (moves)
        ++level.movingWalls;
      else if (!outline.points.empty())
        level.walls.push_back(std::move(outline));
    } else if (IsClass(node, "CEntityZoneTarget") && !foundTarget) {
      foundTarget = true;
      level.target = WorldOutline(node, world);
      level.targetMoves = moves;
      level.targetTime = FloatOf(node, "m_triggerTime", LevelGeometry::kDefaultTargetTime);
    } else if (IsClass(node, "CEntityPointAttractor")) {
      if (BoolOf(node, "m_enabled")) AddAcceleration(std::fabs(FloatOf(node, "m_force", 1.0f)) / 10.0f);
    } else if (IsClass(node, "CEntityPointBlackHole")) {
      AddAcceleration(std::fabs(FloatOf(node, "m_force", 10.0f)));
    } else if (IsClass(node, "CEntityZoneWind")) {
      AddAcceleration(std::fabs(FloatOf(node, "m_wind", 50.0f)) * world.TransformVector({1.0f, 0.0f}).Length());
    } else if (IsClass(node, "CEntityPointTwirl")) {
      level.sharpTurns = true;
      const float blend = FloatOf(node, "m_blend", 0.95f);
      // Outside [0, 1] the blend of tangent and velocity is longer than the velocity.
      if (blend < 0.0f || blend > 1.0f) MakeUnbounded();
    } else if (IsClass(node, "CEntityZoneDrag")) {
      level.sharpTurns = true;
      if (FloatOf(node, "m_drag", 50.0f) < 0.0f) MakeUnbounded();
    }
  }

  void AddAcceleration(float amount) { level.accelerationBound += amount; }
  void MakeUnbounded() { level.accelerationBound = std::numeric_limits<float>::infinity(); }

  LevelGeometry& level;
  const LevelGeometry::TemplateLoader& loader;
};

}  // namespace

bool LevelGeometry::Read(const std::string& templateText, std::string& error, const TemplateLoader& loader) {
  *this = LevelGeometry();

  // 1. Index the entries.
  const TemplateIndex level(templateText);
  const std::vector<TemplateEntry>& entries = level.entries;
  if (entries.empty()) {
    error = "the template has no entries";
    return false;
  }

  // 2. "main" is a direct child of the root; its own place is forced to the
  //    origin, so the walk starts there with the identity.
  const int mainIndex = ChildNamed(entries, 0, "main");
  if (mainIndex < 0) {
    error = "no entity named 'main' below the root";
    return false;
  }
  const int spawnIndex = ChildNamed(entries, mainIndex, "spawn");
  if (spawnIndex < 0) {
    error = "no entity named 'spawn' below 'main'";
    return false;
  }
  spawn = LocalTransform(entries[spawnIndex].node).Translation();

  // 3. Walls, target and force points, depth first in file order.
  LevelReader reader(*this, loader);
  reader.Walk(level, mainIndex, Matrix3::Identity(), false, 0);
  if (!reader.foundTarget || target.points.size() < 3) {
    error = "no target zone with an outline below 'main'";
    return false;
  }
  return true;
}
