/*
 * Simulates a sheet of spring nodes and draws it as a textured mesh that fades with distance from
 * its centre. Update first lets the attractors add their dents to the node forces; Step then adds
 * the spring forces and integrates the sum, which clears the forces for the next frame. A dent
 * therefore has to arrive before the Step it should affect. ScrollTo moves the entity by whole
 * cells and shifts the node array the opposite way. Indexing relies on columns and rows, the size
 * the array was built for, while m_width and m_height may differ until EnsureNodes runs.
 */
#include "game/effects/EntityGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/FrameClock.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/scene/PropertyClamp.h"
#include "engine/sprites/SpriteMesh.h"
#include "game/flight/EntityPointAttractor.h"

VG_DEFINE_REFLECTED_CLASS(CEntityGrid, &CEntityGrid::Declare)

namespace {

// Not zero, because Link divides by the length: a node lying on its anchor has length 0, is not
// longer than this, and returns before the division.
constexpr float kAnchorRestLength = 0.0001f;
constexpr float kKickForce = 35.0f;
constexpr float kKickRadius = 32.0f;
// Compared with the squared speed, so nodes slower than about 0.001 are stopped.
constexpr float kRestingSpeedSquared = 1.0000001e-6f;

GridVector Minus(const GridVector& a, const GridVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A tension-only spring from a to b: pulls them together when longer than rest,
// damped by their relative velocity. b may be a fixed anchor (bForce null).
void Link(GridNode& a, const GridVector& bPosition, const GridVector& bVelocity, GridVector* bForce, float rest,
          float stiffness, float damping, float s) {
  const GridVector d = Minus(bPosition, a.position);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A slack spring adds no damping either. With a rest length of zero or more, this also keeps a
  // zero length out of the division below.
  if (length <= rest) return;
  // Dividing by the length here lets d be used without normalising it. With length 40, rest 32 and
  // stiffness 0.28, pull is 8 * 0.28 / 40 = 0.056, and times the 40 of d that gives a force of
  // 2.24.
  const float pull = (length - rest) * stiffness / length;
  const GridVector v = Minus(a.velocity, bVelocity);
  const GridVector f{(d.x * pull - v.x * damping) * s, (d.y * pull - v.y * damping) * s,
                     (d.z * pull - v.z * damping) * s};
  a.force = {a.force.x + f.x, a.force.y + f.y, a.force.z + f.z};
  // The other end receives the opposite force, so a link between two nodes moves both. A fixed
  // anchor has nowhere to store it.
  if (bForce) *bForce = {bForce->x - f.x, bForce->y - f.y, bForce->z - f.z};
}

void Integrate(GridNode& node, float s, float retention) {
  // Velocity advances first and the position below uses the new value (semi-implicit Euler), which
  // keeps springs steadier than moving by the old velocity.
  node.velocity = {node.velocity.x + node.force.x * s, node.velocity.y + node.force.y * s,
                   node.velocity.z + node.force.z * s};
  node.position = {node.position.x + node.velocity.x * s, node.position.y + node.velocity.y * s,
                   node.position.z + node.velocity.z * s};
  // Forces build up from dents and links between steps, so they must return to zero here or they
  // would be applied again in the next frame.
  node.force = {};
  const GridVector& v = node.velocity;
  if (v.x * v.x + v.y * v.y + v.z * v.z < kRestingSpeedSquared) node.velocity = {};
  // Scales the loss with the step: a retention of 0.98 keeps 0.98 of the velocity at s = 1 and
  // 0.99 at s = 0.5.
  const float keep = 1.0f - (1.0f - node.retention) * s;
  node.velocity = {node.velocity.x * keep, node.velocity.y * keep, node.velocity.z * keep};
  // Undoes the value a dent may have set, so a dent's damping lasts for one step.
  node.retention = retention;
}

}  // namespace

void CEntityGrid::Declare(ClassDescriptor& d) {
  // The limits here and on m_height match the clamps in Start, Columns and Rows; change them
  // together.
  VG_PROPERTY(d, PropertyInt, CEntityGrid, m_width, nullptr)->SetRange(1.0f, kMaxColumns, 1.0f);
  VG_PROPERTY(d, PropertyInt, CEntityGrid, m_height, nullptr)->SetRange(1.0f, kMaxRows, 1.0f);
  VG_PROPERTY(d, PropertyEnum, CEntityGrid, m_blendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kBlendModeCount);
  VG_PROPERTY(d, PropertyVector2, CEntityGrid, m_spacing, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_restDistanceScale, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_fadeOutRadiusMin, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_fadeOutRadiusMax, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_borderStiffness, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_borderDamping, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_internalStiffness, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_internalDamping, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityGrid, m_interiorInterval, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_interiorStiffness, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_interiorDamping, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_velocityDamping, nullptr);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CEntityGrid, m_sprite, nullptr);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CEntityGrid, m_spriteLine, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityGrid, m_uvScale, nullptr);
}

