/*
 * Renders a LevelSource as the text of a scene template. WriteLevelTemplate makes one LevelWriter,
 * whose Write runs top to bottom: root, parallax layers, main and spawn, zones, force points,
 * groups, texts and finally zone renderers. They append to the same TemplateText, whose Entry
 * returns a uid that later entries name as their parent, so a parent is written before its
 * children. Zone and ForcePoint serve both main and groups, told apart by the parent and origin
 * they are given. The counters they keep number the entries, and the zone counter also tells
 * Renderers which kinds the level uses.
 */
#include "tools/levelgen/LevelTemplateWriter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/levelgen/TemplateText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The ring sprites of the fx page draw their ring this far out from the centre.
constexpr double kRingSpriteRadius = 48;

const char* ZoneClass(LevelZone::Kind kind) {
  switch (kind) {
    case LevelZone::Kind::Wall: return "CEntityZoneWall";
    case LevelZone::Kind::Target: return "CEntityZoneTarget";
    case LevelZone::Kind::Trigger: return "CEntityZoneTrigger";
    case LevelZone::Kind::Wind: return "CEntityZoneWind";
    case LevelZone::Kind::Drag: return "CEntityZoneDrag";
    case LevelZone::Kind::NoControl: return "CEntityZoneNoControl";
    case LevelZone::Kind::NoWarp: return "CEntityZoneNoWarp";
    case LevelZone::Kind::NoVis: return "CEntityZoneNoVis";
    case LevelZone::Kind::Info: return "CEntityZoneInfo";
  }
  return "";
}

