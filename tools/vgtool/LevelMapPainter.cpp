/*
 * Paints level geometry into an image, back to front: soft zones, walls, force points, then the
 * spawn and path. PaintLevelMap takes the bounds, lets MapCanvas fix one scale for both axes, and
 * draws through it. Fills blend with what is below, while lines and circles overwrite it, so the
 * drawing order decides what stays visible.
 */
#include "tools/vgtool/LevelMapPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

const std::map<std::string, Rgba>& ZoneColours() {
  static const std::map<std::string, Rgba> colours = {
      {"CEntityZoneWall", {200, 40, 80, 255}},      {"CEntityZoneTarget", {60, 230, 130, 150}},
      {"CEntityZoneTrigger", {240, 200, 60, 130}},  {"CEntityZoneInfo", {200, 200, 200, 80}},
      {"CEntityZoneWind", {80, 150, 255, 90}},      {"CEntityZoneDrag", {40, 180, 180, 90}},
      {"CEntityZoneNoControl", {230, 70, 230, 90}}, {"CEntityZoneNoWarp", {150, 80, 230, 90}},
      {"CEntityZoneNoVis", {120, 120, 120, 60}}};
  return colours;
}

// A force of exactly 0 takes the attractor's colour, as does a point of another kind unless its
// force is negative.
Rgba PointColour(const LevelGeometry::ForcePoint& point) {
  if (point.className == "CEntityPointBlackHole") return {255, 60, 210, 255};
  if (point.className == "CEntityPointTwirl") return {240, 240, 240, 255};
  return point.force < 0 ? Rgba{255, 150, 50, 255} : Rgba{50, 215, 255, 255};
}

// World to picture: a fixed scale, y flipped.
class MapCanvas {
 public:
  MapCanvas(Vector2 low, Vector2 high, int maxSide) : low(low) {
    const float margin = 24;
    this->low.x -= margin, this->low.y -= margin;
    // Here low is the parameter, not the member just shifted, so the margin is added once for each
    // side. With x from 0 to 976 and y from 0 to 464 the spans are 1024 and 512; a maxSide of 1024
    // gives scale 1 and a 1024 by 512 picture.
    float spanX = high.x - low.x + 2 * margin, spanY = high.y - low.y + 2 * margin;
    // coordinates that are not numbers or absurdly far apart still give a picture
    if (!(spanX < 1e7f)) spanX = 1e7f;
    // The negated test also catches NaN, for which a plain >= would be false.
    if (!(spanY < 1e7f)) spanY = 1e7f;
    scale = maxSide / std::max(spanX, spanY);
    // At least one pixel each way, since a long thin level can round down to 0.
    image = Image(std::max(1, static_cast<int>(spanX * scale)), std::max(1, static_cast<int>(spanY * scale)));
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) Set(x, y, {8, 10, 24, 255});
  }

  float Scale() const { return scale; }
  float X(float worldX) const { return (worldX - low.x) * scale; }
  float Y(float worldY) const { return image.height - (worldY - low.y) * scale; }

  // Alpha 170 of red 200 over a background red of 8 gives (200 * 170 + 8 * 85) / 255 = 136.
  void Blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = image.At(x, y);
    const int a = c.a;
    p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = 255;
  }

  // Even-odd scanline fill of a world outline.
  void Fill(const std::vector<Vector2>& outline, Rgba c) {
    for (int y = 0; y < image.height; ++y) {
      // World height of the row's pixel centres, the inverse of Y() at y + 0.5; the two must
      // change together or fills drift from their outlines.
      const float wy = low.y + (image.height - y - 0.5f) / scale;
      std::vector<float> crossings;
      for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 a = outline[i], b = outline[j];
        if ((a.y > wy) != (b.y > wy)) crossings.push_back(X(a.x + (wy - a.y) * (b.x - a.x) / (b.y - a.y)));
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings pair up as entry and exit. A pixel is filled when its centre lies between
      // them: 2.3 and 5.6 fill x = 2 to 5.
      for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        for (int x = static_cast<int>(std::ceil(crossings[k] - 0.5f)); x < crossings[k + 1] - 0.5f; ++x) Blend(x, y, c);
    }
  }

  // A line of about width pixels in picture coordinates.
  void Line(float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Two samples per pixel of length leave no gaps; the minimum of 1 keeps a zero-length line
    // from dividing by zero below.
    const int steps = std::max(1, static_cast<int>(length * 2));
    // Width 1 gives r = 0, a single pixel; widths 2 and 3 both give r = 1, a plus of five pixels.
    // The stamps overlap, so they use Set: blending would build up a translucent colour.
    const int r = std::max(0, static_cast<int>(width / 2));
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      const int cx = static_cast<int>(x0 + (x1 - x0) * t), cy = static_cast<int>(y0 + (y1 - y0) * t);
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r) Set(cx + dx, cy + dy, c);
    }
  }

  void Outline(const std::vector<Vector2>& outline, float width, Rgba c) {
    // Starting j at the last vertex draws the closing edge first.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
      Line(X(outline[j].x), Y(outline[j].y), X(outline[i].x), Y(outline[i].y), width, c);
  }

  void Circle(Vector2 centre, float worldRadius, float width, Rgba c) {
    const int segments = 64;
    for (int i = 0; i < segments; ++i) {
      const float a0 = i * 6.2831853f / segments, a1 = (i + 1) * 6.2831853f / segments;
      Line(X(centre.x + worldRadius * std::cos(a0)), Y(centre.y + worldRadius * std::sin(a0)),
           X(centre.x + worldRadius * std::cos(a1)), Y(centre.y + worldRadius * std::sin(a1)), width, c);
    }
  }

  Image image;

 private:
  void Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = image.At(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a ? 255 : 0;
  }

  Vector2 low;
  float scale = 1;
};

}  // namespace

