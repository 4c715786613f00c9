/*
 * Checks a curve that is parsed from text, sampled by time and written back to text. The text
 * holds the number of values per key, the key count, then the time and values of each key. Parsing
 * comes first in each test; sampling, key times and comparison work on the keys it kept.
 */
#include <gtest/gtest.h>

#include "engine/animation/ResourceCurve.h"
#include "tests/support/LogCapture.h"

TEST(ResourceCurveTest, SamplesHoldTheEndsAndInterpolateBetweenKeys) {
  CResourceCurve curve;
  ASSERT_TRUE(curve.Parse("2 3 0 0 -40 0.5 0 0 1 0 0"));
  ASSERT_EQ(curve.ValueCount(), 2u);
  ASSERT_EQ(curve.KeyCount(), 3u);
  // Half-way between -40 at time 0 and 0 at time 0.5, time 0.25 gives -20. Times -1 and 2 lie
  // outside the keys and take the values of the nearest end.
  const struct {
    float time, x, y;
  } cases[] = {{-1.0f, 0, -40}, {0.0f, 0, -40}, {0.25f, 0, -20}, {0.5f, 0, 0}, {0.75f, 0, 0}, {2.0f, 0, 0}};
  for (const auto& c : cases) {
    float values[4] = {};
    ASSERT_EQ(curve.Sample(c.time, values), 2u);
    EXPECT_FLOAT_EQ(values[0], c.x) << c.time;
    EXPECT_FLOAT_EQ(values[1], c.y) << c.time;
  }
}

TEST(ResourceCurveTest, OneKeyCurveGivesItsValuesAtEveryTime) {
  CResourceCurve curve;
  ASSERT_TRUE(curve.Parse("3 1 0.4 1 2 3"));
  for (float time : {-5.0f, 0.0f, 0.4f, 0.9f, 7.0f}) {
    float values[4] = {};
    ASSERT_EQ(curve.Sample(time, values), 3u);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 3.0f);
  }
}

TEST(ResourceCurveTest, TextIsValidated) {
  const struct {
    const char* text;
    bool parsed;
    uint32_t keys;
    // Null means the log is not checked, not that it must stay empty.
    const char* log;
  } cases[] = {
      {"1 2 0 0 1 1", true, 2, nullptr},
      {"0 2 0 0 1 1", false, 0, "values per key"},
      {"5 1 0 1 2 3 4 5", false, 0, "values per key"},
      {"", false, 0, "no value and key count"},
      {"1 3 0 0 0.5 1 1", true, 2, "missing numbers"},  // the third key is incomplete
      {"1 2 0 0 x 1", true, 1, "missing numbers"},      // a token that is not a number ends the keys
      {"1 -4 0 0", true, 0, nullptr},
      {"1 99999999 0 0 1 1", true, 2, "only the first"},  // a bounded key count, then incomplete
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture logs;
    CResourceCurve curve;
    EXPECT_EQ(curve.Parse(c.text), c.parsed);
    EXPECT_EQ(curve.KeyCount(), c.keys);
    if (c.log) {
      EXPECT_GE(logs.CountContaining(c.log), 1);
    }
  }
}

TEST(ResourceCurveTest, KeysAreSortedByTimeAndTheTextFormRoundTrips) {
  CResourceCurve curve;
  // The keys arrive with times 1, 0, 0.5 and are kept as 0, 0.5, 1. Half-way between the values 5
  // and 10, time 0.75 then gives 7.5.
  ASSERT_TRUE(curve.Parse("1 3 1 10 0 0 0.5 5"));
  EXPECT_EQ(curve.KeyTime(0), 0.0f);
  EXPECT_EQ(curve.KeyTime(1), 0.5f);
  EXPECT_EQ(curve.KeyTime(2), 1.0f);
  float value = 0;
  curve.Sample(0.75f, &value);
  EXPECT_FLOAT_EQ(value, 7.5f);
  char text[128];
  EXPECT_STREQ(curve.Write(text, sizeof text), "1 3 0 0 0.5 5 1 10 ");
  CResourceCurve again;
  ASSERT_TRUE(again.Parse(text));
  EXPECT_TRUE(again == curve);
}
