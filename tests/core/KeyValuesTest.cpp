/*
 * Drives CKeyValues trees through path access, JSON text, sorting, copying, moving and checksums,
 * and compares the outcome with literal keys, values or text. A tree is built by path writes, by
 * AddChild or by ParseJson, and its root is held in a Tree, which deletes it when the test ends.
 * Children are linked through FirstChild and Next, the list that the order checks walk. Tests that
 * expect a warning hook a LogCapture into the shared LogSystem, which has to exist before the call
 * that logs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/Lookup2Hash.h"

namespace {

using Tree = std::unique_ptr<CKeyValues>;

class CapturingSink : public LogSink {
 public:
  explicit CapturingSink(std::vector<std::string>* lines) : LogSink(kLogCore, kLogDebug), lines(lines) {}
  // Pushing the text builds a std::string from it, so a captured line stays readable after the
  // logger reuses its buffer.
  void Write(uint32_t, uint32_t, float, const char* text) override { lines->push_back(text); }
  std::vector<std::string>* lines;
};

// Captures the CORE log lines written while it lives.
class LogCapture {
 public:
  // The vector is declared before the sink pointer, so it is already constructed when its address
  // goes to the sink.
  LogCapture() : sink(new CapturingSink(&lines)) { LogSystem::Instance().AddSink(sink); }
  ~LogCapture() {
    // Unhooking comes before the delete; the other way round the shared log would still hold a
    // pointer to a destroyed sink. RemoveSink leaves the object to its caller.
    LogSystem::Instance().RemoveSink(sink);
    delete sink;
  }
  std::vector<std::string> lines;

 private:
  CapturingSink* sink;
};

// Follows the sibling links from the first child, so the result shows list order. A child without
// a key is listed as "", which keeps array elements visible in the result.
std::vector<std::string> ChildKeys(const CKeyValues* node) {
  std::vector<std::string> keys;
  for (const CKeyValues* child = node->FirstChild(); child; child = child->Next())
    keys.push_back(child->Key() ? child->Key() : "");
  return keys;
}

// Creating a path turns the nodes on the way into objects but leaves the last one Null until
// something is stored in it. Asking for the same path again has to return the same node, not a
// second one.
TEST(KeyValuesTest, GetOrCreatePathBuildsObjectsAndBackslashPathFindsSameNode) {
  Tree root(new CKeyValues());
  CKeyValues* best = root->GetOrCreatePath("level/3/best_time");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->Type(), KeyValueType::Null);
  EXPECT_STREQ(best->Key(), "best_time");
  EXPECT_EQ(root->Type(), KeyValueType::Object);
  EXPECT_EQ(root->FindChild("level")->Type(), KeyValueType::Object);
  EXPECT_EQ(root->FindPath("level/3")->Type(), KeyValueType::Object);
  EXPECT_EQ(root->FindPath("level\\3\\best_time"), best);
  EXPECT_EQ(root->GetOrCreatePath("level/3/best_time"), best);
  EXPECT_EQ(root->FindPath(FormatPath("level/%d/best_time", 3)), best);
  // A lookup creates nothing: the missing "4" ends the search with null. An empty path names the
  // starting node itself.
  EXPECT_EQ(root->FindPath("level/4/best_time"), nullptr);
  EXPECT_EQ(root->FindPath(""), root.get());
}

// Path segments match keys of objects. The array element holding "a" is therefore not reachable as
// "list/a", and the number 5 has no children to search.
TEST(KeyValuesTest, FindPathThroughArrayOrScalarFindsNothing) {
  const char json[] = "{\"list\":[{\"a\":1}],\"n\":5}";
  Tree root(CKeyValues::ParseJson(json, strlen(json)));
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->FindPath("list"), nullptr);
  EXPECT_EQ(root->FindPath("list/a"), nullptr);
  EXPECT_EQ(root->FindPath("n/x"), nullptr);
  EXPECT_EQ(root->FindChild(nullptr), nullptr);
}

TEST(KeyValuesTest, PathsWrittenThroughArraysAndScalarsStayFindableAndWriteValidJson) {
  // Stores edited by hand can hold any type where the game writes a path.
  const char json[] = "{\"stats\":[41],\"config\":7,\"level\":{\"3\":\"x\"}}";
  Tree root(CKeyValues::ParseJson(json, strlen(json)));
  ASSERT_NE(root, nullptr);
  // Installed after parsing, so the lines counted at the end come from the path writes in the
  // loop.
  LogCapture log;
  // The first pass replaces [41] by an object, so the counter begins at 1 and not at 42. Passes
  // two and three work on the replaced nodes and must reach 2 and 3; a replacement that could not
  // be found again would restart the count.
  for (int start = 1; start <= 3; ++start) {
    root->AddIntAt("stats/starts", 1);
    root->SetIntAt("config/world", 2);
    root->SetIntAt("level/3/best_time", 1200);
    EXPECT_EQ(root->GetInt("stats/starts", 0), start);
    std::string text;
    CKeyValues::WriteJson(text, root.get(), false);
    // Parsing the written text again shows that no keyed child ended up inside an array, which
    // would not be valid JSON.
    Tree reread(CKeyValues::ParseJson(text.data(), text.size()));
    ASSERT_NE(reread, nullptr) << text;
    EXPECT_EQ(reread->GetInt("stats/starts", 0), start) << text;
    EXPECT_EQ(reread->GetInt("config/world", 0), 2) << text;
    EXPECT_EQ(reread->GetInt("level/3/best_time", 0), 1200) << text;
  }
  EXPECT_FALSE(log.lines.empty()) << "each replaced node is logged";
}

TEST(KeyValuesTest, FormatPathCutsAt511Characters) {
  const std::string longSegment(600, 'x');
  const KeyValuePath path = FormatPath("%s", longSegment.c_str());
  // 511 characters and the terminating zero make 512 bytes; the remaining 89 of the 600 are
  // dropped.
  EXPECT_EQ(strlen(path), 511u);
}

// The new child decides what the scalar becomes: a keyed one makes an Object, a keyless one an
// Array. The old string is gone afterwards.
TEST(KeyValuesTest, AddChildToScalarWarnsAndBecomesContainer) {
  struct Case {
    bool childKeyed;
    KeyValueType expected;
  };
  for (const Case& c : {Case{true, KeyValueType::Object}, Case{false, KeyValueType::Array}}) {
    LogCapture capture;
    Tree node(new CKeyValues("name"));
    node->SetString("old text");
    CKeyValues* child = node->AddChild(new CKeyValues(c.childKeyed ? "k" : nullptr));
    EXPECT_EQ(node->Type(), c.expected);
    EXPECT_EQ(node->FirstChild(), child);
    EXPECT_EQ(node->StringValue(), nullptr);
    ASSERT_EQ(capture.lines.size(), 1u);
    // The logged type is the one before the conversion, 4 for the string here and 2 for the
    // integer below. AddChild writes no space after the bracket while AddChildFront does, so the
    // two search strings are not interchangeable.
    EXPECT_NE(capture.lines[0].find(")where key = \"name\" valueType = 4\n"), std::string::npos) << capture.lines[0];
  }
  LogCapture capture;
  Tree node(new CKeyValues("front"));
  node->SetInt(1);
  node->AddChildFront(new CKeyValues("k"));
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].find(") where key = \"front\" valueType = 2\n"), std::string::npos) << capture.lines[0];
}

TEST(KeyValuesTest, ChildrenKeepOrderAndRemoveUnlinks) {
  Tree root(new CKeyValues());
  // Adding null is refused before the type changes, so the root is still Null and not an empty
  // container.
  EXPECT_EQ(root->AddChild(nullptr), nullptr);
  EXPECT_EQ(root->Type(), KeyValueType::Null);
  root->AddChild(new CKeyValues("b"));
  CKeyValues* c = root->AddChild(new CKeyValues("c"));
  root->AddChildFront(new CKeyValues("a"));
  EXPECT_EQ(ChildKeys(root.get()), (std::vector<std::string>{"a", "b", "c"}));

  CKeyValues* b = root->FindChild("b");
  // RemoveChild unlinks the node and hands it back to the caller, hence the delete below. Its Next
  // link is cleared, and a second removal fails because it is no longer a child.
  EXPECT_TRUE(root->RemoveChild(b));
  EXPECT_EQ(b->Next(), nullptr);
  EXPECT_FALSE(root->RemoveChild(b));
  delete b;
  EXPECT_EQ(ChildKeys(root.get()), (std::vector<std::string>{"a", "c"}));

  EXPECT_TRUE(root->RemovePath("c"));
  EXPECT_FALSE(root->RemovePath("c"));
  EXPECT_FALSE(root->RemovePath("missing/deeper"));
  EXPECT_NE(c, root->FirstChild());
  // Clearing empties the list but keeps the container type.
  root->ClearChildren();
  EXPECT_EQ(root->FirstChild(), nullptr);
  EXPECT_EQ(root->Type(), KeyValueType::Object);
}

TEST(KeyValuesTest, TakeChildrenMovesListAndSetsType) {
  Tree from(new CKeyValues());
  from->AddChild(new CKeyValues());
  from->AddChild(new CKeyValues());
  Tree to(new CKeyValues("to"));
  to->SetString("replaced");
  // The source comes first, the destination second. The destination drops its string and takes
  // over the Array type that the keyless children gave the source; the source stays an Array with
  // nothing in it.
  CKeyValues::TakeChildren(from.get(), to.get());
  EXPECT_EQ(to->Type(), KeyValueType::Array);
  EXPECT_EQ(to->ChildCount(), 2);
  EXPECT_EQ(from->FirstChild(), nullptr);
  EXPECT_EQ(from->Type(), KeyValueType::Array);
}

// A missing value counts as 0, so 3 and then 2 give 5. The string "first" is not converted: it is
// replaced and the count starts from 0 again, giving 7.
TEST(KeyValuesTest, AddIntAtCountsFromMissingAndReplacesOtherTypes) {
  Tree root(new CKeyValues());
  root->AddIntAt("level/101/tries", 3);
  EXPECT_EQ(root->GetInt("level/101/tries"), 3);
  root->AddIntAt("level/101/tries", 2);
  EXPECT_EQ(root->GetInt("level/101/tries"), 5);
  root->SetStringAt("level/101/name", "first");
  root->AddIntAt("level/101/name", 7);
  EXPECT_EQ(root->GetInt("level/101/name"), 7);
}

TEST(KeyValuesTest, TypedReadsGiveDefaultForOtherTypes) {
  Tree root(new CKeyValues());
  root->SetIntAt("int", 42);
  root->SetFloatAt("float", 2.5f);
  root->SetBoolAt("bool", true);
  root->SetStringAt("text", "hello");
  root->GetOrCreatePath("object/inner");
  struct Case {
    const char* path;
    int32_t intValue;
    float floatValue;
    bool boolValue;
    const char* text;
  };
  // An Int is the one type that also reads as a float (42 gives 42.0); a Float does not read as an
  // int. Other mismatches, containers and missing paths give the caller's default.
  const Case cases[] = {
      {"int", 42, 42.0f, false, "none"},   {"float", -1, 2.5f, false, "none"},   {"bool", -1, -1.0f, true, "none"},
      {"text", -1, -1.0f, false, "hello"}, {"object", -1, -1.0f, false, "none"}, {"missing", -1, -1.0f, false, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(root->GetInt(c.path, -1), c.intValue) << c.path;
    EXPECT_EQ(root->GetFloat(c.path, -1.0f), c.floatValue) << c.path;
    EXPECT_EQ(root->GetBool(c.path, false), c.boolValue) << c.path;
    EXPECT_STREQ(root->GetString(c.path, "none"), c.text) << c.path;
  }
  // Raw reads do not convert: an Int read of a Float gives its bits.
  float bits = 2.5f;
  int32_t expectedBits;
  // Copying the bytes gets the bit pattern without an aliasing cast; for 2.5f it is 0x40200000.
  memcpy(&expectedBits, &bits, sizeof bits);
  EXPECT_EQ(root->FindPath("float")->IntValue(), expectedBits);
}

TEST(KeyValuesTest, SortChildrenOrdersByTypeThenValue) {
  struct Case {
    const char* json;
    const char* subPath;
    const char* expected;
  };
  // Types are grouped before values are compared, so 1.5 comes after 2 in the mixed list. Strings
  // compare by character code, which puts "B" before "a". With a sub-path the value found there is
  // the sort key, and an element without it goes first.
  const Case cases[] = {
      {"[3,-1,2]", nullptr, "[-1,2,3]"},
      {"[\"a\",\"B\",\"b\"]", nullptr, "[\"B\",\"a\",\"b\"]"},
      {"[-1.5,2.0,-3.0,0.5]", nullptr, "[-3.0,-1.5,0.5,2.0]"},
      {"[\"x\",2,null,1.5,true,1]", nullptr, "[null,true,1,2,1.5,\"x\"]"},
      {"[{\"t\":30},{\"t\":10},{},{\"t\":20}]", "t", "[{},{\"t\":10},{\"t\":20},{\"t\":30}]"},
  };
  for (const Case& c : cases) {
    Tree root(CKeyValues::ParseJson(c.json, strlen(c.json)));
    ASSERT_NE(root, nullptr);
    root->SortChildren(c.subPath);
    std::string output;
    CKeyValues::WriteJson(output, root.get(), true);
    EXPECT_EQ(output, c.expected) << c.json;
  }
}

TEST(KeyValuesTest, CopyTreeIsDeepAndLeavesSiblingsOut) {
  const char json[] = "{\"a\":{\"b\":[1,\"two\",3.5]},\"c\":\"text\"}";
  Tree source(CKeyValues::ParseJson(json, strlen(json)));
  ASSERT_NE(source, nullptr);
  Tree copy(CKeyValues::CopyTree(source->FindChild("a")));
  EXPECT_EQ(copy->Next(), nullptr);
  EXPECT_STREQ(copy->Key(), "a");
  // Deleting the original before the copy is written shows that the two share no nodes.
  source->RemovePath("a");
  std::string output;
  CKeyValues::WriteJson(output, copy.get(), true);
  EXPECT_EQ(output, "\"a\":{\"b\":[1,\"two\",3.5]}");
}

TEST(KeyValuesTest, Lookup2MatchesReferenceAndChecksumIsStable) {
  EXPECT_EQ(Lookup2Hash("hello world", 11, 0), 447289830u);
  // Stored checksums depend on these values: they must never change.
  const char json[] =
      "{\"name\":\"pilot\",\"level\":{\"101\":{\"tries\":3,\"best\":12.5,\"done\":true}},\"list\":[1,2]}";
  Tree root(CKeyValues::ParseJson(json, strlen(json)));
  ASSERT_NE(root, nullptr);
  uint32_t expected = 0;
  // The checksum is a wrapping 32-bit sum: the hashes of the seven keys and of the string value
  // "pilot", plus the raw bits of the numbers, with true as 1. The containers add nothing beyond
  // their keys.
  for (const char* key : {"name", "level", "101", "tries", "best", "done", "list", "pilot"})
    expected += Lookup2Hash(key, strlen(key), CKeyValues::kChecksumHashSeed);
  expected += 3 + 0x41480000u /* 12.5f */ + 1 + 1 + 2;
  EXPECT_EQ(root->ComputeChecksum(), expected);
  Tree reordered(CKeyValues::CopyTree(root.get()));
  // A sum does not depend on order, so sorting leaves it alone, while changing tries from 3 to 4
  // raises it by one.
  reordered->SortChildren();
  EXPECT_EQ(reordered->ComputeChecksum(), root->ComputeChecksum());
  reordered->SetIntAt("level/101/tries", 4);
  EXPECT_NE(reordered->ComputeChecksum(), root->ComputeChecksum());
}

TEST(KeyValuesTest, HugeListsAreCopiedWrittenAndDestroyedWithoutRecursion) {
  constexpr int kCount = 300000;
  // Build the long list through the parser, which appends in constant time.
  std::string json = "[";
  for (int i = 0; i < kCount; ++i) json += "1,";
  json += "1]";
  Tree parsed(CKeyValues::ParseJson(json.data(), json.size()));
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->ChildCount(), kCount + 1);
  Tree copy(CKeyValues::CopyTree(parsed.get()));
  std::string output;
  CKeyValues::WriteJson(output, copy.get(), true);
  EXPECT_EQ(output, json);
  // The elements have no keys and hold 1, so the sum equals their number, 300001.
  EXPECT_EQ(copy->ComputeChecksum(), static_cast<uint32_t>(kCount + 1));
  // A deep chain built in code is destroyed without recursion too.
  Tree deep(new CKeyValues());
  CKeyValues* node = deep.get();
  // AddChild returns the new child, so the chain grows one level per pass. The check is the
  // destruction at the end of the test, where one stack frame per level could exhaust the stack.
  for (int i = 0; i < kCount; ++i) node = node->AddChild(new CKeyValues("d"));
}

}  // namespace