Image PaintLevelMap(const LevelGeometry& geometry, const std::vector<Vector2>& path, int maxSide) {
  Vector2 low, high;
  geometry.Bounds(low, high);
  MapCanvas canvas(low, high, maxSide);
  // 1. Zones: the soft kinds first, walls over them.
  for (int pass = 0; pass < 2; ++pass)
    for (const LevelGeometry::Zone& zone : geometry.zones) {
      const bool wall = zone.className == "CEntityZoneWall";
      // Pass 0 skips walls and pass 1 skips the rest; outlines under three vertices enclose no
      // area.
      if (wall != (pass == 1) || zone.outline.size() < 3) continue;
      const auto found = ZoneColours().find(zone.className);
      const Rgba colour = found == ZoneColours().end() ? Rgba{128, 128, 128, 80} : found->second;
      // Walls get alpha 170 in place of the table's 255, so zones beneath them still show through.
      canvas.Fill(zone.outline, {colour.r, colour.g, colour.b, static_cast<uint8_t>(wall ? 170 : colour.a)});
      canvas.Outline(zone.outline, 2, {colour.r, colour.g, colour.b, 255});
    }
  // 2. Force points with their reach.
  for (const LevelGeometry::ForcePoint& point : geometry.points) {
    const Rgba colour = PointColour(point);
    canvas.Circle(point.position, point.radius, 1, colour);
    // Dividing by the scale turns 5 pixels into world units, so the centre mark keeps its size on
    // any map, unlike the reach circle.
    canvas.Circle(point.position, 5 / canvas.Scale(), 3, colour);
  }
  // 3. The spawn and the run's path.
  canvas.Circle(geometry.spawn, 14, 2, {255, 255, 255, 255});
  // Starts at 1 because each step joins a position to the one before; a path of one point gets
  // just the end ring.
  for (size_t i = 1; i < path.size(); ++i)
    canvas.Line(canvas.X(path[i - 1].x), canvas.Y(path[i - 1].y), canvas.X(path[i].x), canvas.Y(path[i].y), 2,
                {255, 230, 80, 255});
  if (!path.empty()) canvas.Circle(path.back(), 8, 2, {255, 230, 80, 255});
  return canvas.image;
}