// Spacing is held to at least 1 because cell numbers are found by dividing by it.
void CEntityGrid::Start() {
  CEntityRenderable::Start();
  m_width = ClampProperty(this, "m_width", m_width, 1, kMaxColumns);
  m_height = ClampProperty(this, "m_height", m_height, 1, kMaxRows);
  m_spacing = ClampProperty(this, "m_spacing", m_spacing, 1.0f, 1e30f);
}

// The size fields are public and can change after Start, so the getters clamp again.
int32_t CEntityGrid::Columns() const { return std::clamp(m_width, 1, kMaxColumns); }
int32_t CEntityGrid::Rows() const { return std::clamp(m_height, 1, kMaxRows); }
Vector2 CEntityGrid::Spacing() const {
  // NaN fails every comparison and becomes 1 as well.
  return {m_spacing.x >= 1.0f ? m_spacing.x : 1.0f, m_spacing.y >= 1.0f ? m_spacing.y : 1.0f};
}

float CEntityGrid::FrameFactor(float rawDelta) {
  // Written as a negated test so that NaN also gives 0. Otherwise 1/120 s gives 0.5, while 1/30 s
  // gives 1: slow frames advance the sheet by no more than one full step.
  if (!(rawDelta > 0.0f)) return 0.0f;
  return std::min(rawDelta, 1.0f / 60.0f) * 60.0f;
}

Vector2 CEntityGrid::RestPosition(int32_t column, int32_t row) const {
  // Fetches the world matrix per call; loops over many nodes take it once and call RestPositionIn
  // directly.
  return RestPositionIn(GetWorldMatrix(), column, row);
}

Vector2 CEntityGrid::RestPositionIn(const Matrix3& world, int32_t column, int32_t row) const {
  const Vector2 spacing = Spacing();
  // Uses the built size, so the nodes must exist first. With 8 columns spaced 32 apart, column 0
  // rests at local x -144 and column 8 at 112.
  const Vector2 local{static_cast<float>(column) * spacing.x - static_cast<float>(columns + 1) * spacing.x / 2.0f,
                      static_cast<float>(row) * spacing.y - static_cast<float>(rows + 1) * spacing.y / 2.0f};
  return world.TransformPoint(local);
}

void CEntityGrid::InitNode(const Matrix3& world, int32_t column, int32_t row) {
  GridNode& node = nodes[Index(column, row)];
  const Vector2 rest = RestPositionIn(world, column, row);
  // Starting from a fresh node also drops the velocity and force of whatever occupied this slot.
  node = GridNode();
  node.position = {rest.x, rest.y, 0.0f};
  node.retention = m_velocityDamping;
}

void CEntityGrid::InitAll() {
  const Matrix3 world = GetWorldMatrix();
  for (int32_t row = 0; row <= rows; ++row)
    for (int32_t column = 0; column <= columns; ++column) InitNode(world, column, row);
}

void CEntityGrid::EnsureNodes() {
  const int32_t wantColumns = Columns(), wantRows = Rows();
  if (wantColumns == columns && wantRows == rows && !nodes.empty()) return;
  // Both sizes must be stored before InitAll, since Index and RestPositionIn read them. A size
  // change discards the current deformation.
  columns = wantColumns;
  rows = wantRows;
  // Nodes sit on cell corners, so 8 x 8 cells need 9 x 9 = 81 nodes.
  nodes.assign(static_cast<size_t>((columns + 1) * (rows + 1)), GridNode());
  InitAll();
}

void CEntityGrid::ApplyDent(const GridDent& dent) {
  if (!(dent.radius > 0.0f)) return;
  const float radiusSquared = dent.radius * dent.radius;
  for (GridNode& node : nodes) {
    const float dx = dent.center.x - node.position.x, dy = dent.center.y - node.position.y;
    const float distanceSquared = dx * dx + dy * dy;
    if (!(distanceSquared < radiusSquared)) continue;
    const float distance = std::sqrt(distanceSquared);
    const float t = distance / dent.radius;
    // With radius 32, distance 8 and exponent 1, t is 0.25: the weight is 0.25 and grows toward
    // the rim, or 0.75 when inverse and grows toward the centre.
    const float w = std::pow(dent.inverse ? 1.0f - t : t, dent.exponent);
    if (dent.type != 0) {
      node.force.z += dent.force * w;
      continue;
    }
    // A node exactly at the centre has no direction to it, so it takes +x instead of dividing zero
    // by zero.
    const float ux = distance > 0.0f ? dx / distance : 1.0f;
    const float uy = distance > 0.0f ? dy / distance : 0.0f;
    node.force.x += ux * dent.force * w;
    node.force.y += uy * dent.force * w;
    // Forces of overlapping dents add up, but the damping is overwritten: the last in-plane dent
    // to reach the node decides it.
    node.retention = dent.damping;
  }
}

