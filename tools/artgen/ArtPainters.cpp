#include "tools/artgen/ArtPainters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/NeonShapes.h"
#include "tools/artgen/ValueNoise.h"
#include "tools/gencommon/RecipeText.h"

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kWhite{1, 1, 1, 1};

// Runs paint(px, py, x, y) for every canvas pixel with its centre in recipe
// units.
void ForEachPixel(Canvas& canvas, const std::function<void(int, int, float, float)>& paint) {
  for (int py = 0; py < canvas.PixelHeight(); ++py) {
    const float y = canvas.UnitY(py);
    for (int px = 0; px < canvas.PixelWidth(); ++px) paint(px, py, canvas.UnitX(px), y);
  }
}

float HalfExtent(const Canvas& canvas) { return std::min(canvas.UnitWidth(), canvas.UnitHeight()) * 0.5f; }

// Deterministic random numbers for scattering stars: a strong integer hash
// of a running counter, so neighbouring seeds and draws are unrelated.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : m_seed(seed * 0x9e3779b9u) {}
  float Next() {
    uint32_t h = m_seed + 0x85ebca6bu * ++m_counter;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (h >> 8) / 16777216.0f;
  }

 private:
  uint32_t m_seed;
  uint32_t m_counter = 0;
};

// A soft radial light: "radius", "falloff" (steepness), "intensity", "core"
// (radius of a white-hot centre), "center x y" and "squash sx sy" to move
// and stretch it (a half glow facing left sits at the right edge).
void PaintGlow(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", kWhite);
  const float radius = p.Number("radius", HalfExtent(canvas));
  const float steepness = 2 * std::max(p.Number("falloff", 2), 0.1f);
  const float intensity = p.Number("intensity", 1);
  const float core = p.Number("core", 0);
  float cx = 0, cy = 0, sx = 1, sy = 1;
  p.Pair("center", cx, cy);
  p.Pair("squash", sx, sy);
  const float floor = std::exp(-steepness);
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float dx = (x - cx) / sx, dy = (y - cy) / sy;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float t = r / radius;
    if (t >= 1) return;
    const float light = intensity * (std::exp(-steepness * t * t) - floor) / (1 - floor);
    const float hot = core > 0 ? std::exp(-(r / core) * (r / core)) : 0;
    canvas.Add(px, py, Whitened(color, hot), light);
  });
}

// A lens star: a bright dot ("core" radius), a halo ("glow" strength) and
// "rays" spikes of "ray_length" and "ray_width", turned by "rotation"
// degrees. With 8 or more rays every other ray is half as long.
void PaintStar(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", kWhite);
  const float extent = HalfExtent(canvas);
  const int rays = static_cast<int>(p.Number("rays", 4));
  const float rayLength = p.Number("ray_length", extent);
  const float rayWidth = p.Number("ray_width", 1.5f);
  const float rotation = p.Number("rotation", 0) * kPi / 180;
  const float core = p.Number("core", 2);
  const float glow = p.Number("glow", 0.6f);
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    float light = glow * Halo(r - core, extent) * 0.6f;
    for (int ray = 0; ray < rays; ++ray) {
      const float angle = rotation + ray * 2 * kPi / rays;
      const float length = (rays >= 8 && ray % 2 == 1) ? rayLength * 0.5f : rayLength;
      const float along = x * std::sin(angle) + y * std::cos(angle);
      const float across = std::fabs(x * std::cos(angle) - y * std::sin(angle));
      if (along <= 0 || along >= length) continue;
      const float fade = 1 - along / length;
      const float width = rayWidth * fade + canvas.PixelSize() * 0.5f;
      light += std::exp(-(across / width) * (across / width)) * fade * fade;
    }
    canvas.Add(px, py, Whitened(color, 0.35f), std::min(light, 1.0f));
    canvas.Over(px, py, kWhite, Coverage(r - core, canvas.PixelSize()));
  });
}

