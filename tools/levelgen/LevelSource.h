#pragma once

#include <string>
#include <vector>

// A level as its designer writes it (content/levels/*.level, format in
// docs/level-format.md). Every coordinate is in world units, y up, absolute
// (also inside groups); angles are degrees, counter-clockwise.

struct LevelPoint {
  double x = 0;
  double y = 0;
};

// A zone's outline, absolute vertices in order.
struct LevelPolygon {
  std::vector<LevelPoint> vertices;
  LevelPoint Centre() const;  // middle of the bounding box
};

struct LevelZone {
  enum class Kind { Wall, Target, Trigger, Wind, Drag, NoControl, NoWarp, NoVis, Info };
  Kind kind = Kind::Wall;
  LevelPolygon outline;
  double triggerTime = 3;                              // target and trigger: seconds inside
  std::string enterCommand, exitCommand, fireCommand;  // trigger only
  std::string infoKey;                                 // info: the language key its panel shows (without '#')
  double wind = 50, windAngle = 0;                     // wind: acceleration along the angle
  double drag = 50, dragThreshold = 16;                // drag
  int line = 0;                                        // source line, for messages
};

struct LevelForcePoint {
  enum class Kind { Attractor, BlackHole, Twirl };
  Kind kind = Kind::Attractor;
  LevelPoint at;
  double radius = 0;
  double force = 0;
  double blend = 0.95;  // twirl
  int gridType = 0;     // attractor: 0 dents the grid in the plane, 1 out of it
  double exponent = 0;
  bool inverse = false;
  int line = 0;
};

struct LevelText {
  LevelPoint at;
  std::string key;  // language key without its '#' delimiters
  double size = 1;
  std::string color = "ffffffff";  // AARRGGBB
};

// Decoration on a parallax layer (a direct child scene of the level root).
struct LevelLayerSprite {
  int depth = 0;  // the scene's layer: 0 in the world .. -100 fixed to the screen
  std::string sprite;
  LevelPoint at;
  double scale = 1;
  std::string color = "ffffffff";
  int blend = 3;
};

// Walls and points that move together: a scene below "main" named so that
// trigger commands can address it ("setAnimTarget(NAME,1)").
struct LevelGroup {
  std::string name;
  LevelPoint pivot;
  double spinSeconds = 0;  // > 0: turns clockwise once per period, < 0 counter-clockwise
  // A door: slides by (dx, dy) in openSeconds, stays holdSeconds, slides back
  // in closeSeconds; it waits closed until a command runs it to marker 1.
  bool door = false;
  LevelPoint slide;
  double openSeconds = 0.5, holdSeconds = 3, closeSeconds = 0.5;
  std::vector<LevelZone> zones;
  std::vector<LevelForcePoint> points;
  int line = 0;
};

struct LevelSource {
  std::string name;  // template name, "level_0101"
  std::string path;  // source file, for messages
  LevelPoint spawn;
  bool hasSpawn = false;
  std::vector<LevelZone> zones;  // outside any group
  std::vector<LevelForcePoint> points;
  std::vector<LevelGroup> groups;
  std::vector<LevelText> texts;
  std::vector<LevelLayerSprite> layers;
};

// Reads a level source. On the first error: false, with "file:line: what"
// on standard error.
bool ReadLevelSource(const std::string& path, LevelSource& level);

// The template name of a source file: its base name without extension.
std::string LevelTemplateName(const std::string& path);
