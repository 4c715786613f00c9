#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/VgtoolRunner.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/LevelSource.h"
#include "tools/levelgen/LevelTemplateWriter.h"
#include "tools/vgtool/TemplateChecker.h"

namespace {

// Every statement once: a level a designer could write.
const char kFullLevel[] = R"(# a test level
bounds -400 -300 400 300 thick 60
spawn -300 0
wall poly -100,-80 100,-80 0,60
target circle 300 0 50 time 2
trigger box -200 -200 60 60 fire setAnimTarget(door,1)
wind box 0 200 200 80 force 30 angle 90
drag circle 200 -200 60 drag 20 threshold 10
nocontrol box -200 200 80 80
nowarp box 200 200 60 60
novis box -300 -200 80 80
info circle 0 120 40 level_hint_rest
attractor 0 -200 radius 80 force -40 grid swirl exponent 2 inverse
blackhole 150 0 radius 60 force 5
twirl -150 150 radius 50 blend 0.5
group door pivot 100,100 door 0,80 open 0.4 hold 2 close 0.4
  wall box 100 100 20 80
end
group arm pivot 0,-260 spin 6
  wall box 0 -260 100 10
end
text 0 250 level_hint_pull size 0.5 color ff8080
layer -80 planet 100 100 scale 0.5 color ffffff80 blend 2
)";

bool ReadSource(const std::string& name, const std::string& text, LevelSource& level) {
  return ReadLevelSource(WriteTempFile(name, text), level);
}

}  // namespace

TEST(LevelGeneratorTest, EveryStatementCompilesToAWellFormedTemplate) {
  LevelSource level;
  ASSERT_TRUE(ReadSource("level_9902.level", kFullLevel, level));
  EXPECT_TRUE(CheckLevel(level).empty());
  EXPECT_EQ(level.name, "level_9902");
  const std::string text = WriteLevelTemplate(level);
  const std::vector<std::string> findings = CheckTemplateText(text);
  for (const std::string& finding : findings) ADD_FAILURE() << finding;
  // The first target is what the level is won in: it leads the zones.
  const size_t target = text.find("CEntityZoneTarget"), wall = text.find("CEntityZoneWall");
  EXPECT_LT(target, wall);
  EXPECT_NE(text.find("\"m_name\" = \"door\""), std::string::npos);
  EXPECT_NE(text.find("setAnimTarget(door,1)"), std::string::npos);
  // The info panel shows its key; the veil has a renderer of its own.
  EXPECT_NE(text.find("\"m_string\" = \"#level_hint_rest#\""), std::string::npos);
  EXPECT_NE(text.find("\"m_className\" = \"CEntityZoneNoVis\""), std::string::npos);
  EXPECT_NE(text.find("\"m_className\" = \"CEntityZoneInfo\""), std::string::npos);
}

// Malformed statements stop the compile at their own line.
TEST(LevelGeneratorTest, MalformedStatementsAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"spawn 0 0\nwall box 0 0 -5 10\n", 2},
      {"spawn 0 0\nwall poly 0,0 1,1\n", 2},
      {"spawn 0 0\nwall hexagon 0 0 5\n", 2},
      {"spawn 0 0\ntarget circle 0 0 40 time 2 time 3\n", 2},
      {"spawn 0 0\nattractor 0 0 radius 10 pull 3\n", 2},
      {"spawn 0 0\nspawn 1 1\n", 2},
      {"spawn 0 0\ngroup a door 0,10\nwall box 0 0 5 5\n", 3},
      {"spawn 0 0\nteleport 3 4\n", 2},
      {"spawn 0 0\ninfo box 0 0 10 10\n", 2},
      {"spawn 0 0\ninfo box 0 0 10 10 key extra\n", 2},
      {"spawn x 0\n", 1},
      {"wall box 0 0 5 5\n", 1},
  };
  for (const Case& c : cases) {
    LevelSource level;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadSource("bad.level", c.text, level)) << c.text;
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("bad.level:" + std::to_string(c.line) + ": "), std::string::npos) << c.text << message;
  }
}

TEST(LevelGeneratorTest, UnplayableLevelsAreRefused) {
  struct Case {
    const char* text;
    const char* finding;
  };
  const Case cases[] = {
      {"spawn 0 0\nwall box 200 0 20 20\n", "no target"},
      {"spawn 0 0\ntarget circle 100 0 30\nwall poly 0,100 100,200 100,100 0,200\n", "crosses itself"},
      {"spawn 0 0\ntarget circle 100 0 30\nwall box 0 25 40 10\n", "closer than 24"},
      {"spawn 0 0\ntarget circle 100 0 30\ntrigger box 0 100 20 20 fire setAnimTarget(gate,1)\n", "no group"},
      {"spawn 0 0\ntarget circle 100 0 30\nwall poly 0,100 50,100 50,100 0,150\n", "repeats vertex"},
  };
  for (const Case& c : cases) {
    LevelSource level;
    ASSERT_TRUE(ReadSource("level_9903.level", c.text, level)) << c.text;
    bool found = false;
    for (const std::string& line : CheckLevel(level)) found = found || line.find(c.finding) != std::string::npos;
    EXPECT_TRUE(found) << c.text;
  }
}