// A circle line: "radius", "width", "glow" (halo radius), "strength",
// optional "dashes" count with "duty" (lit fraction of each dash), or an
// "arc" of that many degrees centred on the "rotation" direction (0 up, 90
// right), fading out towards its ends.
void PaintRing(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", kWhite);
  const float glow = p.Number("glow", 8);
  const float radius = p.Number("radius", HalfExtent(canvas) - glow - 2);
  const float halfWidth = p.Number("width", 2) * 0.5f;
  const float strength = p.Number("strength", 0.8f);
  const int dashes = static_cast<int>(p.Number("dashes", 0));
  const float duty = p.Number("duty", 0.5f);
  const float rotation = p.Number("rotation", 0) * kPi / 180;
  const float arc = p.Number("arc", 360) * kPi / 180;
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    float d = std::fabs(r - radius);
    Rgba shade = color;
    if (arc < 2 * kPi) {
      float offset = std::atan2(x, y) - rotation;
      offset = std::fabs(std::remainder(offset, 2 * kPi));
      const float beyond = std::max(0.0f, offset - arc * 0.5f) * radius;
      d = std::sqrt(d * d + beyond * beyond);
      shade.a *= 1 - SmoothStep(arc * 0.15f, arc * 0.5f, offset);
    }
    if (dashes > 0) {
      // Distance along the arc to the nearest lit dash, joined with the
      // distance across the ring, gives dashes with round ends.
      const float dashLength = 2 * kPi * radius / dashes;
      float turn = (std::atan2(x, y) - rotation) / (2 * kPi);
      turn -= std::floor(turn);
      const float along = std::fmod(turn * dashes, 1.0f) * dashLength;
      const float lit = duty * dashLength;
      const float outside = along < lit ? 0 : std::min(along - lit, dashLength - along);
      d = std::sqrt(d * d + outside * outside);
    }
    NeonStroke(canvas, px, py, d, halfWidth, shade, glow, strength);
  });
}

// A straight horizontal line through the centre: "length", "width", "glow",
// "strength"; "taper 1" fades it towards both ends.
void PaintLine(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", kWhite);
  const float glow = p.Number("glow", 6);
  const float length = p.Number("length", canvas.UnitWidth() - 2 * glow - 2);
  const float halfWidth = p.Number("width", 2) * 0.5f;
  const float strength = p.Number("strength", 0.8f);
  const bool taper = p.Number("taper", 0) != 0;
  const float half = length * 0.5f - halfWidth;
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float d = SegmentDistance(x, y, -half, 0, half, 0);
    const float fade = taper ? 1 - SmoothStep(0.2f, 1.0f, std::fabs(x) / (length * 0.5f)) : 1;
    Rgba faded = color;
    faded.a *= fade;
    NeonStroke(canvas, px, py, d, halfWidth, faded, glow, strength);
  });
}

// A rounded panel: "box w h" (default: the size less the glow), corner
// "radius", "edge" width and "color" of the neon rim, "fill" and "fill2"
// (top and bottom of the body, RRGGBBAA), rim "glow" and "strength", and
// "inner" light along the inside of the rim.
void PaintPanel(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", Rgba{0.3f, 0.85f, 1, 1});
  const float glow = p.Number("glow", 10);
  float boxWidth = canvas.UnitWidth() - 2 * glow, boxHeight = canvas.UnitHeight() - 2 * glow;
  p.Pair("box", boxWidth, boxHeight);
  const float radius = std::min(p.Number("radius", 12), std::min(boxWidth, boxHeight) * 0.5f);
  const float halfEdge = p.Number("edge", 2) * 0.5f;
  const Rgba fillTop = p.Color("fill", Rgba{0.03f, 0.07f, 0.16f, 0.8f});
  const Rgba fillBottom = p.Color("fill2", fillTop);
  const float strength = p.Number("strength", 0.7f);
  const float inner = p.Number("inner", 0.25f);
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float sd = RoundedBoxDistance(x, y, boxWidth * 0.5f, boxHeight * 0.5f, radius);
    const float height = Clamp01(0.5f - y / boxHeight);
    canvas.Over(px, py, Mix(fillTop, fillBottom, height), Coverage(sd, canvas.PixelSize()));
    if (sd < 0) canvas.Add(px, py, color, inner * std::exp(sd / std::max(glow * 0.6f, 1.0f)));
    NeonStroke(canvas, px, py, std::fabs(sd), halfEdge, color, glow, strength);
  });
}

struct VectorPath {
  Rgba color;
  bool closed = false;
  std::vector<std::pair<float, float>> points;
};

bool ReadVectorPath(const std::vector<std::string>& words, VectorPath& path) {
  float rgba[4];
  if (words.size() < 4 || !ParseRecipeColor(words[0], rgba) || (words[1] != "closed" && words[1] != "open"))
    return false;
  path.color = Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
  path.closed = words[1] == "closed";
  for (size_t i = 2; i < words.size(); ++i) {
    float x = 0, y = 0;
    if (!ParsePoint(words[i], x, y)) return false;
    path.points.emplace_back(x, y);
  }
  return true;
}

