#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "game/GameClasses.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(GameClassesTest, EveryClassRegistersOnceWithItsParentFirst) {
  LogCapture log;
  RegisterGameClasses();
  EXPECT_EQ(log.CountContaining("comes before its parent"), 0);
  const MetaMgr& meta = MetaMgr::Instance();
  ASSERT_GT(meta.ClassCount(), 1u);
  EXPECT_STREQ(meta.ClassAt(0)->GetName(), "CObject");
  EXPECT_EQ(meta.ClassAt(0)->GetParent(), nullptr);
  std::set<std::string> earlier{"CObject"};
  for (uint32_t i = 1; i < meta.ClassCount(); ++i) {
    const ClassDescriptor* descriptor = meta.ClassAt(i);
    SCOPED_TRACE(descriptor->GetName());
    ASSERT_NE(descriptor->GetParent(), nullptr);
    EXPECT_TRUE(earlier.count(descriptor->GetParent()->GetName()));
    EXPECT_TRUE(earlier.insert(descriptor->GetName()).second);
    EXPECT_NE(strcmp(descriptor->GetName(), "CResourceCurve"), 0);
  }
}

}  // namespace