// Just adds force, so the effect appears with the next Step. It does not build the nodes; with
// none present it does nothing.
void CEntityGrid::Kick(Vector2 position) {
  GridDent kick;
  kick.center = position;
  kick.radius = kKickRadius;
  kick.force = kKickForce;
  kick.type = 1;
  ApplyDent(kick);
}

void CEntityGrid::ApplyAnchor(GridNode& node, Vector2 rest, int32_t column, int32_t row, float s) {
  // The border is tested first and wins where an interior line meets it. With 8 columns and an
  // interval of 3, columns 0, 3 and 6 match the interval, but column 0 gets the border values.
  const bool border = column == 0 || row == 0 || column == columns || row == rows;
  // An interval below 1 anchors no interior line (a modulo by zero would be undefined).
  const bool interior = m_interiorInterval >= 1 && (column % m_interiorInterval == 0 || row % m_interiorInterval == 0);
  if (!border && !interior) return;
  Link(node, {rest.x, rest.y, 0.0f}, {}, nullptr, kAnchorRestLength, border ? m_borderStiffness : m_interiorStiffness,
       border ? m_borderDamping : m_interiorDamping, s);
}

// Adds the spring forces to whatever dents are already stored in the nodes, then moves them.
void CEntityGrid::Step(float s) {
  EnsureNodes();
  const Vector2 spacing = Spacing();
  const float restX = m_restDistanceScale * spacing.x, restY = m_restDistanceScale * spacing.y;
  const Matrix3 world = GetWorldMatrix();
  for (int32_t row = 0; row <= rows; ++row) {
    for (int32_t column = 0; column <= columns; ++column) {
      GridNode& node = nodes[Index(column, row)];
      ApplyAnchor(node, RestPositionIn(world, column, row), column, row, s);
      // Linking just to the left and the row before visits each neighbour pair once, since Link
      // pushes both ends. Adding the right or next row as well would double the stiffness.
      if (column > 0) {
        GridNode& left = nodes[Index(column - 1, row)];
        Link(node, left.position, left.velocity, &left.force, restX, m_internalStiffness, m_internalDamping, s);
      }
      if (row > 0) {
        GridNode& below = nodes[Index(column, row - 1)];
        Link(node, below.position, below.velocity, &below.force, restY, m_internalStiffness, m_internalDamping, s);
      }
    }
  }
  // Integration waits until the springs are done, so they are all computed from the same positions
  // and velocities.
  for (GridNode& node : nodes) Integrate(node, s, m_velocityDamping);
}

void CEntityGrid::Update(float dt) {
  UpdateChildren(dt);
  EnsureNodes();
  ApplyForcePoints();
  // Outside the main loop (tools, tests) the frame clock has not run: the entity's own delta stands in.
  Step(FrameFactor(g_frameClock.realDt > 0.0f ? g_frameClock.realDt : dt));
}

void CEntityGrid::ApplyForcePoints() {
  if (!m_parent) return;
  // The walk begins at the parent itself, so a parent that is an attractor dents the grid too.
  // Siblings of the grid are reached this way.
  for (CEntity* node = m_parent->m_firstChild ? m_parent : nullptr; node; node = NextInSubtree(m_parent, node))
    if (CEntityPointAttractor* attractor = ObjectCast<CEntityPointAttractor>(node)) attractor->ApplyToGrid(*this);
}

void CEntityGrid::ScrollTo(float x, float y) {
  EnsureNodes();
  const Vector2 spacing = Spacing();
  // Converting a float beyond the int32_t range is undefined, hence the clamp before the cast; 1e9
  // also keeps the differences below within 2e9, which fits. The cast truncates toward zero: at
  // spacing 32, x = 70 is cell 2.
  const int32_t cx = static_cast<int32_t>(std::clamp(x / spacing.x, -1e9f, 1e9f));
  const int32_t cy = static_cast<int32_t>(std::clamp(y / spacing.y, -1e9f, 1e9f));
  const int32_t gx = static_cast<int32_t>(std::clamp(m_position.x / spacing.x, -1e9f, 1e9f));
  const int32_t gy = static_cast<int32_t>(std::clamp(m_position.y / spacing.y, -1e9f, 1e9f));
  if (cx == gx && cy == gy) return;
  // Set before ShiftNodes, which places incoming nodes from the world matrix.
  m_position = {static_cast<float>(cx) * spacing.x, static_cast<float>(cy) * spacing.y};
  ShiftNodes(cx - gx, cy - gy);
}