// Counter-clockwise outlines, so a renderer's band grows out of every zone
// on the same side.
std::vector<LevelPoint> CounterClockwise(std::vector<LevelPoint> vertices) {
  // Twice the signed area, positive for counter-clockwise with y up. The square (0,0), (0,1),
  // (1,1), (1,0) gives -2 and is reversed; an outline with area 0 keeps its order.
  double area = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const LevelPoint& a = vertices[i];
    const LevelPoint& b = vertices[(i + 1) % vertices.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(vertices.begin(), vertices.end());
  return vertices;
}

// Distance from centre to the farthest vertex, which sizes the look sprites. A 60 by 80 box gives
// 50.
double Reach(const LevelPolygon& outline, LevelPoint centre) {
  double reach = 0;
  for (const LevelPoint& v : outline.vertices) reach = std::max(reach, std::hypot(v.x - centre.x, v.y - centre.y));
  return reach;
}

class LevelWriter {
 public:
  explicit LevelWriter(const LevelSource& level) : level(level) {}

  std::string Write() {
    // 1. The root on layer 100, so layers down to -100 stay drawable.
    out.Entry(level.name, "CEntityScene", -1);
    out.Property("m_layer", "100");
    // 2. Parallax layers: one scene per depth, as direct children of the root.
    WriteLayers();
    // 3. "main" with its (empty) timeline and the spawn.
    main = out.Entry("main", "CEntityScene", 0);
    out.Property("m_name", "main");
    Controller(1, false, false);
    out.Close();
    const int spawn = out.Entry("spawn", "CEntityPlacable", main);
    out.Property("m_name", "spawn");
    out.Property("m_position", FormatPair(level.spawn.x, level.spawn.y));
    Sprite("spawn_mark", spawn, "ring_dashed", 0, 0, 0.3, "60ffffff", 3);
    // 4. Zones, targets first; then the force points and groups.
    for (const LevelZone& zone : level.zones)
      if (zone.kind == LevelZone::Kind::Target) Zone(zone, main, {0, 0});
    for (const LevelZone& zone : level.zones)
      if (zone.kind != LevelZone::Kind::Target) Zone(zone, main, {0, 0});
    for (const LevelForcePoint& point : level.points) ForcePoint(point, main, {0, 0});
    for (const LevelGroup& group : level.groups) Group(group);
    // 5. Texts and the zone renderers.
    for (const LevelText& text : level.texts) Text(text);
    Renderers();
    return out.Finish();
  }

 private:
  // Opens the m_propertyController block and leaves it open so that the caller can add m_tracks
  // and m_events; the caller has to close it. Key and marker times in those blocks are fractions
  // of the total time, not seconds: in a 1.2 second controller, 0.25 is 0.3 seconds in.
  void Controller(double seconds, bool paused, bool looped) {
    out.Open("m_propertyController");
    out.Property("className", "CPropertyController");
    out.Property("m_timeTotal", FormatNumber(seconds));
    out.Property("m_looped", looped ? "true" : "false");
    if (paused) out.Property("m_paused", "true");
  }
  // The curve is text: values per key, number of keys, then for each key its time followed by its
  // values. "1 3 0 0.5 0.25 1 1 1" has three keys of one value: 0.5 at time 0, 1 at 0.25 and 1 at
  // 1.
  void Track(const std::string& label, const std::string& object, int offset, const std::string& curve) {
    out.Open(label);
    out.Property("className", "CPropertyTrack");
    out.Property("m_object", object);
    out.Property("m_offset", std::to_string(offset));
    out.Property("m_curve", curve);
    out.Close();
  }
  void Marker(const std::string& label, double time) {
    out.Open(label);
    out.Property("className", "CPropertyEvent");
    out.Property("m_time", FormatNumber(time));
    out.Open("m_event");
    out.Property("className", "CEventAnimTarget");
    out.Close();
    out.Close();
  }
  void Sound(const std::string& label, double time, const std::string& sound) {
    out.Open(label);
    out.Property("className", "CPropertyEvent");
    out.Property("m_time", FormatNumber(time));
    out.Property("m_object", ".");
    out.Property("m_triggerBackward", "false");
    out.Open("m_event");
    out.Property("className", "CEventSound");
    out.Property("m_soundBuffer", sound);
    out.Close();
    out.Close();
  }
  int Sprite(const std::string& label, int parent, const std::string& sprite, double x, double y, double scale,
             const std::string& color, int blend, int layer = 0) {
    const int uid = out.Entry(label, "CEntitySprite", parent);
    out.Property("m_diffuseSprite", sprite);
    out.Property("m_blendMode", std::to_string(blend));
    out.Property("m_origin", "0.5;0.5");
    if (x != 0 || y != 0) out.Property("m_position", FormatPair(x, y));
    out.Property("m_scale", FormatPair(scale, scale));
    if (color != "ffffffff") out.Property("m_color", color);
    if (layer) out.Property("m_layer", std::to_string(layer));
    return uid;
  }

  void WriteLayers() {
    std::map<int, std::vector<const LevelLayerSprite*>> byDepth;
    // The map sorts by depth, lowest first, and keeps source order inside one depth. Depths -20,
    // -80, -20 give layer_80 with one sprite, then layer_20 with two. The pointers refer to the
    // caller's level, which does not change meanwhile.
    for (const LevelLayerSprite& sprite : level.layers) byDepth[sprite.depth].push_back(&sprite);
    for (const auto& [depth, sprites] : byDepth) {
      const int scene = out.Entry("layer_" + std::to_string(-depth), "CEntityScene", 0);
      out.Property("m_layer", std::to_string(depth));
      int n = 0;
      for (const LevelLayerSprite* s : sprites)
        Sprite("layer_sprite_" + std::to_string(++n), scene, s->sprite, s->at.x, s->at.y, s->scale, s->color, s->blend);
    }
  }

  // A zone at its outline's centre (relative to the parent at origin), with
  // the first child its kind shows the craft's presence with.
  void Zone(const LevelZone& zone, int parent, LevelPoint origin) {
    // Numbers the zones of one kind across the level and its groups, from 1. Renderers later reads
    // the same map to see which kinds occur, so this must happen for each zone written.
    ++zoneCounts[zone.kind];
    const LevelPoint centre = zone.outline.Centre();
    const int uid =
        out.Entry(std::string(ZoneClass(zone.kind)).substr(10) + "_" + std::to_string(zoneCounts[zone.kind]),
                  ZoneClass(zone.kind), parent);
    // Relative to the parent: with its centre at (130,40) in a group whose pivot is (100,50), the
    // zone is written at (30,-10). Zones under main get origin (0,0) and keep their absolute
    // position.
    out.Property("m_position", FormatPair(centre.x - origin.x, centre.y - origin.y));
    switch (zone.kind) {
      case LevelZone::Kind::Target:
        out.Property("m_triggerTime", FormatNumber(zone.triggerTime));
        out.Property("m_triggerCommand", "succeeded");
        break;
      case LevelZone::Kind::Trigger:
        out.Property("m_triggerTime", FormatNumber(zone.triggerTime));
        if (!zone.enterCommand.empty()) out.Property("m_enterCommand", zone.enterCommand);
        if (!zone.exitCommand.empty()) out.Property("m_exitCommand", zone.exitCommand);
        if (!zone.fireCommand.empty()) out.Property("m_triggerCommand", zone.fireCommand);
        break;
      case LevelZone::Kind::Wind:
        // the wind blows along the zone's own x axis
        out.Property("m_rotation", FormatNumber(zone.windAngle));
        out.Property("m_wind", FormatNumber(zone.wind));
        break;
      case LevelZone::Kind::Drag:
        out.Property("m_drag", FormatNumber(zone.drag));
        out.Property("m_velocityThreshold", FormatNumber(zone.dragThreshold));
        break;
      default: break;
    }
    // The zone's own properties end here; the looks start new entries, and properties go to the
    // entry started last.
    Vertices(zone, centre);
    if (zone.kind == LevelZone::Kind::Target) TargetLook(uid, Reach(zone.outline, centre));
    if (zone.kind == LevelZone::Kind::Trigger) TriggerLook(uid, Reach(zone.outline, centre));
    if (zone.kind == LevelZone::Kind::Info) InfoLook(uid, zone.infoKey);
  }

  void Vertices(const LevelZone& zone, LevelPoint centre) {
    // A wind zone is turned to blow along its angle: its outline is written
    // turned back, so it still covers the area the designer drew.
    const double a = zone.kind == LevelZone::Kind::Wind ? -zone.windAngle * kPi / 180 : 0;
    const double c = std::cos(a), s = std::sin(a);
    out.Open("m_verts");
    int n = 0;
    for (const LevelPoint& v : CounterClockwise(zone.outline.vertices)) {
      const double x = v.x - centre.x, y = v.y - centre.y;
      // With wind angle 90 a vertex 10 to the right of the centre is written as (0,-10); the
      // zone's m_rotation of 90 brings it back to (10,0). For other kinds a is 0 and this is the
      // plain offset.
      out.Property(std::to_string(n++), FormatPair(x * c - y * s, x * s + y * c));
    }
    out.Close();
  }

  // Time 0 the craft outside, marker 1 inside, marker 2 the target reached.
  void TargetLook(int zone, double reach) {
    const int fx = out.Entry("target_fx", "CEntityScene", zone);
    out.Property("m_color", "80ffffff");
    Controller(1.2, true, false);
    out.Open("m_tracks");
    Track("presence", ".", 64, "1 3 0 0.5 0.25 1 1 1");
    // Addresses children that are written further down, so it counts on Entry giving out
    // consecutive uids: after fx come target_glow, target_ring, countdown and target_burst, 1 to 4
    // above it. With fx 12 the two tracks name 0.15 and 0.16. An entry added or moved among these
    // needs the offsets changed to match.
    Track("count_alpha", "0." + std::to_string(fx + 3), 64, "1 4 0 0 0.25 1 0.5 0 1 0");
    // Stays at 0.01 until the inside marker, then grows to 4 by the reached marker, so the burst
    // is next to invisible before.
    Track("burst", "0." + std::to_string(fx + 4), 36, "2 3 0 0.01 0.01 0.25 0.01 0.01 1 4 4");
    out.Close();
    out.Open("m_events");
    // Inside comes before reached, in time as well as in the text, matching their numbers 1 and 2;
    // the sound follows both although its time lies between them.
    Marker("inside", 0.25);
    Marker("reached", 1);
    Sound("reached_sound", 0.3, "target_reached");
    out.Close();
    out.Close();
    Sprite("target_glow", fx, "glow_green", 0, 0, reach / 48, "80ffffff", 3);
    // A reach of 96 gives scale 2, which puts the drawn ring through the farthest vertex.
    Sprite("target_ring", fx, "ring_green", 0, 0, reach / kRingSpriteRadius, "ffffffff", 3, 1);
    out.Entry("countdown", "CEntityText", fx);
    out.Property("m_font", "hud");
    out.Property("m_string", "");
    out.Property("m_layer", "3");
    // Starts with alpha 00; count_alpha raises it to 1 at the inside marker and takes it back to 0
    // at half time.
    out.Property("m_color", "00c0ffd8");
    Sprite("target_burst", fx, "flare_star", 0, 0, 0.01, "ffffffff", 3, 2);
  }

  // A zone's first child that shows the craft's presence: a scene whose
  // alpha runs along curve from time 0 (outside) to marker 1 (inside), with a
  // sound as it starts when sound is given.
  int PresenceScene(const std::string& label, int zone, const char* color, double seconds, const char* curve,
                    const char* sound) {
    const int scene = out.Entry(label, "CEntityScene", zone);
    out.Property("m_color", color);
    Controller(seconds, true, false);
    out.Open("m_tracks");
    Track("presence", ".", 64, curve);
    out.Close();
    out.Open("m_events");
    Marker("inside", 1);
    if (sound) Sound("presence_sound", 0, sound);
    out.Close();
    out.Close();
    return scene;
  }

  // The switch lights up.
  void TriggerLook(int zone, double reach) {
    // Alpha 59 is 89 of 255, about 0.35, which is the curve's value at time 0, so colour and track
    // agree on the outside state.
    const int fx = PresenceScene("trigger_fx", zone, "59ffffff", 0.3, "1 2 0 0.35 1 1", "checkpoint");
    Sprite("trigger_glow", fx, "glow_orange", 0, 0, reach / 40, "ffffffff", 3);
  }

  // The panel's text fades in.
  void InfoLook(int zone, const std::string& key) {
    const int panel = PresenceScene("info_panel", zone, "00ffffff", 0.4, "1 2 0 0 1 1", nullptr);
    out.Entry("info_text", "CEntityText", panel);
    out.Property("m_font", "arial_bold");
    out.Property("m_string", "#" + key + "#");
    out.Property("m_scale", "0.45;0.45");
    out.Property("m_layer", "20");
    out.Property("m_color", "ffe8f0ff");
  }

  void ForcePoint(const LevelForcePoint& point, int parent, LevelPoint origin) {
    // One counter for the three kinds, so an attractor followed by a twirl gives attractor_1 and
    // twirl_2, and it runs on through the groups.
    const int n = ++pointCount;
    const double ring = point.radius / kRingSpriteRadius;
    int uid = 0;
    switch (point.kind) {
      case LevelForcePoint::Kind::Attractor: {
        uid = out.Entry("attractor_" + std::to_string(n), "CEntityPointAttractor", parent);
        Position(point.at, origin);
        out.Property("m_enabled", "true");
        out.Property("m_radius", FormatNumber(point.radius));
        out.Property("m_force", FormatNumber(point.force));
        if (point.gridType) out.Property("m_type", "1");
        if (point.exponent != 0) out.Property("m_exponent", FormatNumber(point.exponent));
        if (point.inverse) out.Property("m_inverse", "true");
        const bool pulls = point.force >= 0;
        Sprite("attractor_core", uid, pulls ? "glow_cyan" : "glow_orange", 0, 0, 0.4, "ffffffff", 3);
        Sprite("attractor_reach", uid, pulls ? "ring_cyan" : "ring_orange", 0, 0, ring, "70ffffff", 3);
        Sprite("attractor_field", uid, pulls ? "glow_cyan" : "glow_orange", 0, 0, point.radius / 64, "30ffffff", 3);
        break;
      }
      case LevelForcePoint::Kind::BlackHole:
        uid = out.Entry("blackhole_" + std::to_string(n), "CEntityPointBlackHole", parent);
        Position(point.at, origin);
        out.Property("m_radius", FormatNumber(point.radius));
        out.Property("m_force", FormatNumber(point.force));
        Sprite("blackhole_glow", uid, "glow_magenta", 0, 0, 0.9, "ffffffff", 3);
        Sprite("blackhole_core", uid, "void_core", 0, 0, 0.5, "ffffffff", 2, 1);
        Sprite("blackhole_reach", uid, "ring_magenta", 0, 0, ring, "a0ffffff", 3);
        break;
      case LevelForcePoint::Kind::Twirl: {
        uid = out.Entry("twirl_" + std::to_string(n), "CEntityPointTwirl", parent);
        Position(point.at, origin);
        out.Property("m_radius", FormatNumber(point.radius));
        out.Property("m_blend", FormatNumber(point.blend));
        const int spin = out.Entry("twirl_spin", "CEntityScene", uid);
        Controller(4, false, true);
        out.Open("m_tracks");
        Track("turn", ".", 44, "1 2 0 0 1 -360");
        out.Close();
        out.Close();
        Sprite("twirl_reach", spin, "ring_dashed", 0, 0, point.radius / 50, "c0ffffff", 3);
        break;
      }
    }
  }

  void Position(LevelPoint at, LevelPoint origin) {
    out.Property("m_position", FormatPair(at.x - origin.x, at.y - origin.y));
  }

  // Places the scene at the pivot and writes its contents relative to it, so they turn about the
  // pivot and slide with it. A group with neither spin nor door gets no controller and stays
  // still.
  void Group(const LevelGroup& group) {
    const int scene = out.Entry("group_" + group.name, "CEntityScene", main);
    out.Property("m_name", group.name);
    out.Property("m_position", FormatPair(group.pivot.x, group.pivot.y));
    if (group.spinSeconds != 0) {
      // The sign of spinSeconds picks just the direction: -8 is an 8 second loop with a curve to
      // 360, counter-clockwise; 8 runs to -360.
      Controller(std::fabs(group.spinSeconds), false, true);
      out.Open("m_tracks");
      Track("turn", ".", 44, group.spinSeconds > 0 ? "1 2 0 0 1 -360" : "1 2 0 0 1 360");
      out.Close();
      out.Close();
    } else if (group.door) {
      // The reader keeps open and close above 0, so total is too. With the defaults 0.5, 3 and 0.5
      // it is 4, and the door is fully open from 0.125 to 0.875 of the cycle.
      const double total = group.openSeconds + group.holdSeconds + group.closeSeconds;
      const double opened = group.openSeconds / total, closing = (group.openSeconds + group.holdSeconds) / total;
      const LevelPoint p = group.pivot, q{p.x + group.slide.x, p.y + group.slide.y};
      Controller(total, true, false);
      out.Open("m_tracks");
      const auto key = [](double time, LevelPoint at) {
        return " " + FormatNumber(time) + " " + FormatNumber(at.x) + " " + FormatNumber(at.y);
      };
      // The keys hold whole positions, not offsets, so the first and last equal the m_position
      // written above. Pivot (100,50) and slide (0,80) give (100,50), (100,130), (100,130),
      // (100,50); the two equal keys in the middle are the hold.
      Track("slide", ".", 28, "2 4" + key(0, p) + key(opened, q) + key(closing, q) + key(1, p));
      out.Close();
      out.Open("m_events");
      Marker("cycle_done", 1);
      out.Close();
      out.Close();
    }
    for (const LevelZone& zone : group.zones) Zone(zone, scene, group.pivot);
    for (const LevelForcePoint& point : group.points) ForcePoint(point, scene, group.pivot);
  }

  // Texts hang under main, which is written without a position, so their absolute coordinates go
  // out as they are.
  void Text(const LevelText& text) {
    out.Entry("text_" + text.key, "CEntityText", main);
    out.Property("m_position", FormatPair(text.at.x, text.at.y));
    out.Property("m_font", "arial_bold");
    out.Property("m_string", "#" + text.key + "#");
    out.Property("m_scale", FormatPair(text.size, text.size));
    out.Property("m_layer", "20");
    if (text.color != "ffffffff") out.Property("m_color", text.color);
  }

  // How one kind is drawn. An empty fill or band means no sprite for that part; without a band,
  // inner and outer are not used.
  struct RendererLook {
    LevelZone::Kind kind;
    const char* fill;
    const char* fillColor;
    int fillBlend;
    double fillScale;
    const char* band;
    double inner, outer;
    int layer;
  };

  // Writes one renderer under main for each kind the level uses, in table order. It has to run
  // after the zones, those in groups included, since it relies on their counts; a kind without a
  // row here gets no renderer.
  void Renderers() {
    static const RendererLook looks[] = {
        {LevelZone::Kind::Wall, "wall_fill", "ffffffff", 0, 1, "wall_band_hot", -6, 12, 10},
        {LevelZone::Kind::Target, "target_fill", "50ffffff", 3, 1, "target_band", -6, 6, 4},
        {LevelZone::Kind::Trigger, "", "00ffffff", 0, 1, "trigger_band", -4, 6, 4},
        {LevelZone::Kind::Wind, "wind_fill", "90ffffff", 3, 1, "", 0, 0, 2},
        {LevelZone::Kind::Drag, "nebula_teal", "80ffffff", 3, 2, "", 0, 0, 2},
        {LevelZone::Kind::NoControl, "wall_fill", "60ff80ff", 3, 1, "trigger_band", -4, 4, 2},
        {LevelZone::Kind::NoWarp, "nebula_violet", "90ffffff", 3, 2, "", 0, 0, 2},
        // a veil over what lies inside it, walls included
        {LevelZone::Kind::NoVis, "", "f8060410", 2, 1, "", 0, 0, 30},
        {LevelZone::Kind::Info, "", "00ffffff", 0, 1, "trigger_band", -2, 2, 4},
    };
    for (const RendererLook& look : looks) {
      if (!zoneCounts.count(look.kind)) continue;
      const std::string className = ZoneClass(look.kind);
      out.Entry("draw_" + className.substr(10), "CEntityZoneRenderer", main);
      out.Property("m_className", className);
      out.Property("m_layer", std::to_string(look.layer));
      out.Property("m_blendMode", std::to_string(look.fillBlend));
      if (*look.fill) out.Property("m_sprite", look.fill);
      out.Property("m_spriteColor", look.fillColor);
      if (look.fillScale != 1) out.Property("m_spriteScale", FormatPair(look.fillScale, look.fillScale));
      if (*look.band) {
        out.Property("m_bevelSprite", look.band);
        out.Property("m_innerRadius", FormatNumber(look.inner));
        out.Property("m_outerRadius", FormatNumber(look.outer));
      } else {
        out.Property("m_innerColor", "00ffffff");
        out.Property("m_outerColor", "00ffffff");
      }
    }
  }

  const LevelSource& level;
  TemplateText out;
  // Uid of main, set in step 3 of Write; Group, Text and Renderers use it as parent and must not
  // run earlier.
  int main = 0;
  int pointCount = 0;
  std::map<LevelZone::Kind, int> zoneCounts;
};

}  // namespace

// Each call gets a new writer, so the numbering starts from 1 again.
std::string WriteLevelTemplate(const LevelSource& level) { return LevelWriter(level).Write(); }
