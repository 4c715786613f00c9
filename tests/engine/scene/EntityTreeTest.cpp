#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MethodDescriptor.h"
#include "engine/events/Event.h"
#include "engine/scene/EntityBounds.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/EntityRoot.h"
#include "engine/scene/SceneSeams.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

std::vector<CEntity*> Children(const CEntity* parent) {
  std::vector<CEntity*> list;
  for (CEntity* c = parent->m_firstChild; c; c = c->m_nextSibling) list.push_back(c);
  return list;
}

using EntityTreeTest = SceneTest;

TEST_F(EntityTreeTest, AttachAppendsAndDetachUnlinks) {
  CEntity* a = Add<CEntity>(nullptr, "a");
  CEntity* b = Add<CEntity>(nullptr, "b");
  CEntity* c = Add<CEntity>(nullptr, "c");
  EXPECT_EQ(Children(Root()), (std::vector<CEntity*>{a, b, c}));

  a->Detach();
  EXPECT_EQ(Children(Root()), (std::vector<CEntity*>{b, c}));
  EXPECT_EQ(a->m_parent, nullptr);
  EXPECT_EQ(a->m_nextSibling, nullptr);
  a->Detach();  // no parent: nothing happens

  a->AttachTo(Root());
  EXPECT_EQ(Children(Root()), (std::vector<CEntity*>{b, c, a}));
  // Attaching elsewhere leaves the old list intact instead of listing the entity twice.
  b->AttachTo(c);
  EXPECT_EQ(Children(Root()), (std::vector<CEntity*>{c, a}));
  EXPECT_EQ(Children(c), (std::vector<CEntity*>{b}));

  // A loop is refused: the tree stays as it was.
  c->AttachTo(b);
  c->AttachTo(c);
  EXPECT_EQ(c->m_parent, Root());
  EXPECT_EQ(Children(Root()), (std::vector<CEntity*>{c, a}));
}

TEST_F(EntityTreeTest, IdSearchIncludesTheEntityItselfFirst) {
  Root()->m_id = 4;
  CEntity* a = Add<CEntity>(nullptr);
  CEntity* deep = Add<CEntity>(a);
  CEntity* b = Add<CEntity>(nullptr);
  deep->m_id = 4;
  b->m_id = 4;
  EXPECT_EQ(Root()->GetEntityById(4), Root());
  EXPECT_EQ(a->GetEntityById(4), deep);
  EXPECT_EQ(a->GetEntityById(5), nullptr);
  GrowableArray<CEntity*> found;
  EXPECT_EQ(Root()->GetEntitiesById(4, found), 3u);
  EXPECT_EQ(found[0], Root());
  EXPECT_EQ(found[1], deep);
  EXPECT_EQ(found[2], b);
}

TEST_F(EntityTreeTest, WorldTransformAppliesLocalFirstThroughPlainEntities) {
  auto* parent = Add<CEntityPlacable>(nullptr);
  parent->m_position = {100, 0};
  parent->m_rotation = 90;
  parent->m_scale = {2, 2};
  CEntity* plain = Add<CEntity>(parent);
  auto* child = Add<CEntityPlacable>(plain);
  child->m_position = {10, 0};
  child->m_rotation = 30;

  const Vector2 p = child->GetWorldPosition();
  EXPECT_NEAR(p.x, 100.0f, 1e-4f);
  EXPECT_NEAR(p.y, 20.0f, 1e-4f);
  EXPECT_NEAR(child->GetWorldRotation(), 120.0f, 1e-3f);
  EXPECT_NEAR(child->GetWorldScale().x, 2.0f, 1e-5f);
  EXPECT_EQ(plain->GetWorldMatrix(), parent->GetWorldMatrix());
  EXPECT_EQ(Root()->GetWorldMatrix(), Matrix3::Identity());

  const Matrix3 roundTrip = child->GetWorldMatrix() * child->GetWorldMatrixInverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(roundTrip.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);

  child->m_scale = {0, 1};  // singular: the matrix itself comes back
  EXPECT_EQ(child->GetWorldMatrixInverse(), child->GetWorldMatrix());
}

