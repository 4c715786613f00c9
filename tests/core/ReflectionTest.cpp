/*
 * Checks the reflection layer on a small class hierarchy declared here. The fixture registers the
 * classes, parents first; tests then look up a property or method by name in a class descriptor
 * and use it to read, write, compare or call on a live object. Descriptors and the MetaMgr
 * registry are static and shared by the tests, so instance and class counts are compared with a
 * value taken beforehand. The last test registers a list of providers and checks that a class
 * placed before its parent is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/ClassOrder.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/MethodDescriptor.h"
#include "core/reflection/Object.h"
#include "core/reflection/Properties.h"
#include "tests/support/LogCapture.h"

namespace {

// A small hierarchy of test classes: Shape <- Box <- GlowBox, and Label beside Box.
class TestShape : public CObject {
  VG_REFLECTED_CLASS(TestShape)

 public:
  bool m_flag = false;
  int32_t m_count = 7;
  uint32_t m_mask = 0;
  int16_t m_short = 0;
  uint16_t m_uid = 0;
  float m_weight = 1.0f;
  Vector2 m_position;
  float m_rgb[3] = {0, 0, 0};
  OwnedText m_title;
  Color m_color{1, 1, 1, 1};
  int32_t m_mode = 0;
  // Owned: the destructor deletes the nested object, so an object stored through the property must
  // not be deleted elsewhere.
  TestShape* m_child = nullptr;

  ~TestShape() override { delete m_child; }

 private:
  static void Declare(ClassDescriptor& d);
};

class TestBox : public TestShape {
  VG_REFLECTED_CLASS(TestBox)

 public:
  Vector2 m_extent{1, 1};

 private:
  static void Declare(ClassDescriptor& d);
};

// Two levels below TestShape, so that lookups have to pass through TestBox to reach the inherited
// members.
class TestGlowBox : public TestBox {
  VG_REFLECTED_CLASS(TestGlowBox)

 public:
  float m_glow = 0.0f;

 private:
  static void Declare(ClassDescriptor& d);
};

class TestLabel : public TestShape {
  VG_REFLECTED_CLASS(TestLabel)

 public:
  OwnedText m_text;

 private:
  static void Declare(ClassDescriptor& d);
};

// Shares nothing with TestShape but CObject, which makes it the wrong type in the assignment and
// method tests.
class TestOther : public CObject {
  VG_REFLECTED_CLASS(TestOther)
};

// The pure virtual function prevents instances, so its descriptor can be registered and found but
// has nothing to create.
class TestAbstract : public CObject {
 public:
  virtual void Pure() = 0;
};
ClassDescriptor& TestAbstractClass() {
  // A function-local static is built on first use and lives until the program ends, so the
  // registry can keep pointing at it.
  static TClassDescriptor<TestAbstract> descriptor("TestAbstract", nullptr);
  return descriptor;
}

const char* const kModeLabels[] = {"Never", "Inside", "Always"};

// The order of these declarations is the order in which CollectProperties lists them: m_flag is
// entry 0 and m_child entry 11.
void TestShape::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyBool, TestShape, m_flag, nullptr);
  VG_PROPERTY(d, PropertyInt, TestShape, m_count, "Count");
  VG_PROPERTY(d, PropertyUInt, TestShape, m_mask, nullptr);
  VG_PROPERTY(d, PropertyInt16, TestShape, m_short, nullptr);
  VG_PROPERTY(d, PropertyUInt16, TestShape, m_uid, "Uid");
  // A number addresses one float, and further components follow at steps of four. The weight takes
  // 100 and the position 104 and 108, so a single write can run across both; the colour takes 52,
  // 56, 60 and 64.
  VG_PROPERTY(d, PropertyFloat, TestShape, m_weight, nullptr)->SetNumber(100);
  VG_PROPERTY(d, PropertyVector2, TestShape, m_position, "Position")->SetNumber(104);
  VG_PROPERTY(d, PropertyFloat3, TestShape, m_rgb, nullptr);
  VG_PROPERTY(d, PropertyText, TestShape, m_title, nullptr);
  VG_PROPERTY(d, PropertyColor, TestShape, m_color, "Color")->SetNumber(52);
  // The count has to match the length of kModeLabels.
  VG_PROPERTY(d, PropertyEnum, TestShape, m_mode, nullptr)->SetLabels(kModeLabels, 3);
  VG_PROPERTY(d, TPropertyObjectPointer<TestShape>, TestShape, m_child, nullptr);
  // The unary plus turns the lambda into a plain function pointer, whose signature supplies the
  // argument and result types. The first parameter is the object the method is called on.
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetCount", +[](TestShape& s) { return s.m_count; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "SetWeight", +[](TestShape& s, float w) { s.m_weight = w; }));
}
// Derived classes declare just their own members; inherited ones are found through the parent
// link.
void TestBox::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyVector2, TestBox, m_extent, "Extent"); }
void TestGlowBox::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyFloat, TestGlowBox, m_glow, nullptr); }
void TestLabel::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyText, TestLabel, m_text, "Text"); }

VG_DEFINE_REFLECTED_CLASS(TestShape, &TestShape::Declare)
VG_DEFINE_REFLECTED_CLASS(TestBox, &TestBox::Declare)
VG_DEFINE_REFLECTED_CLASS(TestGlowBox, &TestGlowBox::Declare)
VG_DEFINE_REFLECTED_CLASS(TestLabel, &TestLabel::Declare)
VG_DEFINE_REFLECTED_CLASS(TestOther, nullptr)

class ReflectionTest : public ::testing::Test {
 protected:
  // Runs before each fixture test, so the same classes are registered repeatedly; this works
  // because a second registration adds no entry. The core classes go first, since TestShape needs
  // CObject as its parent.
  void SetUp() override {
    RegisterClassesInOrder({CoreClassProviders()});
    MetaMgr& meta = MetaMgr::Instance();
    meta.RegisterClass(TestShape::StaticClass(), "CObject");
    meta.RegisterClass(TestBox::StaticClass(), "TestShape");
    meta.RegisterClass(TestGlowBox::StaticClass(), "TestBox");
    meta.RegisterClass(TestLabel::StaticClass(), "TestShape");
    meta.RegisterClass(TestAbstractClass(), "CObject");
    meta.RegisterClass(TestOther::StaticClass(), "CObject");
  }

  // Looks the member up through the object's actual class, so inherited members work too.
  // Converting the result to std::string copies it before the local buffer goes away.
  static std::string Text(const CObject& object, const char* member) {
    char buffer[256];
    const PropertyDescriptor* property = MetaMgr::FindProperty(object.GetClassDescriptor(), member);
    EXPECT_NE(property, nullptr) << member;
    return property ? property->ToString(&object, buffer, sizeof buffer) : "";
  }
  static void Read(CObject& object, const char* member, const char* text) {
    const PropertyDescriptor* property = MetaMgr::FindProperty(object.GetClassDescriptor(), member);
    // A fatal assertion leaves this helper only; the calling test continues. What FromString
    // returns is ignored here, and tests check the member afterwards.
    ASSERT_NE(property, nullptr) << member;
    property->FromString(&object, text);
  }
};

TEST_F(ReflectionTest, FindPropertyWalksTheParentChainButNotSiblings) {
  const ClassDescriptor* glow = &TestGlowBox::StaticClass();
  ASSERT_NE(MetaMgr::FindProperty(glow, "m_color"), nullptr);
  // Both lookups give the same descriptor: a derived class does not get its own copy of an
  // inherited property.
  EXPECT_EQ(MetaMgr::FindProperty(glow, "m_color"), MetaMgr::FindProperty(&TestShape::StaticClass(), "m_color"));
  EXPECT_NE(MetaMgr::FindProperty(glow, "m_extent"), nullptr);
  EXPECT_EQ(MetaMgr::FindProperty(glow, "m_text"), nullptr);  // declared by the sibling TestLabel
  // Names are case-sensitive, and a null name finds nothing.
  EXPECT_EQ(MetaMgr::FindProperty(glow, "m_Color"), nullptr);
  EXPECT_EQ(MetaMgr::FindProperty(glow, nullptr), nullptr);
}

TEST_F(ReflectionTest, CollectPropertiesListsTheRootClassFirst) {
  GrowableArray<PropertyDescriptor*> list;
  MetaMgr::CollectProperties(&TestGlowBox::StaticClass(), list);
  // Twelve from TestShape and one each from TestBox and TestGlowBox.
  ASSERT_EQ(list.Count(), 14u);
  EXPECT_STREQ(list[0]->GetName(), "m_flag");
  EXPECT_STREQ(list[11]->GetName(), "m_child");
  EXPECT_STREQ(list[12]->GetName(), "m_extent");
  EXPECT_STREQ(list[13]->GetName(), "m_glow");
}

TEST_F(ReflectionTest, IsAFollowsParentLinksOnly) {
  // The first class is the one tested, the second the possible ancestor. A class counts as its own
  // ancestor, while a sibling or a descendant does not.
  EXPECT_TRUE(MetaMgr::IsA(&TestGlowBox::StaticClass(), &TestShape::StaticClass()));
  EXPECT_TRUE(MetaMgr::IsA(&TestGlowBox::StaticClass(), &TestGlowBox::StaticClass()));
  EXPECT_TRUE(MetaMgr::IsA(&TestGlowBox::StaticClass(), &CObject::StaticClass()));
  EXPECT_FALSE(MetaMgr::IsA(&TestGlowBox::StaticClass(), &TestLabel::StaticClass()));
  EXPECT_FALSE(MetaMgr::IsA(&TestShape::StaticClass(), &TestBox::StaticClass()));
  TestLabel label;
  EXPECT_EQ(ObjectCast<TestBox>(&label), nullptr);
  EXPECT_EQ(ObjectCast<TestShape>(&label), &label);
}

TEST_F(ReflectionTest, CreateByNameTracksInstancesUntilDeleted) {
  MetaMgr& meta = MetaMgr::Instance();
  // Other instances may already exist, so the checks use the difference from this count.
  const uint32_t before = TestBox::StaticClass().Instances().Count();
  CObject* a = meta.CreateByName("TestBox");
  CObject* b = meta.CreateByName("TestBox");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetClassName(), "TestBox");
  EXPECT_EQ(TestBox::StaticClass().Instances().Count(), before + 2);
  delete a;
  ASSERT_EQ(TestBox::StaticClass().Instances().Count(), before + 1);
  // Deleting the first object closes its gap in the list, so the second one moves into its place.
  EXPECT_EQ(TestBox::StaticClass().Instances()[before], b);
  delete b;
  EXPECT_EQ(TestBox::StaticClass().Instances().Count(), before);

  EXPECT_TRUE(TestAbstractClass().IsAbstract());
  EXPECT_EQ(meta.CreateByName("TestAbstract"), nullptr);
  EXPECT_EQ(meta.CreateByName("CObject"), nullptr);
  EXPECT_TRUE(CObject::StaticClass().IsAbstract());
  EXPECT_EQ(meta.CreateByName("testbox"), nullptr);
  EXPECT_EQ(meta.CreateByName(nullptr), nullptr);
}

TEST_F(ReflectionTest, RegisteringTwiceKeepsOneEntryAndUnknownParentLeavesNone) {
  MetaMgr& meta = MetaMgr::Instance();
  const uint32_t count = meta.ClassCount();
  meta.RegisterClass(TestBox::StaticClass(), "TestShape");
  EXPECT_EQ(meta.ClassCount(), count);

  // A class whose parent is not registered has none.
  static TClassDescriptor<TestLabel> orphan("TestOrphan", nullptr);
  // Direct registration accepts an unknown parent: the class can be found but has no parent link.
  // RegisterClassesInOrder refuses such a class instead.
  meta.RegisterClass(orphan, "NoSuchClass");
  EXPECT_EQ(orphan.GetParent(), nullptr);
  EXPECT_EQ(meta.FindClass("TestOrphan"), &orphan);
}

struct TextCase {
  const char* member;
  const char* text;
  const char* expected;  // text form after reading
};

TEST_F(ReflectionTest, TextFormsOfEveryScalarKind) {
  // A bool is true for exactly "true" or "1". Integers skip leading blanks and stop at the first
  // character that is not a digit, so "  12abc" gives 12. 70000 does not fit in 16 bits and keeps
  // 70000 - 65536 = 4464.
  const TextCase cases[] = {
      {"m_flag", "true", "true"},
      {"m_flag", "1", "true"},
      {"m_flag", "yes", "false"},
      {"m_flag", "TRUE", "false"},
      {"m_count", "-42", "-42"},
      {"m_count", "  12abc", "12"},
      {"m_count", "abc", "7"},  // does not scan: unchanged
      {"m_mask", "4294967295", "4294967295"},
      {"m_short", "70000", "4464"},  // stored in 16 bits
      {"m_uid", "65535", "65535"},
      {"m_weight", "0.75", "0.75"},
      {"m_weight", "1e3", "1000"},
      {"m_position", "-120;64", "-120;64"},
      {"m_position", "x", "0;0"},
      {"m_rgb", "1;0.8;0.6", "1;0.8;0.6"},
      {"m_title", "#menu_play#", "#menu_play#"},
      {"m_mode", "2", "2"},
  };
  for (const TextCase& c : cases) {
    // A new object per case keeps the defaults, so the unchanged 7 is not left over from an
    // earlier row.
    TestShape shape;
    Read(shape, c.member, c.text);
    EXPECT_EQ(Text(shape, c.member), c.expected) << c.member << " from '" << c.text << "'";
  }
}

TEST_F(ReflectionTest, ColourTextKeepsAlphaForThreeFloatsAndReadsHexAsArgb) {
  TestShape shape;
  shape.m_color = Color(0.2f, 0.2f, 0.2f, 0.25f);
  // Three floats set red, green and blue; the alpha of 0.25 set above must survive.
  Read(shape, "m_color", "1;0.5;0");
  EXPECT_EQ(shape.m_color, Color(1.0f, 0.5f, 0.0f, 0.25f));

  // The hexadecimal digits are alpha, red, green, blue: ff, 00, ff, 00 is opaque green.
  Read(shape, "m_color", "ff00ff00");
  EXPECT_EQ(shape.m_color, Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(Text(shape, "m_color"), "ff00ff00");

  Read(shape, "m_color", "80ffffff");
  EXPECT_FLOAT_EQ(shape.m_color.a, 128.0f / 255.0f);
  EXPECT_EQ(Text(shape, "m_color"), "80ffffff");

  // Written without leading zeros, channels truncated and clamped.
  shape.m_color = Color(0.0f, 0.0f, 1.0f, 0.0f);
  // Alpha, red and green are zero, so without leading zeros only the blue byte is left.
  EXPECT_EQ(Text(shape, "m_color"), "ff");
  shape.m_color = Color(0.5f, 2.0f, -1.0f, 1.0f);
  // 0.5 * 255 = 127.5 is cut to 127, or 7f; 2.0 is limited to ff and -1.0 to 00.
  EXPECT_EQ(Text(shape, "m_color"), "ff7fff00");

  // Two numbers are not three: the text is read as hexadecimal.
  Read(shape, "m_color", "1;0.5");
  EXPECT_EQ(shape.m_color, Color(0.0f, 0.0f, 1.0f / 255.0f, 0.0f));
  // Nothing scans: unchanged.
  Read(shape, "m_color", "zz");
  EXPECT_EQ(shape.m_color, Color(0.0f, 0.0f, 1.0f / 255.0f, 0.0f));
}

TEST_F(ReflectionTest, TextPropertyDistinguishesNoneFromEmpty) {
  TestShape shape;
  // An empty text counts as set and null as not set, yet both print as "", so the text form alone
  // cannot tell them apart.
  Read(shape, "m_title", "");
  EXPECT_TRUE(shape.m_title.IsSet());
  Read(shape, "m_title", nullptr);
  EXPECT_FALSE(shape.m_title.IsSet());
  EXPECT_EQ(Text(shape, "m_title"), "");
}

TEST_F(ReflectionTest, EqualsComparesTheMemberOnly) {
  TestShape a, b;
  const PropertyDescriptor* color = MetaMgr::FindProperty(&TestShape::StaticClass(), "m_color");
  const PropertyDescriptor* title = MetaMgr::FindProperty(&TestShape::StaticClass(), "m_title");
  EXPECT_TRUE(color->Equals(&a, &b));
  // Changing alpha alone is enough to make the colours differ; the other members play no part in
  // the comparison.
  b.m_color.a = 0.5f;
  EXPECT_FALSE(color->Equals(&a, &b));
  a.m_title.Set("x");
  EXPECT_FALSE(title->Equals(&a, &b));
  b.m_title.Set("x");
  EXPECT_TRUE(title->Equals(&a, &b));
}

TEST_F(ReflectionTest, NestedObjectIsStoredOnlyWhenItDerivesFromTheDeclaredClass) {
  TestShape owner;
  // The cast is valid because m_child was declared with an object pointer property.
  const auto* child = static_cast<const PropertyObject*>(MetaMgr::FindProperty(&TestShape::StaticClass(), "m_child"));
  EXPECT_EQ(Text(owner, "m_child"), "NULL");
  EXPECT_FALSE(child->FromString(&owner, "TestBox"));  // never read from text
  EXPECT_EQ(owner.m_child, nullptr);

  // Accepted because TestBox derives from TestShape. The owner takes the new object over and
  // deletes it in its destructor.
  EXPECT_TRUE(child->Assign(&owner, MetaMgr::Instance().CreateByName("TestBox")));
  EXPECT_EQ(Text(owner, "m_child"), "TestBox");

  // An object of a class that does not derive from TestShape is destroyed; the member keeps its value.
  const uint32_t liveOthers = TestOther::StaticClass().Instances().Count();
  // The refused object is destroyed by Assign, so the caller must not use it after this call. The
  // instance count returning to its earlier value shows this.
  EXPECT_FALSE(child->Assign(&owner, MetaMgr::Instance().CreateByName("TestOther")));
  EXPECT_EQ(TestOther::StaticClass().Instances().Count(), liveOthers);
  EXPECT_EQ(Text(owner, "m_child"), "TestBox");
}

TEST_F(ReflectionTest, PropertyNumbersAddressFloatsAtStepsOfFourAndRefuseUnknownNumbers) {
  TestGlowBox box;
  const float alpha = 0.5f;
  // 52 + 3 * 4 = 64 is the fourth component. The number was declared on TestShape and is found
  // from a TestGlowBox.
  EXPECT_TRUE(MetaMgr::WriteAnimatedFloats(&box, 64, &alpha, 1));  // the colour's alpha
  EXPECT_EQ(box.m_color, Color(1, 1, 1, 0.5f));

  const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_TRUE(MetaMgr::WriteAnimatedFloats(&box, 52, rgba, 4));
  EXPECT_EQ(box.m_color, Color(0.1f, 0.2f, 0.3f, 0.4f));

  // Consecutive numbers may run from one member into the next: weight 100, position 104 and 108.
  const float three[3] = {2.0f, 3.0f, 4.0f};
  EXPECT_TRUE(MetaMgr::WriteAnimatedFloats(&box, 100, three, 3));
  EXPECT_EQ(box.m_weight, 2.0f);
  EXPECT_EQ(box.m_position, Vector2(3.0f, 4.0f));

  // A number that is not on a float, or past the last component, refuses the whole write.
  const float values[4] = {9, 9, 9, 9};
  // 54 falls between the components at 52 and 56.
  EXPECT_FALSE(MetaMgr::WriteAnimatedFloats(&box, 54, values, 1));
  // 104 and 108 exist but 112 does not. The numbers have to be checked before the first store,
  // otherwise the position would already hold 9;9.
  EXPECT_FALSE(MetaMgr::WriteAnimatedFloats(&box, 104, values, 3));
  EXPECT_FALSE(MetaMgr::WriteAnimatedFloats(&box, 0, values, 1));
  EXPECT_EQ(box.m_position, Vector2(3.0f, 4.0f));
  EXPECT_EQ(box.m_color, Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(ReflectionTest, MethodsInvokeWithTypedArgumentsAndRefuseWrongOnes) {
  TestGlowBox box;
  const MethodDescriptor* get = MetaMgr::FindMethod(&TestGlowBox::StaticClass(), "GetCount");
  const MethodDescriptor* set = MetaMgr::FindMethod(&TestGlowBox::StaticClass(), "SetWeight");
  ASSERT_NE(get, nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(get->GetArgumentCount(), 0u);
  EXPECT_EQ(set->GetArgumentCount(), 1u);
  EXPECT_EQ(set->GetArgumentType(0), kMethodFloat);

  MethodValue result;
  // Null arguments are fine for a method that takes none. The result carries its type next to its
  // value.
  ASSERT_TRUE(get->Invoke(&box, nullptr, &result));
  EXPECT_EQ(result.type, kMethodInt);
  EXPECT_EQ(result.intValue, 7);

  MethodValue argument;
  argument.type = kMethodFloat;
  argument.floatValue = 3.5f;
  EXPECT_TRUE(set->Invoke(&box, &argument, nullptr));
  EXPECT_EQ(box.m_weight, 3.5f);
  // Only the type tag changes here. An int argument is not converted to the float the method
  // expects, so the call is refused.
  argument.type = kMethodInt;
  EXPECT_FALSE(set->Invoke(&box, &argument, nullptr));
  TestOther other;
  argument.type = kMethodFloat;
  // The argument is right this time, but the object does not derive from the class that declares
  // the method.
  EXPECT_FALSE(set->Invoke(&other, &argument, nullptr));
}

TEST(ClassOrderTest, ClassesRegisterInListOrderAndAChildBeforeItsParentIsRefused) {
  // These descriptors stay in the shared registry after the test, hence static. TestBox serves
  // merely as a class for the template; the name given to the constructor is what gets registered.
  static TClassDescriptor<TestBox> event("CEvent", nullptr);
  static TClassDescriptor<TestBox> resource("CResource", nullptr);
  static TClassDescriptor<TestBox> orphan("TestOrphan", nullptr);
  const ClassProvider providers[] = {
      {"CEvent", "CObject", +[]() -> ClassDescriptor& { return event; }},
      {"TestOrphan", "TestNotYetRegistered", +[]() -> ClassDescriptor& { return orphan; }},
      {"CResource", "CObject", +[]() -> ClassDescriptor& { return resource; }},
  };
  LogCapture log;
  EXPECT_EQ(RegisterClassesInOrder({CoreClassProviders(), {providers, 3}}), 3u);
  EXPECT_TRUE(log.Contains("Meta: class 'TestOrphan' comes before its parent 'TestNotYetRegistered'\n"));
  MetaMgr& meta = MetaMgr::Instance();
  EXPECT_EQ(meta.FindClass("TestOrphan"), nullptr);
  // -1 stands for not found. Requiring the event index to be at least 0 and the resource index to
  // be greater shows that both were found.
  int resourceIndex = -1, eventIndex = -1;
  for (uint32_t i = 0; i < meta.ClassCount(); ++i) {
    if (meta.ClassAt(i) == &resource) resourceIndex = static_cast<int>(i);
    if (meta.ClassAt(i) == &event) eventIndex = static_cast<int>(i);
  }
  ASSERT_GE(eventIndex, 0);
  // List order is what counts, not adjacent positions, so classes registered in between would do
  // no harm.
  EXPECT_GT(resourceIndex, eventIndex);
  EXPECT_EQ(resource.GetParent(), &CObject::StaticClass());
}

}  // namespace
