#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"
#include "game/effects/GridNode.h"
#include "game/flight/SpaceGridTarget.h"

// The space grid: a textured mesh of (columns + 1) x (rows + 1) spring nodes
// under a level, each tied to its neighbours and (on the border and every few
// interior lines) to its rest position. Dents from the force points and the
// player's control point deform it; it keeps itself under the camera by
// scrolling in whole cells, moving the node block so the dents stay where they
// were in the world. The simulation is frame-based: one step per frame, scaled
// down only for frames shorter than 1/60 s.
class CEntityGrid : public CEntityRenderable, public SpaceGridTarget {
  VG_REFLECTED_CLASS(CEntityGrid)

 public:
  static constexpr int32_t kMaxColumns = 64;
  static constexpr int32_t kMaxRows = 256;

  // Holds the template's sizes to what the mesh can be drawn with.
  void Start() override;
  // Nodes, then the dents of the force points around it, then one step.
  void Update(float dt) override;
  void Draw(const Rect& view, const DrawContext& draw) override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // The frame's scale of the step for a raw (unclamped) frame delta: min(delta, 1/60) x 60.
  static float FrameFactor(float rawDelta);
  // Reallocates and initialises every node when the size changed.
  void EnsureNodes();
  // Adds one dent's forces to the nodes for the coming step: nodes closer than the
  // radius in the plane get w = t^exponent (t = distance / radius, 1 - t when
  // inverse); type 0 pulls them toward the centre by force x w and sets their
  // retention to the damping for this frame, other types push them out of the plane.
  void ApplyDent(const GridDent& dent) override;
  // The push out of the plane at a run's start position.
  void Kick(Vector2 position);
  // Springs and integration, scaled by the frame factor s.
  void Step(float s);
  // Keeps the grid under the camera point (x, y): moves it by whole cells.
  void ScrollTo(float x, float y);

  int32_t Columns() const;
  int32_t Rows() const;
  Vector2 Spacing() const;
  uint32_t NodeCount() const { return static_cast<uint32_t>(nodes.size()); }
  const GridNode& Node(int32_t column, int32_t row) const { return nodes[Index(column, row)]; }
  GridNode& Node(int32_t column, int32_t row) { return nodes[Index(column, row)]; }
  // Where node (column, row) rests in the world.
  Vector2 RestPosition(int32_t column, int32_t row) const;
  // The mesh's opacity factor at a distance from the grid's centre.
  float FadeAt(float distance) const;

  int32_t m_width = 8;
  int32_t m_height = 8;
  int32_t m_blendMode = 0;
  Vector2 m_spacing{32.0f, 32.0f};
  float m_restDistanceScale = 1.0f;
  float m_fadeOutRadiusMin = 0.0f;
  float m_fadeOutRadiusMax = 128.0f;
  float m_borderStiffness = 1.0f;
  float m_borderDamping = 0.1f;
  float m_internalStiffness = 0.28f;
  float m_internalDamping = 0.06f;
  int32_t m_interiorInterval = 3;
  float m_interiorStiffness = 0.002f;
  float m_interiorDamping = 0.002f;
  float m_velocityDamping = 0.98f;
  ResourceRef<CResourceSprite> m_sprite;
  ResourceRef<CResourceSprite> m_spriteLine;
  float m_uvScale = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
  uint32_t Index(int32_t column, int32_t row) const { return static_cast<uint32_t>(row * (columns + 1) + column); }
  void InitNode(const Matrix3& world, int32_t column, int32_t row);
  void InitAll();
  // Moves the node block by (dx, dy) cells and initialises the cells that came in.
  void ShiftNodes(int32_t dx, int32_t dy);
  // Where node (column, row) rests, for the grid's world matrix world.
  Vector2 RestPositionIn(const Matrix3& world, int32_t column, int32_t row) const;
  void ApplyAnchor(GridNode& node, Vector2 rest, int32_t column, int32_t row, float s);
  // Every attractor below the grid's parent dents it, in tree order.
  void ApplyForcePoints();

  std::vector<GridNode> nodes;
  int32_t columns = 0;  // the size the nodes were built for
  int32_t rows = 0;
};
