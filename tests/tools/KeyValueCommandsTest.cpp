#include <gtest/gtest.h>

#include <string>

#include "tests/tools/VgtoolRunner.h"

namespace {

const char kTemplate[] =
    "\"objects\" = {\r\n"
    "\t\"sprite\" = {\r\n"
    "\t\t\"name\" = \"ship \\\"one\\\"\"\r\n"
    "\t\t\"layer\" = 3\r\n"
    "\t\t\"scale\" = 0.500000\r\n"
    "\t}\r\n"
    "}\r\n"
    "\"count\" = 2\r\n";

TEST(KeyValueCommandsTest, Kv2JsonWritesChainAsOneObject) {
  const std::string path = WriteTempFile("template.txt", kTemplate);
  EXPECT_EQ(RunVgtool("kv2json --compact " + path).output,
            "{\"objects\":{\"sprite\":{\"name\":\"ship \\\"one\\\"\",\"layer\":3,\"scale\":0.5}},\"count\":2}\n");
  EXPECT_EQ(RunVgtool("kv2json -", "a = 1").output, "{\n\t\"a\": 1\n}\n");
  EXPECT_EQ(RunVgtool("kv2json -", " \r\n").output, "{\n}\n");
}

TEST(KeyValueCommandsTest, Json2KvWritesRootChildrenAsTemplateText) {
  const std::string json =
      "{\"objects\":{\"sprite\":{\"name\":\"ship \\\"one\\\"\",\"layer\":3,\"scale\":0.5}},\"count\":2}";
  const VgtoolResult result = RunVgtool("json2kv -", json);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kTemplate);
  EXPECT_EQ(RunVgtool("json2kv - 2>/dev/null", "not json").exitCode, 1);
}

TEST(KeyValueCommandsTest, JsonRewritesWithBothReaders) {
  const std::string input = " {\"name\": \"caf\\u00e9\", \"list\": [1, 2.5e1, true, null, {}], \"cut\": \"off";
  const std::string compact = "{\"name\":\"caf\xc3\xa9\",\"list\":[1,25.0,true,null,{}]}\n";
  EXPECT_EQ(RunVgtool("json --compact -", input).output, compact);
  EXPECT_EQ(RunVgtool("json --in-place --compact -", input).output, compact);
  EXPECT_EQ(RunVgtool("json --compact --in-place -", "[[]]").output, "[[]]\n");
  EXPECT_EQ(RunVgtool("json -", "[1]").output, "[\n\t1\n]\n");
}

TEST(KeyValueCommandsTest, InputWithoutTreePrintsNothingAndFails) {
  for (const char* input : {"", "   ", "\"text\"", "42", "}{"}) {
    for (const char* flags : {"", "--in-place "}) {
      // An empty input is given as /dev/null: the runner pipes only non-empty input.
      const std::string redirect = input[0] ? "" : " < /dev/null";
      const VgtoolResult result = RunVgtool(std::string("json ") + flags + "- 2>/dev/null" + redirect, input);
      EXPECT_EQ(result.exitCode, 1) << input;
      EXPECT_EQ(result.output, "") << input;
    }
  }
  EXPECT_EQ(RunVgtool("json /nonexistent/file.json 2>/dev/null").exitCode, 1);
  EXPECT_EQ(RunVgtool("json --pretty - 2>/dev/null", "{}").exitCode, 2);
  EXPECT_EQ(RunVgtool("json2kv --compact - 2>/dev/null", "{}").exitCode, 2);
  EXPECT_EQ(RunVgtool("kv2json a b 2>/dev/null").exitCode, 2);
}

}  // namespace
