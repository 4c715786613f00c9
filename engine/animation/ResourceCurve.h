#pragma once

#include <cstddef>
#include <cstdint>

#include "core/GrowableArray.h"
#include "core/reflection/Object.h"

// A piecewise-linear curve: keys of (time, 1..4 values) in time order. Sampling
// before the first key gives the first key's values, after the last key the last
// key's, and straight-line interpolation in between.
//
// Inline text form: "N K " then K keys "t v1 .. vN", every number "%g ". Reading
// validates the text: N must be 1..4, at most kMaxKeys keys are kept, a key whose
// numbers are not all there is dropped, and keys are sorted by time.
class CResourceCurve : public CObject {
  VG_REFLECTED_CLASS(CResourceCurve)

 public:
  static constexpr uint32_t kMaxValues = 4;
  static constexpr uint32_t kMaxKeys = 1024;

  // Replaces the curve with the text's keys; false (curve left empty, with a log line)
  // when the header does not scan or N is out of range. Dropped keys are logged.
  bool Parse(const char* text);
  char* Write(char* buffer, size_t size) const;

  // Writes ValueCount() values at time into values and returns the count; 0 without keys.
  uint32_t Sample(float time, float* values) const;

  uint32_t ValueCount() const { return valueCount; }
  uint32_t KeyCount() const { return valueCount ? keys.Count() / (valueCount + 1) : 0; }
  float KeyTime(uint32_t key) const { return keys[key * (valueCount + 1)]; }
  const float* KeyValues(uint32_t key) const { return &keys[key * (valueCount + 1) + 1]; }
  void Clear();
  bool operator==(const CResourceCurve& other) const;

 private:
  void SortKeys();

  uint32_t valueCount = 0;
  GrowableArray<float> keys;  // per key: time, then valueCount values
};
