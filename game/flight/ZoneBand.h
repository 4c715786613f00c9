#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/Matrix3.h"
#include "core/Vector2.h"
#include "engine/render/VertexFormat.h"

// How a zone's outline band is laid out and coloured.
struct ZoneBandStyle {
  float innerRadius = 0.0f;  // inner edge's distance off the outline (outward positive), local units
  float outerRadius = 1.0f;
  bool sharpOuterWide = true;    // convex corners meet in a point on the outer side, else they are cut
  bool sharpInnerNarrow = true;  // concave corners meet in a point on the inner side, else they are cut
  float offset = 0.0f;           // shift of every band point along the corner's bisector
  float repeatLength = 1.0f;     // outline length of one texture repeat, local units
  float uLeft = 0.0f;            // texture region across which u runs
  float uWidth = 1.0f;
  float innerV = 0.0f;  // texture v at the inner and outer edge
  float outerV = 1.0f;
  uint32_t innerColor = 0xFFFFFFFFu;  // packed vertex colours
  uint32_t outerColor = 0xFFFFFFFFu;
};

// Appends the band along the closed counter-clockwise outline (local vertices,
// placed by world) as quads of four vertices, triangles (0, 1, 2) and (1, 2, 3):
// for every edge the quad from its start to its end, then at its end vertex the
// quad that closes the corner on the band's wide side. Texture u runs along the
// outline in whole repeats per loop. A vertex whose edges' offset lines do not
// meet (an edge of no length, edges that run back along each other) has no quads.
void AppendZoneBand(const GrowableArray<Vector2>& outline, const Matrix3& world, const ZoneBandStyle& style,
                    GrowableArray<VertexSprite>& quads);
