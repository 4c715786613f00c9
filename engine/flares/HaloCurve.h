#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// A smooth curve through keys (time, value) in increasing time, of one or three
// components (a colour): before the first key the first value, after the last
// the last, between keys a cubic Hermite segment whose tangents average the
// neighbouring slopes (one-sided at the ends). Two keys make a straight line.
class HaloCurve {
 public:
  static constexpr uint32_t kMaxComponents = 3;

  struct Key {
    float time;
    float value[kMaxComponents];
  };

  HaloCurve(uint32_t components, std::initializer_list<Key> keys);

  // Component c of the curve at x.
  float Evaluate(float x, uint32_t c = 0) const;
  uint32_t Components() const { return components; }
  std::vector<Key>& Keys() { return keys; }

 private:
  uint32_t components;
  std::vector<Key> keys;
};
