#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyValues.h"

namespace {

using Tree = std::unique_ptr<CKeyValues>;

Tree ReadText(const std::string& text) { return Tree(CKeyValues::ReadText(text.data(), text.size())); }

std::string WriteText(const CKeyValues* first) {
  std::string output;
  CKeyValues::WriteText(output, first, 0);
  return output;
}

std::string Compact(const CKeyValues* node) {
  std::string output;
  if (node) CKeyValues::WriteJson(output, node, true);
  return output;
}

// Parses with both readers; the in-place one gets a heap copy of exactly the
// input's length, so the address sanitizer sees any access past it.
struct ParsedBoth {
  explicit ParsedBoth(const std::string& json) : buffer(new char[json.size() + 1]) {
    copied.reset(CKeyValues::ParseJson(json.data(), json.size()));
    memcpy(buffer.get(), json.data(), json.size());
    inPlace = CKeyValues::ParseJsonInPlace(buffer.get(), json.size());
  }
  ~ParsedBoth() { CKeyValues::ReleaseBorrowedTree(inPlace); }
  std::unique_ptr<char[]> buffer;
  Tree copied;
  CKeyValues* inPlace = nullptr;
};

// Levels of containers down the last container child at each level.
int ContainerDepth(const CKeyValues* node) {
  int depth = 0;
  while (node && node->IsContainer()) {
    ++depth;
    const CKeyValues* inner = nullptr;
    for (const CKeyValues* child = node->FirstChild(); child; child = child->Next())
      if (child->IsContainer()) inner = child;
    node = inner;
  }
  return depth;
}

TEST(KeyValuesTextTest, BareAndQuotedTokensGetTheirTypes) {
  struct Case {
    const char* token;
    KeyValueType type;
    int32_t intValue;
    float floatValue;
  };
  const Case cases[] = {
      {"7", KeyValueType::Int, 7, 0},           {"7.0", KeyValueType::Float, 0, 7.0f},
      {"\"7\"", KeyValueType::String, 0, 0},    {"12abc", KeyValueType::Int, 12, 0},
      {"1e3", KeyValueType::Float, 0, 1000.0f}, {"abc", KeyValueType::Int, 0, 0},
      {"-1.5", KeyValueType::Float, 0, -1.5f},  {"99999999999", KeyValueType::Int, INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    Tree node = ReadText(std::string("value = ") + c.token);
    ASSERT_NE(node, nullptr) << c.token;
    EXPECT_EQ(node->Type(), c.type) << c.token;
    if (c.type == KeyValueType::Int) {
      EXPECT_EQ(node->IntValue(), c.intValue) << c.token;
    } else if (c.type == KeyValueType::Float) {
      EXPECT_EQ(node->FloatValue(), c.floatValue) << c.token;
    } else {
      EXPECT_STREQ(node->StringValue(), "7");
    }
  }
}

TEST(KeyValuesTextTest, WritesEntriesNestedWithTabsAndCrLf) {
  Tree root(new CKeyValues("objects"));
  root->SetIntAt("count", -3);
  root->SetFloatAt("scale", 1.5f);
  root->SetStringAt("sprite/name", "ship");
  root->SetBoolAt("bool", true);
  root->GetOrCreatePath("empty")->AddChild(new CKeyValues("gone"));
  root->FindChild("empty")->ClearChildren();
  root->GetOrCreatePath("null");
  root->GetOrCreatePath("holder/only/null");
  EXPECT_EQ(WriteText(root->FirstChild()),
            "\"count\" = -3\r\n\"scale\" = 1.500000\r\n\"sprite\" = {\r\n\t\"name\" = \"ship\"\r\n}\r\n");
}

TEST(KeyValuesTextTest, EscapedKeysAndTextsSurviveWriteAndRead) {
  Tree root(new CKeyValues());
  const char* key = "odd \"key\" {with} braces\\";
  const char* text = "tab\tline\ncr\r{}\"\\";
  root->AddChild(new CKeyValues(key))->SetString(text);
  root->GetOrCreatePath("block/inner")->SetInt(5);
  root->SetStringAt("brace", "{ not a block }");
  const std::string written = WriteText(root->FirstChild());
  Tree read = ReadText(written);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->Key(), key);
  EXPECT_STREQ(read->StringValue(), text);
  ASSERT_NE(read->Next(), nullptr);
  EXPECT_EQ(read->Next()->GetInt("inner"), 5);
  ASSERT_NE(read->Next()->Next(), nullptr);
  EXPECT_STREQ(read->Next()->Next()->StringValue(), "{ not a block }");
  EXPECT_EQ(WriteText(read.get()), written);
}

TEST(KeyValuesTextTest, StopsAtFirstMalformedEntryKeepingEarlierOnes) {
  struct Case {
    const char* text;
    const char* expectedJson;  // the chain as children of an array
  };
  const Case cases[] = {
      {"a = 1 b = 2", "[\"a\":1,\"b\":2]"},
      {"a = 1 b 2 c = 3", "[\"a\":1]"},
      {"a = 1 b =", "[\"a\":1]"},
      {"a = 1 b = \"open", "[\"a\":1]"},
      {"a = 1 b = { c = 2", "[\"a\":1]"},
      {"a = 1 } b = 2", "[\"a\":1]"},
      {"a = { } b = 2", "[\"a\":null,\"b\":2]"},
      {"a = { b = { c = 1 }} d = 2", "[\"a\":{\"b\":{\"c\":1}},\"d\":2]"},
      {"", "[]"},
  };
  for (const Case& c : cases) {
    CKeyValues* chain = CKeyValues::ReadText(c.text, strlen(c.text));
    std::string json = "[";
    for (const CKeyValues* node = chain; node; node = node->Next()) {
      if (node != chain) json += ",";
      std::string one;
      Tree single(CKeyValues::CopyTree(node));
      CKeyValues::WriteJson(one, single.get(), true);
      json += one;
    }
    json += "]";
    delete chain;
    EXPECT_EQ(json, c.expectedJson) << c.text;
  }
}

TEST(KeyValuesTextTest, NestingBeyondLimitIsSkippedAndReadingGoesOn) {
  std::string text = "first = 1\r\n";
  for (int i = 0; i < 40; ++i) text += "level = {\r\n";
  text += "deep = 1\r\n";
  for (int i = 0; i < 40; ++i) text += "}\r\n";
  text += "last = 2\r\n";
  Tree chain = ReadText(text);
  ASSERT_NE(chain, nullptr);
  int depth = 0;
  for (const CKeyValues* node = chain->Next(); node && node->FindChild("level"); node = node->FindChild("level"))
    ++depth;
  EXPECT_EQ(depth, CKeyValues::kMaxTextDepth - 2);
  ASSERT_NE(chain->Next()->Next(), nullptr);
  EXPECT_STREQ(chain->Next()->Next()->Key(), "last");
}

TEST(KeyValuesJsonTest, WritesPrettyAndCompactForms) {
  const char json[] = "{\"name\":\"a/b\",\"list\":[1,2.5,true,null],\"empty\":{},\"none\":[]}";
  Tree root(CKeyValues::ParseJson(json, strlen(json)));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Compact(root.get()), "{\"name\":\"a\\/b\",\"list\":[1,2.5,true,null],\"empty\":{},\"none\":[]}");
  std::string pretty;
  CKeyValues::WriteJson(pretty, root.get(), false);
  EXPECT_EQ(pretty,
            "{\n\t\"name\": \"a\\/b\",\n\t\"list\": [\n\t\t1,\n\t\t2.5,\n\t\ttrue,\n\t\tnull\n\t],\n"
            "\t\"empty\": {\n\t},\n\t\"none\": [\n\t]\n}");
  Tree empty(new CKeyValues());
  CKeyValues::TakeChildren(root.get(), empty.get());
  empty->ClearChildren();
  std::string emptyPretty;
  CKeyValues::WriteJson(emptyPretty, empty.get(), false);
  EXPECT_EQ(emptyPretty, "{\n}");
}

