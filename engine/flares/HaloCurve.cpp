#include "engine/flares/HaloCurve.h"

#include <algorithm>

HaloCurve::HaloCurve(uint32_t components, std::initializer_list<Key> keys)
    : components(std::clamp<uint32_t>(components, 1, kMaxComponents)), keys(keys) {}

float HaloCurve::Evaluate(float x, uint32_t component) const {
  if (keys.empty()) return 0.0f;
  const uint32_t c = std::min(component, components - 1);
  if (x <= keys.front().time) return keys.front().value[c];
  if (x >= keys.back().time) return keys.back().value[c];
  size_t i = 0;
  while (i + 2 < keys.size() && x >= keys[i + 1].time) ++i;
  const Key& k0 = keys[i];
  const Key& k1 = keys[i + 1];
  const float span = k1.time - k0.time;
  if (!(span > 0.0f)) return k1.value[c];
  const float v0 = k0.value[c], v1 = k1.value[c];
  const float m0 = i == 0 ? v1 - v0 : ((v0 - keys[i - 1].value[c]) + (v1 - v0)) * span / (k1.time - keys[i - 1].time);
  const float m1 =
      i + 2 >= keys.size() ? v1 - v0 : ((v1 - v0) + (keys[i + 2].value[c] - v1)) * span / (keys[i + 2].time - k0.time);
  const float s = (x - k0.time) / span, s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 + (s3 - s2) * m1;
}
