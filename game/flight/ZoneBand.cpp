#include "game/flight/ZoneBand.h"

#include <cmath>

#include "game/flight/FlightMath.h"

namespace {

constexpr float kParallelLimit = 1.0e-6f;

// Where one outline vertex's band edges end and start (world coordinates).
struct BandCorner {
  bool valid = false;
  bool convex = false;             // the wide side is outside
  Vector2 innerEnd, outerEnd;      // end of the incoming edge's band
  Vector2 innerStart, outerStart;  // start of the outgoing edge's band
  Vector2 corner;                  // the corner point on the wide side
};

// The point at distance radius off both edges through vertex (directions a, b; normals na, nb).
bool OffsetCrossing(Vector2 vertex, Vector2 a, Vector2 na, Vector2 b, Vector2 nb, float radius, Vector2& crossing) {
  const float denominator = a.Cross(b);
  if (std::fabs(denominator) < kParallelLimit) return false;
  const float t = ((nb - na) * radius).Cross(b) / denominator;
  crossing = vertex + na * radius + a * t;
  return true;
}

BandCorner CornerAt(Vector2 previous, Vector2 vertex, Vector2 next, const ZoneBandStyle& style, const Matrix3& world) {
  BandCorner c;
  const Vector2 in = vertex - previous, out = next - vertex;
  if (in.Length() <= kNormalizeGuard || out.Length() <= kNormalizeGuard) return c;
  const Vector2 a = NormalizeOrRight(in), b = NormalizeOrRight(out);
  const Vector2 na(a.y, -a.x), nb(b.y, -b.x);
  Vector2 inner, outer;
  if (!OffsetCrossing(vertex, a, na, b, nb, style.innerRadius, inner) ||
      !OffsetCrossing(vertex, a, na, b, nb, style.outerRadius, outer))
    return c;
  const float width = style.outerRadius - style.innerRadius;
  const Vector2 bisector = NormalizeOrRight(na + nb);
  c.valid = true;
  c.convex = b.Dot(na) <= 0.0f;
  if (c.convex) {
    c.innerEnd = c.innerStart = inner;
    c.outerEnd = inner + na * width;
    c.outerStart = inner + nb * width;
    c.corner = style.sharpOuterWide ? outer : inner + bisector * width;
  } else {
    c.outerEnd = c.outerStart = outer;
    c.innerEnd = outer - na * width;
    c.innerStart = outer - nb * width;
    c.corner = style.sharpInnerNarrow ? inner : outer - bisector * width;
  }
  const Vector2 shift = bisector * style.offset;
  for (Vector2* point : {&c.innerEnd, &c.outerEnd, &c.innerStart, &c.outerStart, &c.corner})
    *point = world.TransformPoint(*point + shift);
  return c;
}

struct BandPoint {
  Vector2 at;
  bool inner;
};

void AppendQuad(const BandPoint (&points)[4], float u0, float u1, const ZoneBandStyle& style,
                GrowableArray<VertexSprite>& quads) {
  for (int i = 0; i < 4; ++i) {
    const BandPoint& p = points[i];
    const float u = style.uLeft + (i < 2 ? u0 : u1) * style.uWidth;
    quads.Append(
        {p.at.x, p.at.y, p.inner ? style.innerColor : style.outerColor, u, p.inner ? style.innerV : style.outerV});
  }
}

}  // namespace

void AppendZoneBand(const GrowableArray<Vector2>& outline, const Matrix3& world, const ZoneBandStyle& style,
                    GrowableArray<VertexSprite>& quads) {
  const uint32_t n = outline.Count();
  if (n < 3) return;
  GrowableArray<BandCorner> corners;
  GrowableArray<float> along;  // outline length from vertex 0 to vertex k, then the whole loop
  float length = 0.0f;
  for (uint32_t k = 0; k < n; ++k) {
    corners.Append(CornerAt(outline[(k + n - 1) % n], outline[k], outline[(k + 1) % n], style, world));
    along.Append(length);
    length += (outline[(k + 1) % n] - outline[k]).Length();
  }
  along.Append(length);
  // A whole number of repeats per loop.
  const float repeats = style.repeatLength > 0.0f ? length / style.repeatLength : 0.0f;
  const float fit = repeats >= 1.0f ? std::trunc(repeats) / repeats : 1.0f;
  const float uPerUnit = style.repeatLength > 0.0f ? fit / style.repeatLength : 0.0f;

  for (uint32_t k = 0; k < n; ++k) {
    const BandCorner& from = corners[k];
    const BandCorner& to = corners[(k + 1) % n];
    const float u0 = along[k] * uPerUnit, u1 = along[k + 1] * uPerUnit;
    if (from.valid && to.valid)
      AppendQuad({{from.innerStart, true}, {from.outerStart, false}, {to.innerEnd, true}, {to.outerEnd, false}}, u0, u1,
                 style, quads);
    if (!to.valid) continue;
    // The corner: a fan around the shared point from the incoming edge's end to the outgoing one's start.
    const bool wideInner = !to.convex;
    const Vector2 shared = to.convex ? to.innerEnd : to.outerEnd;
    const Vector2 endWide = to.convex ? to.outerEnd : to.innerEnd;
    const Vector2 startWide = to.convex ? to.outerStart : to.innerStart;
    AppendQuad({{endWide, wideInner}, {shared, !wideInner}, {to.corner, wideInner}, {startWide, wideInner}}, u1, u1,
               style, quads);
  }
}