TEST(KeyValuesJsonTest, WriterEscapesControlBytesAndKeepsFloatsFloats) {
  Tree root(new CKeyValues());
  root->SetStringAt("text", "\x01\x1f\b\t\n\f\r\"\\\xc3\xa9");
  root->SetFloatAt("whole", 3.0f);
  root->SetFloatAt("infinite", INFINITY);
  root->SetFloatAt("nan", NAN);
  const std::string written = Compact(root.get());
  EXPECT_EQ(written,
            "{\"text\":\"\\u0001\\u001f\\b\\t\\n\\f\\r\\\"\\\\\xc3\xa9\",\"whole\":3.0,\"infinite\":0,\"nan\":0}");
  Tree read(CKeyValues::ParseJson(written.data(), written.size()));
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetString("text"), "\x01\x1f\b\t\n\f\r\"\\\xc3\xa9");
  EXPECT_EQ(read->FindChild("whole")->Type(), KeyValueType::Float);
}

TEST(KeyValuesJsonTest, BothReadersBuildTheSameTree) {
  struct Case {
    const char* json;
    const char* expected;  // compact output; "" for no tree
  };
  const Case cases[] = {
      {"{\"e\":\"\\u00e9\"}", "{\"e\":\"\xc3\xa9\"}"},
      {"{\"s\":\"\\ud83d\\ude00 \\u20ac\"}", "{\"s\":\"\xf0\x9f\x98\x80 \xe2\x82\xac\"}"},
      {"{\"s\":\"\\ud83d!\"}", "{\"s\":\"\xef\xbf\xbd!\"}"},
      {"{\"s\":\"\\udc00\\udc00\"}", "{\"s\":\"\xef\xbf\xbd\xef\xbf\xbd\"}"},  // low then low: no pair
      {"[\"a\\u0000b\"]", "[\"ab\"]"},
      {"  [7, 7.0, \"7\", 1e3, -2, 1.5E-1]", "[7,7.0,\"7\",1000.0,-2,0.15]"},
      {"{\"a\":1}}]{\"b\":2}", "{\"a\":1}"},
      {"{\"a\":{\"b\":[1,{\"c\":true}]},\"d\":false}", "{\"a\":{\"b\":[1,{\"c\":true}]},\"d\":false}"},
      {"{\"big\":99999999999999999999999,\"small\":-99999999999}", "{\"big\":2147483647,\"small\":-2147483648}"},
      {"[1e2000000000, -1e2000000000, 1e-2000000000]", "[0,0,0.0]"},
      {"{\"a\":1,\"b\":\"cut off", "{\"a\":1}"},
      {"{\"a\":\"\\u00", "{}"},
      {"{\"a\":\"x\\", "{}"},
      {"{\"a\":[1,2", "{\"a\":[1,2]}"},
      {"\xEF\xBB\xBF{\"bom\":1}", "{\"bom\":1}"},
      {"7", ""},
      {"", ""},
      {"\"text\"", ""},
  };
  for (const Case& c : cases) {
    ParsedBoth parsed(c.json);
    EXPECT_EQ(Compact(parsed.copied.get()), c.expected) << c.json;
    EXPECT_EQ(Compact(parsed.inPlace), c.expected) << c.json;
  }
}

