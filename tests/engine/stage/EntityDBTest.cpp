#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "core/reflection/ClassDescriptor.h"
#include "engine/scene/EntityDebugProperty.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/SceneSeams.h"
#include "engine/scene/UiVariables.h"
#include "engine/stage/EntityDB.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// Stands in for the scene class when the scene module is not part of the build.
class StandInScene : public CEntityRenderable {
 public:
  static ClassDescriptor& Descriptor() {
    static TClassDescriptor<StandInScene> descriptor("CEntityScene", nullptr);
    return descriptor;
  }
  ClassDescriptor* GetClassDescriptor() const override { return &Descriptor(); }
};

struct MarkerRecorder : SceneMarkerAnimator {
  struct Call {
    CEntity* scene;
    int marker;
    bool immediate;
  };
  void AnimateToMarker(CEntity* scene, int marker, bool immediate) override {
    calls.push_back({scene, marker, immediate});
  }
  std::vector<Call> calls;
};

class EntityDBTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MetaMgr& meta = MetaMgr::Instance();
    if (!meta.FindClass("CEntityScene")) meta.RegisterClass(StandInScene::Descriptor(), "CEntityRenderable");
    scene = static_cast<CEntity*>(meta.CreateByName("CEntityScene"));
    scene->AttachTo(Root());
    db = Add<CEntityDB>(scene);
    db->m_key.Set("menu/main/play");
    db->SetVariables(&variables);
    SetSceneMarkerAnimator(&recorder);
  }
  void TearDown() override {
    SetSceneMarkerAnimator(nullptr);
    SceneTest::TearDown();
  }

  CKeyValues variables;
  MarkerRecorder recorder;
  CEntity* scene = nullptr;
  CEntityDB* db = nullptr;
};

TEST_F(EntityDBTest, RunsTheParentSceneToTheVariablesMarker) {
  variables.SetIntAt("menu/main/play", 1);
  db->Update(0.016f);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].scene, scene);
  EXPECT_EQ(recorder.calls[0].marker, 1);
  EXPECT_FALSE(recorder.calls[0].immediate);

  db->m_animated = false;
  variables.SetIntAt("menu/main/play", 0);
  db->Update(0.016f);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[1].marker, 0);
  EXPECT_TRUE(recorder.calls[1].immediate);
}

TEST_F(EntityDBTest, MissingKeyOrNonSceneParentLeavesTheAnimationAlone) {
  db->Update(0.016f);  // key absent
  variables.SetStringAt("menu/main/play", "1");
  db->Update(0.016f);  // not an integer
  EXPECT_TRUE(recorder.calls.empty());

  variables.SetIntAt("menu/main/play", 1);
  db->Detach();
  db->AttachTo(Root());  // a plain entity is no scene
  db->Update(0.016f);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(EntityDBTest, CheckDeltaOfHalfASecondChecksTwiceASecond) {
  variables.SetIntAt("menu/main/play", 1);
  db->m_checkDelta = 0.5f;
  for (int frame = 0; frame < 600; ++frame) db->Update(1.0f / 60.0f);  // ten seconds
  EXPECT_GE(recorder.calls.size(), 19u);
  EXPECT_LE(recorder.calls.size(), 21u);
}

TEST_F(EntityDBTest, ReadsTheGlobalUiVariablesByDefault) {
  db->SetVariables(nullptr);
  db->m_key.Set("test/entity_db/value");
  UiVariables().SetIntAt("test/entity_db/value", 3);
  db->Update(0.016f);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].marker, 3);
  UiVariables().RemovePath("test");
}

using DebugPropertyTest = SceneTest;

TEST_F(DebugPropertyTest, FormatsTheParentsPropertyWithExactlyOneTextConversion) {
  auto* parent = Add<CEntityRenderable>(nullptr);
  parent->m_position = {1.5f, -2};
  auto* debug = Add<CEntityDebugProperty>(parent);
  char text[128];
  ASSERT_TRUE(debug->FormatText(text, sizeof text));
  EXPECT_STREQ(text, "1.5;-2");

  struct Case {
    const char* format;
    bool accepted;
  };
  const Case cases[] = {{"pos %s", true}, {"%s%%", true},  {"%s %s", false}, {"%d", false},
                        {"%s %n", false}, {"none", false}, {"%", false},     {"%5s", false}};
  for (const Case& c : cases) EXPECT_EQ(CEntityDebugProperty::IsAcceptedFormat(c.format), c.accepted) << c.format;

  debug->m_format.Set("%s%n");
  EXPECT_FALSE(debug->FormatText(text, sizeof text));
  debug->m_format.Set("alpha=%s");
  debug->m_property.Set("m_color");
  ASSERT_TRUE(debug->FormatText(text, sizeof text));
  EXPECT_STREQ(text, "alpha=ffffffff");
  debug->m_property.Set("m_nothing");
  EXPECT_FALSE(debug->FormatText(text, sizeof text));
}

}  // namespace
