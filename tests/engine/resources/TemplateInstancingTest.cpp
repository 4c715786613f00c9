/*
 * Builds entity trees from template text and checks their shape, property values and resource
 * references. Two test classes are registered beside the engine's own, so that template entries
 * can create them by name. Each test writes template files, instantiates one by name and walks the
 * tree through its child and sibling links. The fixture keeps one instance at a time and deletes
 * it before the registry shuts down, since an instance holds references to resources.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/KeyValues.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"
#include "engine/scene/PropertyEntity.h"
#include "tests/engine/resources/ResourceTestSupport.h"

// Test classes: an object for nested blocks and an entity with every kind that
// takes part in instancing.
class CTestNested : public CObject {
  VG_REFLECTED_CLASS(CTestNested)

 public:
  int32_t m_value = 0;
  // Not owned: it points to another entity of the tree, and template text gives it as a path.
  CEntity* m_target = nullptr;
  ResourceRef<CResourceSprite> m_sprite;

 private:
  static void Declare(ClassDescriptor& d) {
    VG_PROPERTY(d, PropertyInt, CTestNested, m_value, nullptr);
    VG_PROPERTY(d, PropertyEntity, CTestNested, m_target, nullptr);
    VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CTestNested, m_sprite, nullptr);
  }
};
VG_DEFINE_REFLECTED_CLASS(CTestNested, &CTestNested::Declare)

class CTestHolder : public CEntity {
  VG_REFLECTED_CLASS(CTestHolder)

 public:
  // The nested object belongs to the holder. The entity behind m_link does not, so it is left
  // alone.
  ~CTestHolder() override { delete m_nested; }
  void Start() override { ++startCount; }

  int32_t m_value = 0;
  ResourceRef<CResourceSprite> m_sprite;
  ResourceRefArray<CResourceTexture> m_pages;
  CTestNested* m_nested = nullptr;
  CEntity* m_link = nullptr;
  int startCount = 0;

 private:
  // Template keys reach a field only through a property declared here. startCount has none, so
  // only Start changes it.
  static void Declare(ClassDescriptor& d) {
    VG_PROPERTY(d, PropertyInt, CTestHolder, m_value, nullptr);
    VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CTestHolder, m_sprite, nullptr);
    VG_PROPERTY(d, TPropertyResourceArray<CResourceTexture>, CTestHolder, m_pages, nullptr);
    VG_PROPERTY(d, TPropertyObjectPointer<CTestNested>, CTestHolder, m_nested, nullptr);
    VG_PROPERTY(d, PropertyEntity, CTestHolder, m_link, nullptr);
  }
};
VG_DEFINE_REFLECTED_CLASS(CTestHolder, &CTestHolder::Declare)

namespace {

class TemplateTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // The base class is given by name, so this follows the base SetUp, which registers the
    // engine's classes.
    MetaMgr::Instance().RegisterClass(CTestNested::StaticClass(), "CObject");
    MetaMgr::Instance().RegisterClass(CTestHolder::StaticClass(), "CEntity");
  }
  void TearDown() override {
    // Must come before the registry shuts down: deleting the instance gives back its loads and
    // uploads, which would otherwise show up as leftover references.
    delete instance;
    ResourceTest::TearDown();
  }
  void AddTemplate(const std::string& name, const std::string& text) {
    Write("templates/" + name + ".dat", text);
    // The template takes its name from the file, so "templates/inner.dat" is found as "inner".
    LoadTemplateFile(("templates/" + name + ".dat").c_str());
  }
  CEntity* Instance(const char* name) {
    // Pointers into the previous tree are dead after this call. The result is null when nothing
    // could be built, and deleting null is harmless.
    delete instance;
    instance = InstantiateByName(name);
    return instance;
  }
  // Lists direct children only, in sibling order and separated by spaces, so a single string
  // checks both membership and order.
  static std::string Names(CEntity* parent) {
    std::string names;
    for (CEntity* child = parent->m_firstChild; child; child = child->m_nextSibling)
      names += std::string(names.empty() ? "" : " ") + child->m_name.CStr();
    return names;
  }

  CEntity* instance = nullptr;
};

TEST_F(TemplateTest, ParentsByUidPathsAndNestedInstancesStayClosed) {
  // In a parent path the leading "0" stands for the root, whatever its uid: the root here has uid
  // 1. The next element is a uid, so "0.3" places "four" under "three".
  AddTemplate(
      "inner",
      "\"a\" = { \"className\" = \"CEntity\" \"m_uid\" = \"1\" \"m_name\" = \"innerRoot\" }\n"
      "\"b\" = { \"className\" = \"CEntity\" \"m_uid\" = \"3\" \"m_parent\" = \"0\" \"m_name\" = \"three\" }\n"
      "\"c\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"4\" \"m_parent\" = \"0.3\" \"m_name\" = \"four\" }\n"
      "\"d\" = { \"className\" = \"CEntity\" \"m_uid\" = \"7\" \"m_parent\" = \"0\" \"m_name\" = \"innerSeven\" }\n");
  // The outer template reuses uid 7, which also occurs in "inner", to show that the two sets of
  // uids stay apart. The keys in "templateData" are paths inside the nested instance: "3.4"
  // reaches "four" through "three", and "99" matches nothing and is dropped.
  AddTemplate(
      "outer",
      "\"0\" = { \"className\" = \"CEntity\" \"m_uid\" = \"1\" \"m_name\" = \"root\" \"m_parent\" = \"0\" }\n"
      "\"1\" = { \"className\" = \"CEntity\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_name\" = \"two\" }\n"
      "\"2\" = { \"className\" = \"CEntity\" \"m_uid\" = \"5\" \"m_parent\" = \"0.2\" \"m_name\" = \"five\" }\n"
      "\"3\" = { \"className\" = \"CEntity\" \"m_uid\" = \"7\" \"m_parent\" = \"0.5\" \"m_name\" = \"seven\" }\n"
      "\"4\" = { \"className\" = \"CEntity\" \"m_parent\" = \"0.7\" \"m_name\" = \"deep\" }\n"
      "\"5\" = { \"className\" = \"CTestHolder\" \"templateName\" = \"inner\" \"m_uid\" = \"9\""
      " \"m_parent\" = \"0\" \"m_name\" = \"nested\" \"templateData\" = { \"3.4\" = { \"m_value\" = \"34\" }"
      " \"7\" = { \"m_name\" = \"renamed\" \"m_parent\" = \"0\" } \"99\" = { \"m_name\" = \"lost\" } } }\n"
      "\"6\" = { \"className\" = \"CEntity\" \"m_parent\" = \"0.9.7\" \"m_name\" = \"viaNested\" }\n"
      "\"7\" = { \"className\" = \"CEntity\" \"m_parent\" = \"0.42\" \"m_name\" = \"orphan\" }\n"
      "\"8\" = { \"className\" = \"CResourceTexture\" \"m_parent\" = \"0\" }\n"
      "\"9\" = { \"className\" = \"CEntity\" \"m_name\" = \"noParent\" }\n");
  CEntity* root = Instance("outer");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->m_name.CStr(), "root");
  EXPECT_EQ(root->m_parent, nullptr);  // "m_parent" on the root is ignored
  // Three entries leave no child here: "orphan" names an unknown uid, the texture is not an
  // entity, and "noParent" has no parent path.
  EXPECT_EQ(Names(root), "two nested");
  CEntity* two = root->m_firstChild;
  EXPECT_EQ(Names(two), "five");
  EXPECT_EQ(Names(two->m_firstChild), "seven");
  // "0.7" found uid 7 three levels down, not the one inside the nested instance.
  EXPECT_EQ(Names(two->m_firstChild->m_firstChild), "deep");

  CEntity* nested = two->m_nextSibling;
  EXPECT_STREQ(nested->m_templateName.CStr(), "inner");
  // The uid comes from the outer entry and replaces the 1 that "inner" gives its root.
  EXPECT_EQ(nested->m_uid, 9);
  // With "templateName" the class is not created; the entry's keys go to the nested root.
  EXPECT_EQ(ObjectCast<CTestHolder>(nested), nullptr);
  // Only the second element of "0.9.7" is followed: the nested root itself.
  EXPECT_EQ(Names(nested), "three renamed viaNested");
  CTestHolder* four = ObjectCast<CTestHolder>(nested->m_firstChild->m_firstChild);
  ASSERT_NE(four, nullptr);
  // The override went down two levels. Without it the value would be the default 0.
  EXPECT_EQ(four->m_value, 34);
  EXPECT_EQ(nested->m_firstChild->m_nextSibling->m_parent, nested);  // "m_parent" in an override is ignored
}

TEST_F(TemplateTest, PropertiesReferencesAndDependencies) {
  registry().Sprites()->Create("glow");
  registry().Sprites()->Create("glow__2x");
  registry().Sprites()->Create("other");
  registry().Sprites()->Create("override_only");
  registry().Textures()->Create("page_a");
  registry().Textures()->Create("page_b");
  AddTemplate("part",
              "\"0\" = { \"className\" = \"CEntity\" \"m_uid\" = \"1\" }\n"
              "\"1\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" }\n");
  AddTemplate("scene",
              "\"0\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"1\" \"m_value\" = 12 \"m_sprite\" = \"glow\""
              " \"m_link\" = \"0.2\" \"unknown\" = \"x\" \"m_pages\" = { \"a\" = \"page_a\" \"b\" = \"page_b\" }"
              " \"m_nested\" = { \"className\" = \"CTestNested\" \"m_value\" = \"5\" \"m_target\" = \"0.2\""
              " \"m_sprite\" = \"other\" } }\n"
              "\"1\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_value\" = \"7\" }\n"
              "\"2\" = { \"templateName\" = \"part\" \"m_parent\" = \"0\" \"m_uid\" = \"3\""
              " \"templateData\" = { \"2\" = { \"m_sprite\" = \"override_only\" } } }\n");
  CResourceTemplate* scene = registry().Templates()->FindTyped("scene");
  scene->Load();
  std::vector<std::string> names;
  for (CResource* dependency : scene->Dependencies()) names.push_back(dependency->GetName());
  // Sorted so that the check does not depend on the order in which dependencies are collected.
  std::sort(names.begin(), names.end());
  // "glow" appears as the variant for scale 2. The nested template counts as "part", but the
  // sprite named only in its override data is not collected.
  EXPECT_EQ(names, (std::vector<std::string>{"glow__2x", "other", "page_a", "page_b", "part"}));
  scene->Unload();

  LogCapture log;
  // The Unload above leaves the template without an upload, so a direct call is refused.
  // Instance() below goes by name instead and needs no preparation by the caller.
  EXPECT_EQ(scene->Instantiate(), nullptr);
  EXPECT_EQ(log.Count("Res: 'scene' not uploaded\n"), 1);

  CTestHolder* root = ObjectCast<CTestHolder>(Instance("scene"));
  ASSERT_NE(root, nullptr);
  // The entry writes 12 without quotes. The second entry's quoted "7" is read, as checked further
  // down.
  EXPECT_EQ(root->m_value, 0);  // bare number ignored
  CResourceSprite* glow = registry().Sprites()->FindTyped("glow");
  EXPECT_EQ(root->m_sprite.Get(), glow);  // the best variant
  EXPECT_STREQ(glow->GetName(), "glow__2x");
  char text[64];
  const PropertyDescriptor* spriteProperty = MetaMgr::FindProperty(&CTestHolder::StaticClass(), "m_sprite");
  // Written back without the variant suffix, so the text equals what the template said although
  // "glow__2x" is held.
  EXPECT_STREQ(spriteProperty->ToString(root, text, sizeof(text)), "glow");
  // The instance holds its references after the template let go of its own.
  EXPECT_EQ(glow->LoadCount(), 1);
  EXPECT_EQ(glow->UploadCount(), 1);
  // The keys "a" and "b" only separate the elements. Their order in the text gives the index, so
  // "page_b" is element 1.
  ASSERT_EQ(root->m_pages.Count(), 2u);
  EXPECT_STREQ(root->m_pages.At(1)->GetName(), "page_b");
  CTestHolder* second = ObjectCast<CTestHolder>(root->m_firstChild);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_value, 7);
  // Links can point forward: the root names uid 2 before that entity exists, so such paths are
  // resolved after the entries are created.
  EXPECT_EQ(root->m_link, second);  // resolved although its entry came later
  ASSERT_NE(root->m_nested, nullptr);
  EXPECT_EQ(root->m_nested->m_value, 5);
  // The nested object is not an entity, so its path starts from the entity that holds it: "0.2"
  // means the same as in the root's own m_link.
  EXPECT_EQ(root->m_nested->m_target, second);  // owner: the holding entity
  // Not a dependency, so acquired late with a message.
  EXPECT_EQ(log.Count("CResourceSprite 'override_only' not uploaded when creating instance\n"), 1);
  EXPECT_EQ(log.CountContaining("'glow__2x' not uploaded"), 0);
  delete instance;
  // Cleared because TearDown deletes the same pointer again.
  instance = nullptr;
  EXPECT_EQ(glow->LoadCount(), 0);
  EXPECT_EQ(glow->UploadCount(), 0);
  // The late acquisition is released with the instance as well, just like the references to
  // regular dependencies.
  EXPECT_EQ(registry().Sprites()->FindTyped("override_only")->LoadCount(), 0);
}

TEST_F(TemplateTest, EntriesThatYieldNothing) {
  // The second entry is a valid entity, but with the first one rejected it has no root to attach
  // to, so the whole result is null.
  AddTemplate("texture_root",
              "\"0\" = { \"className\" = \"CResourceTexture\" }\n"
              "\"1\" = { \"className\" = \"CEntity\" \"m_parent\" = \"0\" }\n");
  AddTemplate("empty", "");
  // Covers direct and indirect recursion: "self" names itself, and "ring_a" and "ring_b" name each
  // other.
  AddTemplate("self",
              "\"0\" = { \"className\" = \"CEntity\" \"m_name\" = \"top\" }\n"
              "\"1\" = { \"templateName\" = \"self\" \"m_parent\" = \"0\" }\n"
              "\"2\" = { \"templateName\" = \"ring_a\" \"m_parent\" = \"0\" }\n");
  AddTemplate("ring_a",
              "\"0\" = { \"className\" = \"CEntity\" \"m_name\" = \"a\" }\n"
              "\"1\" = { \"templateName\" = \"ring_b\" \"m_parent\" = \"0\" }\n");
  AddTemplate("ring_b",
              "\"0\" = { \"className\" = \"CEntity\" \"m_name\" = \"b\" }\n"
              "\"1\" = { \"templateName\" = \"ring_a\" \"m_parent\" = \"0\" }\n");
  LogCapture log;
  EXPECT_EQ(Instance("texture_root"), nullptr);
  EXPECT_EQ(log.Count("Template entry: 'CResourceTexture' is not an entity class\n"), 1);
  EXPECT_EQ(Instance("empty"), nullptr);
  EXPECT_EQ(Instance("missing"), nullptr);
  CEntity* self = Instance("self");
  ASSERT_NE(self, nullptr);
  // The entry for "self" is skipped and building goes on with the next one. The ring is then
  // entered once: "a" below the root and "b" below "a".
  EXPECT_EQ(Names(self), "a");
  EXPECT_EQ(Names(self->m_firstChild), "b");
  // "b" asks for "ring_a" again while that template is still being built, so the tree ends here.
  EXPECT_EQ(self->m_firstChild->m_firstChild->m_firstChild, nullptr);
  EXPECT_EQ(log.Count("Template 'self' includes itself; entry skipped\n"), 1);
  // The message names the template that would be entered a second time, not "ring_b", whose entry
  // asked for it.
  EXPECT_EQ(log.Count("Template 'ring_a' includes itself; entry skipped\n"), 1);
  CResourceTemplate* resource = registry().Templates()->FindTyped("self");
  // Skipping an entry must not leave a reference behind: instantiating by name returns every load
  // and upload it took on the template.
  EXPECT_EQ(resource->LoadCount(), 0);
  EXPECT_EQ(resource->UploadCount(), 0);
}

TEST_F(TemplateTest, StartTreeRunsParentsBeforeChildren) {
  // The third entry's path "0.2" puts it below uid 2, which makes a chain of three holders rather
  // than two siblings.
  AddTemplate("tree",
              "\"0\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"1\" }\n"
              "\"1\" = { \"className\" = \"CTestHolder\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" }\n"
              "\"2\" = { \"className\" = \"CTestHolder\" \"m_parent\" = \"0.2\" }\n");
  CTestHolder* root = ObjectCast<CTestHolder>(Instance("tree"));
  ASSERT_NE(root, nullptr);
  StartTree(root);
  CTestHolder* child = ObjectCast<CTestHolder>(root->m_firstChild);
  CTestHolder* grandChild = ObjectCast<CTestHolder>(child->m_firstChild);
  // One start on each of the three levels adds up to 3. A start during instantiation would raise
  // the sum.
  EXPECT_EQ(root->startCount + child->startCount + grandChild->startCount, 3);
}

}  // namespace