TEST(KeyValuesJsonTest, InPlaceReaderBorrowsAndStaysInsideLength) {
  std::string json = "{\"key\":\"va\\\"lue\",\"list\":[\"x\"]}";
  std::vector<char> buffer(json.begin(), json.end());
  buffer.push_back('#');  // a byte past the given length that must stay untouched
  CKeyValues* root = CKeyValues::ParseJsonInPlace(buffer.data(), json.size());
  ASSERT_NE(root, nullptr);
  const CKeyValues* value = root->FindChild("key");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->StringValue(), "va\"lue");
  EXPECT_GE(value->StringValue(), buffer.data());
  EXPECT_LT(value->StringValue(), buffer.data() + json.size());
  EXPECT_EQ(buffer.back(), '#');
  // A copy owns its texts and outlives the buffer.
  Tree copy(CKeyValues::CopyTree(root));
  CKeyValues::ReleaseBorrowedTree(root);
  buffer.assign(buffer.size(), 'z');
  EXPECT_EQ(Compact(copy.get()), "{\"key\":\"va\\\"lue\",\"list\":[\"x\"]}");
}

TEST(KeyValuesJsonTest, NestingBeyondLimitIsSkippedAndSiblingsKept) {
  std::string json = "{\"a\":";
  for (int i = 0; i < 100; ++i) json += "[{\"s\":\"]}\",";
  for (int i = 0; i < 100; ++i) json += "}]";
  json += ",\"after\":1}";
  ParsedBoth parsed(json);
  for (CKeyValues* root : {parsed.copied.get(), parsed.inPlace}) {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetInt("after"), 1);
    const int depth = ContainerDepth(root);
    EXPECT_EQ(depth, CKeyValues::kMaxJsonDepth);
  }
}

}  // namespace