float PathDistance(const VectorPath& path, float x, float y) {
  float best = 1e9f;
  const size_t count = path.points.size();
  const size_t segments = path.closed ? count : count - 1;
  for (size_t i = 0; i < segments; ++i) {
    const auto& [ax, ay] = path.points[i];
    const auto& [bx, by] = path.points[(i + 1) % count];
    best = std::min(best, SegmentDistance(x, y, ax, ay, bx, by));
  }
  return best;
}

bool InsidePath(const VectorPath& path, float x, float y) {
  bool inside = false;
  const size_t count = path.points.size();
  for (size_t i = 0, j = count - 1; i < count; j = i++) {
    const auto& [xi, yi] = path.points[i];
    const auto& [xj, yj] = path.points[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Neon line art: any number of "path RRGGBB closed|open x,y x,y ..."
// statements (units from the centre, y up), "width", "glow", "strength";
// "fill RRGGBBAA" fills the closed paths (even-odd) under the lines.
void PaintVector(ArtParameters& p, Canvas& canvas) {
  std::vector<VectorPath> paths;
  for (const std::vector<std::string>& words : p.All("path")) {
    VectorPath path;
    if (!ReadVectorPath(words, path))
      p.Fail("a path needs a colour, 'closed' or 'open' and at least two x,y points");
    else
      paths.push_back(std::move(path));
  }
  if (paths.empty()) p.Fail("a vector picture needs at least one path");
  const float halfWidth = p.Number("width", 2) * 0.5f;
  const float glow = p.Number("glow", 8);
  const float strength = p.Number("strength", 0.8f);
  const bool filled = p.Has("fill");
  const Rgba fill = p.Color("fill", Rgba{0, 0, 0, 0});
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    if (filled) {
      bool inside = false;
      float edge = 1e9f;
      for (const VectorPath& path : paths)
        if (path.closed) {
          inside ^= InsidePath(path, x, y);
          edge = std::min(edge, PathDistance(path, x, y));
        }
      canvas.Over(px, py, fill, Coverage(inside ? -edge : edge, canvas.PixelSize()));
    }
    std::vector<float> distances;
    for (const VectorPath& path : paths) {
      distances.push_back(PathDistance(path, x, y));
      canvas.Add(px, py, path.color, strength * Halo(distances.back() - halfWidth, glow));
    }
    for (size_t i = 0; i < paths.size(); ++i)
      canvas.Over(px, py, Whitened(paths[i].color, 0.6f), Coverage(distances[i] - halfWidth, canvas.PixelSize()));
  });
}

// Cloud of light from fractal value noise: "color" and "color2" (blended by
// a second noise), "feature" (size of the big shapes), "octaves", "seed",
// "density", "threshold" (noise below it stays empty), "warp" (swirl).
// Tiling textures repeat seamlessly; others fade out towards their edges.
void PaintNebula(ArtParameters& p, Canvas& canvas, bool tile) {
  const Rgba color = p.Color("color", Rgba{0.4f, 0.2f, 0.8f, 1});
  const Rgba color2 = p.Color("color2", Rgba{0.1f, 0.5f, 0.9f, 1});
  const float feature = std::max(p.Number("feature", 64), 4.0f);
  const int octaves = std::clamp(static_cast<int>(p.Number("octaves", 5)), 1, 8);
  const uint32_t seed = static_cast<uint32_t>(p.Number("seed", 1));
  const float density = p.Number("density", 1);
  const float threshold = p.Number("threshold", 0.35f);
  const float warp = p.Number("warp", 0.6f);
  // A whole number of lattice cells across the picture makes it tile.
  const int period = tile ? std::max(1, static_cast<int>(std::lround(canvas.UnitWidth() / feature))) : 0;
  const float cell = tile ? canvas.UnitWidth() / period : feature;
  const ValueNoise shape(seed), swirl(seed + 101), tint(seed + 202);
  const float extent = HalfExtent(canvas);
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float u = (x + canvas.UnitWidth() * 0.5f) / cell, v = (y + canvas.UnitHeight() * 0.5f) / cell;
    const float wu = u + warp * (swirl.Fractal(u, v, 3, period) - 0.5f) * 2;
    const float wv = v + warp * (swirl.Fractal(u + 5.2f, v + 1.3f, 3, period) - 0.5f) * 2;
    const float n = shape.Fractal(wu, wv, octaves, period);
    float light = density * std::pow(SmoothStep(threshold, 1.0f, n), 1.4f);
    if (!tile) light *= 1 - SmoothStep(0.55f, 1.0f, std::sqrt(x * x + y * y) / extent);
    const Rgba mixed = Mix(color, color2, SmoothStep(0.3f, 0.7f, tint.Fractal(u + 2.7f, v + 8.1f, 3, period)));
    canvas.Add(px, py, Whitened(mixed, SmoothStep(0.75f, 1.0f, n) * 0.5f), light);
  });
}

