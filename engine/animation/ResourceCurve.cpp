#include "engine/animation/ResourceCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CResourceCurve, nullptr)

namespace {

// Reads the next number of text at cursor; false at the end or at a token that is not a number.
bool NextNumber(const char*& cursor, float& value) {
  while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r') ++cursor;
  if (!*cursor) return false;
  char* end = nullptr;
  const float scanned = strtof(cursor, &end);
  if (end == cursor || !std::isfinite(scanned)) return false;
  cursor = end;
  value = scanned;
  return true;
}

}  // namespace

void CResourceCurve::Clear() {
  valueCount = 0;
  keys.Clear();
}

bool CResourceCurve::Parse(const char* text) {
  Clear();
  int values = 0, keyCount = 0, consumed = 0;
  if (!text || sscanf(text, "%d %d%n", &values, &keyCount, &consumed) != 2) {
    Log(kLogEditor, kLogWarning, "Curve '%s' has no value and key count\n", text ? text : "");
    return false;
  }
  if (values < 1 || values > static_cast<int>(kMaxValues)) {
    Log(kLogEditor, kLogWarning, "Curve '%.40s' has %d values per key (1..4)\n", text, values);
    return false;
  }
  valueCount = static_cast<uint32_t>(values);
  uint32_t wanted = keyCount > 0 ? static_cast<uint32_t>(keyCount) : 0;
  if (wanted > kMaxKeys) {
    Log(kLogEditor, kLogWarning, "Curve '%.40s' has %u keys; only the first %u are kept\n", text, wanted, kMaxKeys);
    wanted = kMaxKeys;
  }
  const char* cursor = text + consumed;
  const uint32_t stride = valueCount + 1;
  float key[kMaxValues + 1];
  uint32_t read = 0;
  for (; read < wanted; ++read) {
    uint32_t n = 0;
    while (n < stride && NextNumber(cursor, key[n])) ++n;
    if (n < stride) break;  // an incomplete key ends the curve
    for (uint32_t i = 0; i < stride; ++i) keys.Append(key[i]);
  }
  if (read < wanted)
    Log(kLogEditor, kLogWarning, "Curve '%.40s' is missing numbers: %u of %u keys kept\n", text, read, wanted);
  SortKeys();
  return true;
}

void CResourceCurve::SortKeys() {
  const uint32_t stride = valueCount + 1, count = KeyCount();
  bool sorted = true;
  for (uint32_t k = 1; k < count && sorted; ++k) sorted = KeyTime(k - 1) <= KeyTime(k);
  if (sorted) return;
  std::vector<uint32_t> order(count);
  for (uint32_t k = 0; k < count; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return KeyTime(a) < KeyTime(b); });
  GrowableArray<float> sortedKeys;
  for (uint32_t k : order)
    for (uint32_t i = 0; i < stride; ++i) sortedKeys.Append(keys[k * stride + i]);
  keys = std::move(sortedKeys);
}

char* CResourceCurve::Write(char* buffer, size_t size) const {
  if (!size) return buffer;
  size_t used =
      static_cast<size_t>(snprintf(buffer, size, "%d %d ", static_cast<int>(valueCount), static_cast<int>(KeyCount())));
  for (uint32_t i = 0; i < keys.Count() && used < size; ++i)
    used += static_cast<size_t>(snprintf(buffer + used, size - used, "%g ", static_cast<double>(keys[i])));
  return buffer;
}

uint32_t CResourceCurve::Sample(float time, float* values) const {
  const uint32_t count = KeyCount();
  if (count == 0) return 0;
  auto copy = [&](uint32_t key) {
    memcpy(values, KeyValues(key), valueCount * sizeof(float));
    return valueCount;
  };
  if (!(time > KeyTime(0))) return copy(0);  // also for NaN
  if (time >= KeyTime(count - 1)) return copy(count - 1);
  // The key i with time_i <= time < time_(i+1).
  uint32_t lo = 0, hi = count;
  while (hi - lo > 1) {
    const uint32_t mid = (lo + hi) / 2;
    if (KeyTime(mid) == time) return copy(mid);
    if (KeyTime(mid) < time)
      lo = mid;
    else
      hi = mid;
  }
  const float t0 = KeyTime(lo), t1 = KeyTime(lo + 1);
  const float f = (time - t0) / (t1 - t0);
  const float* a = KeyValues(lo);
  const float* b = KeyValues(lo + 1);
  for (uint32_t i = 0; i < valueCount; ++i) values[i] = a[i] + f * (b[i] - a[i]);
  return valueCount;
}

bool CResourceCurve::operator==(const CResourceCurve& other) const {
  if (valueCount != other.valueCount || keys.Count() != other.keys.Count()) return false;
  for (uint32_t i = 0; i < keys.Count(); ++i)
    if (keys[i] != other.keys[i]) return false;
  return true;
}
