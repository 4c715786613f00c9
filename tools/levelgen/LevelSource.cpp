/*
 * Turns a level's text into a LevelSource, one statement at a time, and stops at the first error.
 * ReadLevelSource clears the result, then hands each line to ReadStatement, which wraps it in a
 * Words cursor and picks a reader by the first word. Readers take positional words first and then
 * build an Options from what is left, so a stray word at the end is an error. Helpers report
 * problems by throwing, and ReadLevelSource catches these to print path and line. An open group is
 * carried between lines as a pointer, which sends zones and points into that group until its end.
 */
#include "tools/levelgen/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tools/gencommon/RecipeText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A statement's words taken from the front; every failure is a message that
// the reader prefixes with the file and line.
class Words {
 public:
  // Keeps a reference to the line, so the RecipeLine must outlive this object.
  explicit Words(const RecipeLine& line) : line(line) {}
  bool Done() const { return next >= line.words.size(); }
  const std::string& Peek() const { return line.words[next]; }
  std::string Take(const char* what) {
    if (Done()) throw std::runtime_error(std::string("missing ") + what);
    return line.words[next++];
  }
  double Number(const char* what) {
    const std::string word = Take(what);
    double value = 0;
    if (!ParseRecipeNumber(word, value))
      throw std::runtime_error(std::string(what) + " '" + word + "' is not a number");
    return value;
  }
  double Positive(const char* what) {
    const double value = Number(what);
    if (value <= 0) throw std::runtime_error(std::string(what) + " must be positive");
    return value;
  }

 private:
  const RecipeLine& line;
  size_t next = 0;
};

// Splits at the first comma, so "3,-4" gives x 3 and y -4. On false, x may already have been
// overwritten; callers then stop or throw and don't use the point.
bool ParsePointWord(const std::string& word, LevelPoint& point) {
  const size_t comma = word.find(',');
  return comma != std::string::npos && ParseRecipeNumber(word.substr(0, comma), point.x) &&
         ParseRecipeNumber(word.substr(comma + 1), point.y);
}

// Turns p about the origin, counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1).
LevelPoint Rotated(LevelPoint p, double degrees) {
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// SHAPE: "box CX CY W H [angle A]", "circle CX CY R [sides N]" or
// "poly X,Y X,Y X,Y ...".
LevelPolygon ReadShape(Words& words) {
  LevelPolygon polygon;
  const std::string form = words.Take("shape (box, circle or poly)");
  if (form == "box") {
    const double cx = words.Number("box centre x"), cy = words.Number("box centre y");
    const double w = words.Positive("box width") / 2, h = words.Positive("box height") / 2;
    double angle = 0;
    if (!words.Done() && words.Peek() == "angle") {
      words.Take("angle");
      angle = words.Number("angle");
    }
    // Corners are turned about the box's own centre and then moved into place. A box at 10 20
    // sized 4 by 2 has corners (8,19), (12,19), (12,21) and (8,21); with angle 90 the first
    // becomes (11,18).
    for (LevelPoint corner : {LevelPoint{-w, -h}, LevelPoint{w, -h}, LevelPoint{w, h}, LevelPoint{-w, h}}) {
      const LevelPoint turned = Rotated(corner, angle);
      polygon.vertices.push_back({cx + turned.x, cy + turned.y});
    }
  } else if (form == "circle") {
    const double cx = words.Number("circle centre x"), cy = words.Number("circle centre y");
    const double r = words.Positive("circle radius");
    int sides = 16;
    if (!words.Done() && words.Peek() == "sides") {
      words.Take("sides");
      sides = static_cast<int>(words.Number("sides"));
      if (sides < 3 || sides > 64) throw std::runtime_error("sides must be 3..64");
    }
    for (int i = 0; i < sides; ++i) {
      // Vertices lie on the circle, starting to the right of the centre and going
      // counter-clockwise. The edges therefore run slightly inside it: with 16 sides and radius
      // 100 their midpoints are about 98.1 from the centre.
      const double a = 2 * kPi * i / sides;
      polygon.vertices.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  } else if (form == "poly") {
    LevelPoint point;
    // The list ends at the first word that is not X,Y, and that word stays for the caller. In
    // "poly 0,0 10,0 10,10 time 2" three vertices are taken and "time" is left to be read as an
    // option.
    while (!words.Done() && ParsePointWord(words.Peek(), point)) {
      polygon.vertices.push_back(point);
      words.Take("vertex");
    }
    if (polygon.vertices.size() < 3) throw std::runtime_error("a poly needs at least 3 vertices written X,Y");
  } else {
    throw std::runtime_error("unknown shape '" + form + "' (box, circle or poly)");
  }
  return polygon;
}

// The "name value" options after a statement's positional words; each name
// at most once, every one used by the statement.
class Options {
 public:
  // Consumes the rest of the statement, so it must be built after the positional words are taken.
  // With an empty allowed list it serves as a check that nothing is left over. A flag takes no
  // value word and is stored as "1"; an option takes the word after it, whatever that is.
  Options(Words& words, std::initializer_list<const char*> allowed, std::initializer_list<const char*> flags = {}) {
    while (!words.Done()) {
      const std::string name = words.Take("option");
      const bool isFlag =
          std::find_if(flags.begin(), flags.end(), [&](const char* f) { return name == f; }) != flags.end();
      const bool isOption =
          std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }) != allowed.end();
      if (!isFlag && !isOption) throw std::runtime_error("unknown option '" + name + "'");
      if (values.count(name)) throw std::runtime_error("option '" + name + "' given twice");
      values[name] = isFlag ? "1" : words.Take(("value of " + name).c_str());
    }
  }
  bool Has(const char* name) const { return values.count(name) != 0; }
  std::string Text(const char* name, const std::string& fallback) const {
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
  }
  double Number(const char* name, double fallback) const {
    const auto found = values.find(name);
    if (found == values.end()) return fallback;
    double value = 0;
    if (!ParseRecipeNumber(found->second, value))
      throw std::runtime_error(std::string(name) + " '" + found->second + "' is not a number");
    return value;
  }
  // rgba is filled just to validate the word; the result is built from its text. "102030" becomes
  // "ff102030", and "10203080" becomes "80102030" because the alpha pair moves to the front.
  std::string Color(const char* name) const {
    const std::string word = Text(name, "ffffff");
    float rgba[4];
    if (!ParseRecipeColor(word, rgba)) throw std::runtime_error(std::string(name) + " must be RRGGBB or RRGGBBAA");
    // templates write AARRGGBB
    return (word.size() == 8 ? word.substr(6, 2) : std::string("ff")) + word.substr(0, 6);
  }

 private:
  std::map<std::string, std::string> values;
};