struct Star {
  float x = 0, y = 0;   // centre, units from the picture's centre
  float core = 0;       // radius of the bright core
  float energy = 0;     // peak brightness
  bool bright = false;  // big star with a halo and spikes
  Rgba tint;
};

// Adds one star's light over its box, wrapped across the edges of a tile.
void SplatStar(Canvas& canvas, const Star& star, bool tile) {
  const float width = canvas.UnitWidth(), height = canvas.UnitHeight();
  const float pixel = canvas.PixelSize();
  const float reach = star.bright ? star.core * 9 : star.core * 3 + pixel;
  // Cores never shrink below a canvas pixel, so tiny stars keep their
  // brightness at both resolutions.
  const float spread = std::max(star.core, pixel * 0.7f);
  const int shifts = tile ? 1 : 0;
  for (int wx = -shifts; wx <= shifts; ++wx)
    for (int wy = -shifts; wy <= shifts; ++wy) {
      const float cx = star.x + wx * width, cy = star.y + wy * height;
      const int minPx = std::max(0, static_cast<int>((cx - reach + width * 0.5f) / pixel));
      const int maxPx = std::min(canvas.PixelWidth() - 1, static_cast<int>((cx + reach + width * 0.5f) / pixel));
      const int minPy = std::max(0, static_cast<int>((height * 0.5f - cy - reach) / pixel));
      const int maxPy = std::min(canvas.PixelHeight() - 1, static_cast<int>((height * 0.5f - cy + reach) / pixel));
      for (int py = minPy; py <= maxPy; ++py)
        for (int px = minPx; px <= maxPx; ++px) {
          const float dx = canvas.UnitX(px) - cx, dy = canvas.UnitY(py) - cy;
          const float r = std::sqrt(dx * dx + dy * dy);
          float light =
              star.energy * std::exp(-(r / spread) * (r / spread) * 1.5f) * std::min(1.0f, star.core / spread);
          if (star.bright) {
            const float spike = std::min(std::fabs(dx), std::fabs(dy)) / (pixel * 0.8f);
            light += 0.35f * Halo(r, reach) + 0.5f * std::exp(-spike * spike) * Halo(r, reach * 0.8f);
          }
          canvas.Add(px, py, star.tint, std::min(light, 1.0f));
        }
    }
}

// Scattered stars: "density" (stars per 100 x 100 units), "seed", "color"
// and "color2" (tint range), "bright" (share of big stars with a halo and
// spikes), "star_size" (largest core radius). Tiling fields wrap their stars.
void PaintStars(ArtParameters& p, Canvas& canvas, bool tile) {
  const float density = p.Number("density", 12);
  const uint32_t seed = static_cast<uint32_t>(p.Number("seed", 7));
  const Rgba color = p.Color("color", kWhite);
  const Rgba color2 = p.Color("color2", Rgba{0.6f, 0.75f, 1, 1});
  const float brightShare = p.Number("bright", 0.05f);
  const float maxSize = p.Number("star_size", 1.2f);
  const float width = canvas.UnitWidth(), height = canvas.UnitHeight();
  const int count = static_cast<int>(width * height / 10000 * density);
  Scatter random(seed);
  for (int i = 0; i < count; ++i) {
    Star star;
    star.x = random.Next() * width - width * 0.5f;
    star.y = random.Next() * height - height * 0.5f;
    star.bright = random.Next() < brightShare;
    star.core = star.bright ? maxSize : 0.35f + random.Next() * random.Next() * (maxSize - 0.35f);
    star.energy = star.bright ? 1.0f : 0.25f + 0.75f * random.Next();
    star.tint = Mix(color, color2, random.Next());
    SplatStar(canvas, star, tile);
  }
}

