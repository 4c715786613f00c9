#include "core/Matrix3.h"

#include <cmath>
#include <numbers>

Matrix3 Matrix3::Translation(Vector2 t) {
  Matrix3 r;
  r.m[2][0] = t.x;
  r.m[2][1] = t.y;
  return r;
}

Matrix3 Matrix3::Scale(Vector2 s) {
  Matrix3 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  return r;
}

Matrix3 Matrix3::Rotation(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  Matrix3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix3 Matrix3::FromTransform(Vector2 position, float degrees, Vector2 scale) {
  return Scale(scale) * Rotation(degrees) * Translation(position);
}

Matrix3 Matrix3::operator*(const Matrix3& o) const {
  Matrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

Vector2 Matrix3::TransformPoint(Vector2 p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
}

Vector2 Matrix3::TransformVector(Vector2 v) const {
  return {v.x * m[0][0] + v.y * m[1][0], v.x * m[0][1] + v.y * m[1][1]};
}

Matrix3 Matrix3::Inverse() const {
  const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  if (det == 0.0f || !std::isfinite(det)) return Identity();
  const float inv = 1.0f / det;
  Matrix3 r;
  r.m[0][0] = m[1][1] * inv;
  r.m[0][1] = -m[0][1] * inv;
  r.m[1][0] = -m[1][0] * inv;
  r.m[1][1] = m[0][0] * inv;
  r.m[2][0] = -(m[2][0] * r.m[0][0] + m[2][1] * r.m[1][0]);
  r.m[2][1] = -(m[2][0] * r.m[0][1] + m[2][1] * r.m[1][1]);
  return r;
}

bool Matrix3::operator==(const Matrix3& o) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (m[i][j] != o.m[i][j]) return false;
  return true;
}