LevelZone ReadZone(LevelZone::Kind kind, Words& words, int line) {
  LevelZone zone;
  zone.kind = kind;
  zone.line = line;
  zone.outline = ReadShape(words);
  switch (kind) {
    case LevelZone::Kind::Target: {
      Options options(words, {"time"});
      zone.triggerTime = options.Number("time", 3);
      break;
    }
    case LevelZone::Kind::Trigger: {
      Options options(words, {"time", "enter", "exit", "fire"});
      zone.triggerTime = options.Number("time", 0.1);
      zone.enterCommand = options.Text("enter", "");
      zone.exitCommand = options.Text("exit", "");
      zone.fireCommand = options.Text("fire", "");
      break;
    }
    case LevelZone::Kind::Wind: {
      Options options(words, {"force", "angle"});
      zone.wind = options.Number("force", 50);
      zone.windAngle = options.Number("angle", 0);
      break;
    }
    case LevelZone::Kind::Drag: {
      Options options(words, {"drag", "threshold"});
      zone.drag = options.Number("drag", 50);
      zone.dragThreshold = options.Number("threshold", 16);
      break;
    }
    case LevelZone::Kind::Info: {
      // The key is positional and has to be taken before Options, which would otherwise treat it
      // as an option name.
      zone.infoKey = words.Take("language key");
      Options options(words, {});
      break;
    }
    default: Options options(words, {});
  }
  // Holds for all kinds: those without a time option keep the default of 3 and pass.
  if (zone.triggerTime <= 0) throw std::runtime_error("time must be positive");
  return zone;
}

