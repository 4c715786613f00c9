#include "engine/shapes/ShapeClasses.h"

#include "engine/shapes/EntityShapes.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kShapeClasses[] = {
    {"CEntityShapeBase", "CEntityPlacable", &CEntityShapeBase::StaticClass},
    {"CEntityShapeRect", "CEntityShapeBase", &CEntityShapeRect::StaticClass},
    {"CEntityShapeEllipse", "CEntityShapeBase", &CEntityShapeEllipse::StaticClass},
    {"CEntityShapePolyBase", "CEntityShapeBase", &CEntityShapePolyBase::StaticClass},
    {"CEntityShapePoly", "CEntityShapePolyBase", &CEntityShapePoly::StaticClass},
    {"CEntityShapePolyRes", "CEntityShapePolyBase", &CEntityShapePolyRes::StaticClass},
};

}  // namespace

ClassProviderList ShapeClassProviders() { return {kShapeClasses, sizeof(kShapeClasses) / sizeof(kShapeClasses[0])}; }
