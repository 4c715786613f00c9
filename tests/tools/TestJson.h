#pragma once

#include <string>
#include <vector>

// The description files the generators write, read with the game's JSON reader
// and checked strictly: objects, arrays and strings only, so any bare number,
// boolean or null is a failure. Duplicate keys are kept in order of appearance.
struct TestJsonMember;

struct TestJsonValue {
  enum class Kind { String, Object, Array } kind = Kind::String;
  std::string text;
  std::vector<TestJsonMember> members;  // objects
  std::vector<TestJsonValue> elements;  // arrays

  const TestJsonValue* Find(const std::string& key) const;
};

struct TestJsonMember {
  std::string key;
  TestJsonValue value;
};

// Parses text; false with a reason on anything outside the subset.
bool ParseTestJson(const std::string& text, TestJsonValue& value, std::string& error);