LevelForcePoint ReadForcePoint(LevelForcePoint::Kind kind, Words& words, int line) {
  LevelForcePoint point;
  point.kind = kind;
  point.line = line;
  point.at.x = words.Number("x");
  point.at.y = words.Number("y");
  if (kind == LevelForcePoint::Kind::Attractor) {
    Options options(words, {"radius", "force", "grid", "exponent"}, {"inverse"});
    point.radius = options.Number("radius", 128);
    point.force = options.Number("force", 50);
    const std::string grid = options.Text("grid", "radial");
    if (grid != "radial" && grid != "swirl") throw std::runtime_error("grid must be radial or swirl");
    point.gridType = grid == "radial" ? 0 : 1;
    point.exponent = options.Number("exponent", 0);
    point.inverse = options.Has("inverse");
  } else if (kind == LevelForcePoint::Kind::BlackHole) {
    Options options(words, {"radius", "force"});
    point.radius = options.Number("radius", 128);
    point.force = options.Number("force", 10);
  } else {
    Options options(words, {"radius", "blend"});
    point.radius = options.Number("radius", 128);
    point.blend = options.Number("blend", 0.95);
  }
  // Zero and negative radii are refused for the three kinds at once, so the writer can size its
  // rings from the radius.
  if (point.radius <= 0) throw std::runtime_error("radius must be positive");
  return point;
}

// "bounds X0 Y0 X1 Y1 [thick T]": four walls framing the play area, each
// reaching T units out from it.
void ReadBounds(Words& words, int line, std::vector<LevelZone>& zones) {
  const double x0 = words.Number("left"), y0 = words.Number("bottom");
  const double x1 = words.Number("right"), y1 = words.Number("top");
  Options options(words, {"thick"});
  const double t = options.Number("thick", 64);
  if (x1 <= x0 || y1 <= y0 || t <= 0) throw std::runtime_error("bounds need left < right, bottom < top, thick > 0");
  // Each row is left, bottom, right, top. The top and bottom walls run past the sides by t and so
  // fill the corners; the side walls span just y0 to y1. For bounds 0 0 100 50 thick 10 the top
  // wall is -10,50 to 110,60 and the left one -10,0 to 0,50.
  const double boxes[4][4] = {
      {x0 - t, y1, x1 + t, y1 + t}, {x0 - t, y0 - t, x1 + t, y0}, {x0 - t, y0, x0, y1}, {x1, y0, x1 + t, y1}};
  for (const auto& box : boxes) {
    LevelZone wall;
    wall.line = line;
    wall.outline.vertices = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
    zones.push_back(wall);
  }
}

const std::map<std::string, LevelZone::Kind>& ZoneKinds() {
  static const std::map<std::string, LevelZone::Kind> kinds = {
      {"wall", LevelZone::Kind::Wall},       {"target", LevelZone::Kind::Target},
      {"trigger", LevelZone::Kind::Trigger}, {"wind", LevelZone::Kind::Wind},
      {"drag", LevelZone::Kind::Drag},       {"nocontrol", LevelZone::Kind::NoControl},
      {"nowarp", LevelZone::Kind::NoWarp},   {"novis", LevelZone::Kind::NoVis},
      {"info", LevelZone::Kind::Info}};
  return kinds;
}

const std::map<std::string, LevelForcePoint::Kind>& PointKinds() {
  static const std::map<std::string, LevelForcePoint::Kind> kinds = {{"attractor", LevelForcePoint::Kind::Attractor},
                                                                     {"blackhole", LevelForcePoint::Kind::BlackHole},
                                                                     {"twirl", LevelForcePoint::Kind::Twirl}};
  return kinds;
}

void ReadGroupHeader(Words& words, int line, LevelGroup& group) {
  group.line = line;
  group.name = words.Take("group name");
  for (char c : group.name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '_')
      throw std::runtime_error("group names are letters, digits and _");
  Options options(words, {"pivot", "spin", "door", "open", "hold", "close"});
  if (options.Has("pivot") && !ParsePointWord(options.Text("pivot", ""), group.pivot))
    throw std::runtime_error("pivot is written X,Y");
  group.spinSeconds = options.Number("spin", 0);
  group.door = options.Has("door");
  if (group.door && !ParsePointWord(options.Text("door", ""), group.slide))
    throw std::runtime_error("door is the slide written DX,DY");
  if (group.door && group.spinSeconds != 0) throw std::runtime_error("a group either spins or is a door");
  group.openSeconds = options.Number("open", 0.5);
  group.holdSeconds = options.Number("hold", 3);
  group.closeSeconds = options.Number("close", 0.5);
  // Open and close above 0 also keep the door's total time above 0, which the writer divides by.
  if (group.openSeconds <= 0 || group.holdSeconds < 0 || group.closeSeconds <= 0)
    throw std::runtime_error("open and close must be positive, hold not negative");
}

