#include <gtest/gtest.h>

#include "core/BaseSystem.h"
#include "core/Geometry.h"
#include "core/Random.h"
#include "core/TextFunctions.h"

TEST(BaseServicesTest, FormatDurationPicksLargestUnit) {
  struct Case {
    int seconds;
    const char* text;
  };
  const Case cases[] = {{0, "0s"}, {59, "59s"}, {61, "1m 01s"}, {3600, "1h 00m"}, {3725, "1h 02m"}, {90000, "1d 01h"}};
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(BaseServicesTest, UrlEncodeAndQueryParams) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {{"a b/c", "a+b%2fc"}, {"A-z.0_9~", "A-z.0_9~"}, {"\xc3\xa9&=", "%c3%a9%26%3d"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;

  std::string query;
  AppendQueryParam(query, "name", "Jo Jo");
  AppendQueryParam(query, "level", nullptr);
  AppendQueryParam(query, nullptr, "x");
  AppendQueryParam(query, "level", "304");
  EXPECT_EQ(query, "name=Jo+Jo&level=304");
}

TEST(BaseServicesTest, RunTimeText) {
  EXPECT_EQ(FormatRunTime(12340), "12:34");
  EXPECT_EQ(FormatRunTime(59990), "59:99");
  EXPECT_EQ(FormatRunTime(59999), "59:99");
  EXPECT_EQ(FormatRunTime(60000), "1:00:00");
  EXPECT_EQ(FormatRunTime(61230), "1:01:23");
  EXPECT_EQ(FormatRunTime(0), "0:00");
}

TEST(BaseServicesTest, RandomRanges) {
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-5), 0);
    EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
    const int value = RandomInt(3);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 3);
    const float f = RandomFloat(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_LE(RandomInt(2147483647), 2147483647);
}

TEST(BaseServicesTest, RandomSequenceFollowsTheMultiplier) {
  const uint32_t saved = RandomSeed();
  RandomSeed() = 1;
  // seed 16807 -> bits 16807 >> 9 = 32 -> 1 + 32 * 2^-23 - 1
  EXPECT_FLOAT_EQ(RandomFloat(0.0f, 1.0f), 32.0f / 8388608.0f);
  EXPECT_EQ(RandomSeed(), 16807u);
  RandomSeed() = saved;
}

TEST(BaseServicesTest, ClosestPointOnSegment) {
  const Vector2 b(0, 0), c(10, 0);
  EXPECT_EQ(ClosestPointOnSegment({5, 3}, b, c), Vector2(5, 0));
  EXPECT_EQ(ClosestPointOnSegment({-4, 3}, b, c), b);
  EXPECT_EQ(ClosestPointOnSegment({14, -3}, b, c), c);
  EXPECT_EQ(ClosestPointOnSegment({14, -3}, b, b), b);  // zero length: the start
}

TEST(BaseServicesTest, IntersectLines) {
  const auto crossing = IntersectLines({0, 0}, {2, 2}, {0, 2}, {2, 0});
  ASSERT_TRUE(crossing.has_value());
  EXPECT_FLOAT_EQ(crossing->x, 1.0f);
  EXPECT_FLOAT_EQ(crossing->y, 1.0f);
  EXPECT_FALSE(IntersectLines({0, 0}, {1, 1}, {0, 1}, {1, 2}).has_value());
  const auto beyond = IntersectLines({0, 0}, {1, 0}, {5, -1}, {5, 1});  // infinite lines: no range check
  ASSERT_TRUE(beyond.has_value());
  EXPECT_FLOAT_EQ(beyond->x, 5.0f);
}

TEST(BaseServicesTest, ClocksAdvance) {
  LapTimer timer;
  const float start = MillisecondsSinceStart();
  EXPECT_GE(start, 0.0f);
  EXPECT_GE(timer.Lap(), 0.0f);
  EXPECT_GE(MillisecondsSinceStart(), start);
  EXPECT_GT(MicrosecondsSince1970(), 1600000000LL * 1000000LL);
}

TEST(BaseServicesTest, NameCharactersKeepOnlyTheAllowedOnes) {
  const struct {
    const char* text;
    std::string kept;
  } cases[] = {
      {"Plain Name 42", "Plain Name 42"},
      {"!#'()+,-./:;=?@[\\]_", "!#'()+,-./:;=?@[\\]_"},
      {"<tag>&\"%*{}|~^$`", "tag"},
      {"caf\xC3\xA9 \xC3\xBF!", "caf !"},      // letters, but not ASCII ones
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", "x"},  // the euro sign and an emoji go
      {"ab\xFF\xFE"
       "cd",
       "abcd"},  // bytes that are no UTF-8 go alone
      {"tab\there\nnew", "tabherenew"},
      {"", ""},
  };
  for (const auto& entry : cases) EXPECT_EQ(KeepNameCharacters(entry.text), entry.kept) << entry.text;
}