TEST_F(EntityTreeTest, LayerColourAndAlphaAreInheritedThroughPlainEntities) {
  auto* outer = Add<CEntityRenderable>(nullptr);
  outer->m_layer = 10;
  outer->m_color = {1.0f, 0.5f, 1.0f, 0.5f};
  CEntity* plain = Add<CEntity>(outer);
  auto* inner = Add<CEntityRenderable>(plain);
  inner->m_layer = -3;
  inner->m_color = {0.5f, 1.0f, 1.0f, 0.5f};
  EXPECT_EQ(plain->GetLayer(), 10);
  EXPECT_EQ(inner->GetLayer(), 7);
  EXPECT_EQ(inner->GetColor(), Color(0.5f, 0.5f, 1.0f, 0.25f));
  EXPECT_FLOAT_EQ(inner->GetAlpha(), 0.25f);
  EXPECT_EQ(Root()->GetColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(Root()->GetLayer(), 0);
}

TEST_F(EntityTreeTest, BoundsComeFromABoundsChildOrFromTheChildren) {
  auto* holder = Add<CEntity>(nullptr);
  auto* box = Add<CEntityBounds>(holder);
  box->m_position = {50, 0};
  box->m_scale = {10, 5};
  Add<CEntityPlacable>(holder);  // unbounded, but the bounds child wins
  EXPECT_EQ(holder->GetWorldBounds(), Rect(40, -5, 60, 5));
  EXPECT_EQ(holder->GetLocalBounds(), Rect(-1, -1, 1, 1));

  // A placable without bounds covers everything, even rotated and scaled.
  auto* free = Add<CEntityPlacable>(nullptr);
  free->m_rotation = 45;
  free->m_scale = {4, 4};
  const Rect everywhere = free->GetWorldBounds();
  EXPECT_LE(everywhere.min.x, -1e30f);
  EXPECT_GE(everywhere.max.y, 1e30f);
  // A plain entity with no children has empty bounds.
  EXPECT_TRUE(Add<CEntity>(nullptr)->GetWorldBounds().min.x > Add<CEntity>(nullptr)->GetWorldBounds().max.x);
}

TEST_F(EntityTreeTest, DestroyingAVeryDeepTreeNeedsNoRecursion) {
  const uint32_t live = CEntity::StaticClass().Instances().Count();
  CEntity* node = Root();
  for (int i = 0; i < 200000; ++i) {
    // Linked by hand: AttachTo's loop check walks the ancestors, which is slow this deep.
    auto* child = static_cast<CEntity*>(CEntity::StaticClass().CreateInstance());
    child->m_parent = node;
    node->m_firstChild = child;
    node = child;
  }
  EXPECT_EQ(CEntity::StaticClass().Instances().Count(), live + 200001);
  delete root;
  root = nullptr;
  EXPECT_EQ(CEntity::StaticClass().Instances().Count(), live);
}

// Test doubles for the event seams.
class TestSound : public CEvent {
 public:
  static ClassDescriptor& Descriptor() {
    static TClassDescriptor<TestSound> descriptor("CEventSound", nullptr);
    return descriptor;
  }
  ClassDescriptor* GetClassDescriptor() const override { return &Descriptor(); }
};

struct Recorder : EntityEventListener, SoundEventPlayer {
  int HandleEvent(CEntity* sender, CEvent* event) override {
    senders.push_back(sender);
    events.push_back(event);
    return 42;
  }
  void PlaySoundEvent(CEntity* receiver, CEvent*) override { played.push_back(receiver); }
  std::vector<CEntity*> senders, played;
  std::vector<CEvent*> events;
};

TEST_F(EntityTreeTest, EventsBubbleToTheRootListenerAndSoundsStopAtTheFirstReceiver) {
  // The sound event class belongs to the events module; stand in for it when it is absent.
  if (!MetaMgr::Instance().FindClass("CEventSound"))
    MetaMgr::Instance().RegisterClass(TestSound::Descriptor(), "CEvent");
  Recorder recorder;
  SetSoundEventPlayer(&recorder);
  auto* top = Add<CEntityRoot>(nullptr);
  top->m_listener = &recorder;
  CEntity* middle = Add<CEntity>(top);
  CEntity* button = Add<CEntity>(middle);

  CEvent script;
  EXPECT_EQ(button->HandleEvent(button, &script), 42);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.senders[0], button);
  EXPECT_EQ(recorder.events[0], &script);

  CObject* sound = MetaMgr::Instance().CreateByName("CEventSound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(button->HandleEvent(middle, static_cast<CEvent*>(sound)), 0);
  EXPECT_EQ(recorder.events.size(), 1u);  // did not bubble
  ASSERT_EQ(recorder.played.size(), 1u);
  EXPECT_EQ(recorder.played[0], button);
  delete sound;

  top->m_listener = nullptr;
  EXPECT_EQ(button->HandleEvent(button, &script), 0);
  SetSoundEventPlayer(nullptr);
}

TEST_F(EntityTreeTest, DebugTextsAndScriptableMethods) {
  auto* sprite = Add<CEntityRenderable>(nullptr, "logo");
  char buffer[64];
  EXPECT_STREQ(sprite->GetDebugClassName(buffer, sizeof buffer), "Renderable");
  EXPECT_STREQ(sprite->GetDebugName(buffer, sizeof buffer), "logo");
  EXPECT_STREQ(sprite->GetDebugInfo(buffer, sizeof buffer), "");
  Root()->m_templateName.Set("menu_main");
  EXPECT_STREQ(Root()->GetDebugInfo(buffer, sizeof buffer), "[menu_main]");
  EXPECT_STREQ(sprite->GetDebugTemplate(buffer, sizeof buffer), "Template: menu_main\n");

  const MethodDescriptor* setArgb = MetaMgr::FindMethod(sprite->GetClassDescriptor(), "SetLocalColorARGB");
  ASSERT_NE(setArgb, nullptr);
  MethodValue argument;
  argument.type = kMethodUInt;
  argument.uintValue = 0x80ff0000u;
  ASSERT_TRUE(setArgb->Invoke(sprite, &argument, nullptr));
  EXPECT_EQ(sprite->m_color, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));

  MethodValue result;
  ASSERT_TRUE(MetaMgr::FindMethod(sprite->GetClassDescriptor(), "GetRoot")->Invoke(sprite, nullptr, &result));
  EXPECT_EQ(result.objectValue, Root());
}

TEST_F(EntityTreeTest, GizmosFollowTheFlags) {
  Root()->m_templateName.Set("t");
  auto* a = Add<CEntityPlacable>(nullptr);
  auto* b = Add<CEntityPlacable>(a);
  b->m_position = {5, 0};
  Add<CEntityPlacable>(b);
  Add<CEntityBounds>(b);
  GrowableArray<DebugGizmoLine> lines;
  b->CollectDebugGizmos(kDebugDrawAxes, lines);
  ASSERT_EQ(lines.Count(), 2u);
  EXPECT_EQ(lines[0].to, Vector2(15, 0));
  lines.Clear();
  b->CollectDebugGizmos(kDebugDrawParentLinks, lines);
  EXPECT_EQ(lines.Count(), 2u);  // up to and including the template instance root
  lines.Clear();
  b->CollectDebugGizmos(kDebugDrawChildLinks | kDebugDrawWorldBounds, lines);
  EXPECT_EQ(lines.Count(), 2u);  // its own bounds cover everything: no rectangle
}

}  // namespace