// One statement into the level (or the open group).
void ReadStatement(const RecipeLine& line, LevelSource& level, LevelGroup*& group) {
  Words words(line);
  const std::string verb = words.Take("statement");
  // Zones and points go to the open group if there is one, otherwise to the level itself. The
  // other statements demand that no group is open, except end, which needs one.
  std::vector<LevelZone>& zones = group ? group->zones : level.zones;
  std::vector<LevelForcePoint>& points = group ? group->points : level.points;
  if (ZoneKinds().count(verb)) {
    zones.push_back(ReadZone(ZoneKinds().at(verb), words, line.number));
  } else if (PointKinds().count(verb)) {
    points.push_back(ReadForcePoint(PointKinds().at(verb), words, line.number));
  } else if (verb == "spawn" && !group) {
    if (level.hasSpawn) throw std::runtime_error("a level has one spawn");
    // Braces evaluate their parts left to right, so x is taken before y; function arguments would
    // give no such order.
    level.spawn = {words.Number("x"), words.Number("y")};
    level.hasSpawn = true;
    Options none(words, {});
  } else if (verb == "bounds" && !group) {
    ReadBounds(words, line.number, level.zones);
  } else if (verb == "text" && !group) {
    LevelText text;
    text.at = {words.Number("x"), words.Number("y")};
    text.key = words.Take("language key");
    Options options(words, {"size", "color"});
    text.size = options.Number("size", 1);
    text.color = options.Color("color");
    level.texts.push_back(text);
  } else if (verb == "layer" && !group) {
    LevelLayerSprite sprite;
    // Cut towards zero before the test: -0.5 becomes 0 and is refused, -100.7 becomes -100 and
    // passes.
    sprite.depth = static_cast<int>(words.Number("depth"));
    if (sprite.depth < -100 || sprite.depth > -1) throw std::runtime_error("layer depth must be -100..-1");
    sprite.sprite = words.Take("sprite");
    sprite.at = {words.Number("x"), words.Number("y")};
    Options options(words, {"scale", "color", "blend"});
    sprite.scale = options.Number("scale", 1);
    sprite.color = options.Color("color");
    sprite.blend = static_cast<int>(options.Number("blend", 3));
    if (sprite.blend < 0 || sprite.blend > 8) throw std::runtime_error("blend is a blend mode number 0..8");
    level.layers.push_back(sprite);
  } else if (verb == "group" && !group) {
    level.groups.emplace_back();
    ReadGroupHeader(words, line.number, level.groups.back());
    // The pointer stays valid while the group is open: level.groups grows, and so may move its
    // elements, only through another group statement, which is not accepted until end clears the
    // pointer.
    group = &level.groups.back();
  } else if (verb == "end" && group) {
    group = nullptr;
    Options none(words, {});
  } else {
    // Also reached by known words in the wrong place, such as spawn inside a group or end outside
    // one.
    throw std::runtime_error("'" + verb + "' is not a statement" + (group ? " inside a group" : ""));
  }
}

}  // namespace

// Reads vertices[0], so the outline must have at least one vertex. The result is the middle of the
// extremes, not the average of the vertices: (0,0), (10,0), (10,2), (10,4) gives (5,2).
LevelPoint LevelPolygon::Centre() const {
  double minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  for (const LevelPoint& v : vertices) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// The directory goes first, so dots in it don't matter, and the name is then cut at its first dot:
// "content/levels/level_0101.level" gives "level_0101" and "a.b.level" gives "a".
std::string LevelTemplateName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

bool ReadLevelSource(const std::string& path, LevelSource& level) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeLines(path, lines)) return false;
  // Clears whatever the caller's object held. After a later error it keeps the statements read so
  // far, so its contents count only when the result is true.
  level = LevelSource();
  level.path = path;
  level.name = LevelTemplateName(path);
  LevelGroup* group = nullptr;
  int lastLine = 0;
  for (const RecipeLine& line : lines) {
    lastLine = line.number;
    try {
      ReadStatement(line, level, group);
    } catch (const std::exception& error) {
      fprintf(stderr, "%s:%d: %s\n", path.c_str(), line.number, error.what());
      return false;
    }
  }
  const char* missing = group ? "group without its 'end'" : !level.hasSpawn ? "no spawn" : nullptr;
  if (missing) {
    fprintf(stderr, "%s:%d: %s\n", path.c_str(), lastLine, missing);
    return false;
  }
  return true;
}