// An opaque backdrop of deep space: a vertical gradient from "top" to
// "bottom", two nebula veils ("nebula" and "nebula2", RRGGBBAA, alpha =
// strength, shapes of size "feature" from "seed"), stars as the "stars"
// kind paints them, and a darkening "vignette" towards the corners.
void PaintSpace(ArtParameters& p, Canvas& canvas) {
  const Rgba top = p.Color("top", Rgba{0.01f, 0.015f, 0.05f, 1});
  const Rgba bottom = p.Color("bottom", Rgba{0.04f, 0.02f, 0.1f, 1});
  const Rgba veil = p.Color("nebula", Rgba{0.25f, 0.1f, 0.45f, 0.6f});
  const Rgba veil2 = p.Color("nebula2", Rgba{0.05f, 0.3f, 0.5f, 0.5f});
  const float feature = std::max(p.Number("feature", 160), 8.0f);
  const uint32_t seed = static_cast<uint32_t>(p.Number("seed", 3));
  const float vignette = p.Number("vignette", 0.55f);
  const ValueNoise first(seed), second(seed + 77), swirl(seed + 155);
  const float halfWidth = canvas.UnitWidth() * 0.5f, halfHeight = canvas.UnitHeight() * 0.5f;
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    canvas.Over(px, py, Mix(bottom, top, (y + halfHeight) / canvas.UnitHeight()), 1);
    const float u = x / feature, v = y / feature;
    const float wu = u + (swirl.Fractal(u, v, 3, 0) - 0.5f) * 1.6f;
    const float wv = v + (swirl.Fractal(u + 3.1f, v - 2.7f, 3, 0) - 0.5f) * 1.6f;
    // Fine noise breaks the veils into wisps and lanes of dust.
    const float wisps = 0.45f + 0.9f * first.Fractal(wu * 5 + 11, wv * 5 - 7, 3, 0);
    const float a = std::pow(SmoothStep(0.4f, 0.95f, first.Fractal(wu, wv, 6, 0)), 1.3f) * wisps;
    const float b = std::pow(SmoothStep(0.42f, 0.95f, second.Fractal(wu * 1.3f + 4, wv * 1.3f, 6, 0)), 1.5f) * wisps;
    Rgba veilColor = veil, veilColor2 = veil2;
    veilColor.a = veilColor2.a = 1;
    canvas.Add(px, py, veilColor, veil.a * a);
    canvas.Add(px, py, veilColor2, veil2.a * b);
  });
  PaintStars(p, canvas, false);
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float r = std::sqrt((x / halfWidth) * (x / halfWidth) + (y / halfHeight) * (y / halfHeight)) / 1.4142f;
    canvas.Over(px, py, Rgba{0, 0, 0, 1}, vignette * SmoothStep(0.35f, 1.0f, r));
  });
}

// A lit world in space: a sphere of "radius" shaded from the "light"
// direction (degrees, 0 up, 90 right), its surface banded between "color"
// and "color2" by noise of "bands" stripes from "seed", with an atmosphere
// "rim" colour glowing "glow" units out at "strength".
void PaintPlanet(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", Rgba{0.18f, 0.3f, 0.62f, 1});
  const Rgba color2 = p.Color("color2", Rgba{0.4f, 0.65f, 0.85f, 1});
  const Rgba rim = p.Color("rim", Rgba{0.3f, 0.8f, 1, 1});
  const float glow = p.Number("glow", 16);
  const float radius = p.Number("radius", HalfExtent(canvas) - glow - 2);
  const float light = p.Number("light", 300) * kPi / 180;
  const float bands = p.Number("bands", 6);
  const float strength = p.Number("strength", 0.8f);
  const ValueNoise surface(static_cast<uint32_t>(p.Number("seed", 5)));
  const float lx = std::sin(light) * 0.8f, ly = std::cos(light) * 0.8f, lz = 0.6f;
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float facing = r > 0 ? Clamp01((x * lx + y * ly) / (r * 0.8f)) : 0;
    canvas.Add(px, py, rim, strength * Halo(r - radius, glow) * (0.25f + 0.75f * facing));
    const float coverage = Coverage(r - radius, canvas.PixelSize());
    if (coverage <= 0) return;
    const float nx = x / radius, ny = y / radius;
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    const float diffuse = SmoothStep(-0.15f, 1.0f, nx * lx + ny * ly + nz * lz);
    const float swirl = surface.Fractal(nx * 3 + 7, ny * 3, 4, 0);
    const float band = surface.Fractal(nx * 0.6f, ny * bands + swirl * 1.5f, 5, 0);
    const Rgba ground = Mix(color, color2, SmoothStep(0.3f, 0.75f, band));
    const float shade = 0.03f + 0.97f * diffuse;
    canvas.Over(px, py, Rgba{ground.r * shade, ground.g * shade, ground.b * shade, 1}, coverage);
    const float edge = 1 - nz;
    canvas.Add(px, py, rim, coverage * edge * edge * edge * (0.15f + 0.85f * diffuse) * strength * 1.5f);
  });
}

