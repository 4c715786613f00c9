#include "online/ServerReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyValues.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Entry(const std::string& uid, const std::string& name, int time) {
  return "{\"uid\":" + uid + ",\"name\":\"" + name + "\",\"ts\":5,\"level\":101,\"time\":" + std::to_string(time) + "}";
}

}  // namespace

TEST(ServerRepliesTest, RegistrationNeedsAPlainUidAndASecret) {
  const struct {
    const char* body;
    bool accepted;
  } cases[] = {
      {R"({"uid":"Ab_9-x","secret":"00ff"})", true},
      {R"({"uid":"Ab_9-x","secret":""})", false},
      {R"({"uid":"../etc","secret":"00ff"})", false},
      {R"({"uid":"a b","secret":"00ff"})", false},
      {R"({"uid":12,"secret":"00ff"})", false},
      {R"({"uid":"abc","secret":[1]})", false},
      {R"(["abc","00ff"])", false},
      {R"("abc")", false},
      {"", false},
      {"<html>no</html>", false},
  };
  for (const auto& entry : cases) {
    std::string uid, secret;
    EXPECT_EQ(ServerReplies::ParseRegistration(Bytes(entry.body), uid, secret), entry.accepted) << entry.body;
  }
  std::string uid, secret;
  const std::string longUid = "{\"uid\":\"" + std::string(65, 'a') + "\",\"secret\":\"s\"}";
  EXPECT_FALSE(ServerReplies::ParseRegistration(Bytes(longUid), uid, secret));
  const std::string longestUid = "{\"uid\":\"" + std::string(64, 'a') + "\",\"secret\":\"s\"}";
  EXPECT_TRUE(ServerReplies::ParseRegistration(Bytes(longestUid), uid, secret));
}

TEST(ServerRepliesTest, BoardsKeepOnlyUsableEntriesWithinTheirBounds) {
  const struct {
    std::string body;
    int entries;  // -1: no board
  } cases[] = {
      {"[]", 0},
      {"[" + Entry("\"a\"", "Ann", 900) + "," + Entry("\"b\"", "Bob", 1000) + "]", 2},
      {"[" + Entry("7", "Numbered", 900) + "," + Entry("\"b\"", "Bob", 1000) + "]", 1},
      {"[" + Entry("7", "Numbered", 900) + "]", -1},
      {"[" + Entry("\"a\"", "Ann", 0) + "]", -1},
      {"[1, \"x\", null]", -1},
      {"42", -1},
      {"\"text\"", -1},
      {"<html></html>", -1},
  };
  for (const auto& entry : cases) {
    CKeyValues* scores = ServerReplies::ParseBoard(Bytes(entry.body));
    EXPECT_EQ(scores ? scores->ChildCount() : -1, entry.entries) << entry.body;
    CKeyValues::Destroy(scores);
  }
}

TEST(ServerRepliesTest, AHugeBoardIsCutToItsSizeAndLongNamesToTheirs) {
  std::string body = "[";
  for (int i = 0; i < 100000; ++i) body += (i ? "," : "") + Entry("\"u" + std::to_string(i) + "\"", "P", 1000 + i);
  body += "]";
  CKeyValues* scores = ServerReplies::ParseBoard(Bytes(body));
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->ChildCount(), ServerReplies::kMaxBoardEntries);
  CKeyValues::Destroy(scores);

  scores = ServerReplies::ParseBoard(Bytes("[" + Entry("\"a\"", std::string(70000, 'n') + "<b>", 900) + "]"));
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(std::string(scores->FirstChild()->GetString("name")), std::string(ServerReplies::kMaxNameBytes, 'n'));
  CKeyValues::Destroy(scores);
}
