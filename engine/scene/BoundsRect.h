#pragma once

#include <cfloat>

#include "core/Matrix3.h"
#include "core/Rect.h"

// The empty Rect: min at +FLT_MAX, max at -FLT_MAX, so any point included grows it.
inline constexpr Rect kEmptyRect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
// The Rect that covers every point: the bounds of an entity that has none of its own.
inline constexpr Rect kEverywhereRect(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
// Local bounds of CEntityBounds, and the starting box of a plain entity's local bounds.
inline constexpr Rect kUnitBox(-1.0f, -1.0f, 1.0f, 1.0f);

inline bool IsEmptyRect(const Rect& r) { return r.min.x >= r.max.x || r.min.y >= r.max.y; }

// The one visibility test of a render pass: bounds miss the view when they lie
// wholly on one side of it; bounds that only touch an edge miss it too.
inline bool BoundsMissView(const Rect& bounds, const Rect& view) {
  return bounds.max.x <= view.min.x || bounds.max.y <= view.min.y || bounds.min.x >= view.max.x ||
         bounds.min.y >= view.max.y;
}

// The axis-aligned box around the four corners of r mapped by m. An empty r maps to
// kEverywhereRect (its infinite corners would otherwise turn into NaN under rotation).
Rect TransformRect(const Rect& r, const Matrix3& m);
// The union of two boxes; empty boxes add nothing.
Rect UnionRect(const Rect& a, const Rect& b);