// One tiling cell of the space grid: neon lines along the left and top
// edges ("width", "color", "glow", "strength"), which join into a grid when
// the texture repeats.
void PaintGrid(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", Rgba{0.2f, 0.4f, 1, 0.8f});
  const float halfWidth = p.Number("width", 1) * 0.5f;
  const float glow = p.Number("glow", 4);
  const float strength = p.Number("strength", 0.5f);
  const float width = canvas.UnitWidth(), height = canvas.UnitHeight();
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    const float fromLeft = x + width * 0.5f, fromTop = height * 0.5f - y;
    const float d = std::min(std::min(fromLeft, width - fromLeft), std::min(fromTop, height - fromTop));
    NeonStroke(canvas, px, py, d, halfWidth, color, glow, strength);
  });
}

// A strip that repeats along its length (outline bands, orbits): a neon
// line across the height at "center" (0 top .. 1 bottom), "width", "glow",
// "strength", over a "fill" (RRGGBBAA) that fades out towards the top.
void PaintBand(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", Rgba{0.3f, 0.85f, 1, 1});
  const float center = p.Number("center", 0.5f);
  const float halfWidth = p.Number("width", 2) * 0.5f;
  const float glow = p.Number("glow", canvas.UnitHeight() * 0.4f);
  const float strength = p.Number("strength", 0.8f);
  const Rgba fill = p.Color("fill", Rgba{0, 0, 0, 0});
  const float height = canvas.UnitHeight();
  const float lineY = height * 0.5f - center * height;
  ForEachPixel(canvas, [&](int px, int py, float, float y) {
    canvas.Over(px, py, fill, Clamp01((height * 0.5f - y) / height));
    NeonStroke(canvas, px, py, std::fabs(y - lineY), halfWidth, color, glow, strength);
  });
}

// Diagonal stripes that tile: "color" stripes of "width" every "spacing"
// units over "background" (both RRGGBBAA).
void PaintStripes(ArtParameters& p, Canvas& canvas) {
  const Rgba color = p.Color("color", Rgba{0.2f, 0.5f, 1, 0.5f});
  const Rgba background = p.Color("background", Rgba{0.02f, 0.04f, 0.1f, 1});
  const float spacing = std::max(p.Number("spacing", 16), 2.0f);
  const float halfWidth = p.Number("width", 3) * 0.5f;
  // Along x + y the picture repeats after its width; a whole number of
  // stripes in that length keeps the pattern seamless.
  const float period = canvas.UnitWidth() / std::max(1.0f, std::round(canvas.UnitWidth() / spacing));
  ForEachPixel(canvas, [&](int px, int py, float x, float y) {
    float phase = std::fmod(x + y, period);
    if (phase < 0) phase += period;
    const float d = std::min(phase, period - phase) / 1.41421356f;
    canvas.Over(px, py, background, 1);
    canvas.Over(px, py, color, Coverage(d - halfWidth, canvas.PixelSize()));
  });
}

const char* const kKindNames[] = {"glow",  "star",  "ring", "line", "panel",   "vector", "nebula",
                                  "stars", "space", "grid", "band", "stripes", "planet", nullptr};

}  // namespace

const char* const* ArtKindNames() { return kKindNames; }

bool PaintArtItem(const ArtItem& item, ArtParameters& parameters, Canvas& canvas) {
  const std::string& kind = item.kind;
  const bool tile = item.tile;
  if (kind == "glow")
    PaintGlow(parameters, canvas);
  else if (kind == "star")
    PaintStar(parameters, canvas);
  else if (kind == "ring")
    PaintRing(parameters, canvas);
  else if (kind == "line")
    PaintLine(parameters, canvas);
  else if (kind == "panel")
    PaintPanel(parameters, canvas);
  else if (kind == "vector")
    PaintVector(parameters, canvas);
  else if (kind == "nebula")
    PaintNebula(parameters, canvas, tile);
  else if (kind == "stars")
    PaintStars(parameters, canvas, tile);
  else if (kind == "space")
    PaintSpace(parameters, canvas);
  else if (kind == "grid")
    PaintGrid(parameters, canvas);
  else if (kind == "band")
    PaintBand(parameters, canvas);
  else if (kind == "stripes")
    PaintStripes(parameters, canvas);
  else if (kind == "planet")
    PaintPlanet(parameters, canvas);
  else
    return false;
  return true;
}