void CEntityGrid::ShiftNodes(int32_t dx, int32_t dy) {
  // A jump by the grid's size or more keeps no node: start afresh rather than move out of range.
  if (std::abs(static_cast<int64_t>(dx)) >= columns || std::abs(static_cast<int64_t>(dy)) >= rows) {
    InitAll();
    return;
  }
  // New node (i, j) is old node (i + dx, j + dy): one move of the block by that offset; the
  // nodes whose source lies outside the old grid (wrapped across a row end) are then initialised.
  const int64_t offset = static_cast<int64_t>(dy) * (columns + 1) + dx;
  const size_t count = nodes.size() - static_cast<size_t>(std::abs(offset));
  // Source and destination overlap, so this needs memmove, and GridNode must stay trivially
  // copyable.
  if (offset > 0)
    memmove(nodes.data(), nodes.data() + offset, count * sizeof(GridNode));
  else
    memmove(nodes.data() - offset, nodes.data(), count * sizeof(GridNode));
  const Matrix3 world = GetWorldMatrix();
  for (int32_t row = 0; row <= rows; ++row) {
    // With dy = 1 and 8 rows, row 8 would come from old row 9, which does not exist, so the whole
    // row is reset. The column test below does the same for nodes that wrapped in from a
    // neighbouring row.
    const bool rowCameIn = row + dy < 0 || row + dy > rows;
    for (int32_t column = 0; column <= columns; ++column)
      if (rowCameIn || column + dx < 0 || column + dx > columns) InitNode(world, column, row);
  }
}

float CEntityGrid::FadeAt(float distance) const {
  const float span = m_fadeOutRadiusMax - m_fadeOutRadiusMin;
  // Equal (or crossed) radii: a hard edge instead of a division by zero.
  if (!(span > 0.0f)) return distance <= m_fadeOutRadiusMin ? 1.0f : 0.0f;
  // With radii 0 and 128, a distance of 32 gives 0.75; beyond 128 the result stays 0.
  return 1.0f - std::clamp((distance - m_fadeOutRadiusMin) / span, 0.0f, 1.0f);
}

void CEntityGrid::Draw(const Rect&, const DrawContext& context) {
  SpriteImage image;
  if (!context.Records() || !PrepareSpriteDraw(m_sprite.Get(), image) || nodes.empty()) return;
  uint32_t first = 0;
  VertexSprite* vertices = context.AllocVertices<VertexSprite>(first, NodeCount());
  if (!vertices) return;
  const Vector2 spacing = Spacing();
  const Vector2 center = GetWorldPosition();
  // The whole-cell offset keeps the texture still in the world while the grid scrolls: after a
  // move of one cell to the right, old column 3 is column 2, but gx has grown by 1 and the sum is
  // unchanged.
  const float gx = std::trunc(center.x / spacing.x), gy = std::trunc(center.y / spacing.y);
  const Color color = GetColor();
  for (int32_t row = 0; row <= rows; ++row) {
    for (int32_t column = 0; column <= columns; ++column) {
      const GridNode& node = nodes[Index(column, row)];
      const float distance = Vector2(node.position.x - center.x, node.position.y - center.y).Length();
      Color faded = color;
      faded.a *= FadeAt(distance);
      // The vertex takes x and y but not z. A push out of the plane shows because it stretches the
      // links, which then draw neighbouring nodes together.
      vertices[Index(column, row)] = {node.position.x, node.position.y, PackVertexColor(faded),
                                      (static_cast<float>(column) + gx) * m_uvScale,
                                      (static_cast<float>(row) + gy) * m_uvScale};
    }
  }
  SpriteMeshDraw draw;
  draw.source = this;
  // The index buffer is chosen by column count alone, so vertices must be laid out row by row as
  // Index does.
  draw.indexBuffer = context.Tables().GridIndexBuffer(static_cast<uint32_t>(columns));
  draw.firstVertex = first;
  // Two triangles per cell: 8 x 8 cells give 128.
  draw.triangles = static_cast<uint32_t>(columns * rows * 2);
  draw.blendMode = m_blendMode;
  draw.layer = GetLayer();
  AddSpriteMesh(context, image, draw);
}

const char* CEntityGrid::GetDebugInfo(char* buffer, size_t size) const {
  // Prints the built size, which is 0x0 until the nodes exist; a zero size leaves the buffer
  // untouched.
  if (size) snprintf(buffer, size, "%dx%d", columns, rows);
  return buffer;
}
