#include <gtest/gtest.h>

#include "core/KeyValues.h"
#include "server/JsonReplies.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// Boards rank what the store holds; the runs are written straight into it.
class ServerBoards : public ::testing::Test {
 protected:
  ServerBoards() : protector(folder.KeyPath()), store(database, protector) {
    EXPECT_TRUE(database.Open(folder.DatabasePath()));
  }

  std::string AddPlayer(const std::string& uid, const char* sid = nullptr) {
    EXPECT_TRUE(store.CreateUser(uid, "secret-" + uid, 0));
    if (sid) store.UpdateProfile(uid, uid, std::nullopt, std::string(sid), 0);
    return uid;
  }
  void AddRanked(const std::string& uid, int level, int32_t time, int64_t ts = 1000) {
    EXPECT_NE(store.AddRun(uid, level, time, ts, "blob-" + uid + std::to_string(time), ""), 0);
  }
  static std::vector<std::string> Uids(const std::vector<BoardEntry>& board) {
    std::vector<std::string> uids;
    for (const BoardEntry& entry : board) uids.push_back(entry.uid + ":" + std::to_string(entry.time));
    return uids;
  }

  ServerTestFolder folder;
  Database database;
  SecretProtector protector;
  ServerStore store;
};

TEST_F(ServerBoards, BestTimePerPlayerFastestFirstTiesToTheEarlierUpload) {
  for (const char* uid : {"ann", "bob", "cat", "dan"}) AddPlayer(uid);
  AddRanked("bob", 101, 9000);
  AddRanked("ann", 101, 8000);
  AddRanked("cat", 101, 9000);                                            // ties with bob, uploaded later
  AddRanked("ann", 101, 8500);                                            // slower than ann's best: kept, not ranked
  AddRanked("bob", 101, 9000);                                            // equal to bob's best: the earlier one stays
  AddRanked("dan", 102, 1000);                                            // another level
  EXPECT_NE(store.AddRun("dan", 101, 10, 0, "x", "wall: too close"), 0);  // rejected: never ranked
  EXPECT_EQ(Uids(store.GlobalBoard(101, 100)), (std::vector<std::string>{"ann:8000", "bob:9000", "cat:9000"}));
  AddRanked("cat", 101, 7000);
  EXPECT_EQ(Uids(store.GlobalBoard(101, 100)), (std::vector<std::string>{"cat:7000", "ann:8000", "bob:9000"}));
  EXPECT_EQ(store.BestReplay("cat", 101), "blob-cat7000");
  EXPECT_EQ(store.BestReplay("bob", 101), "blob-bob9000");
}

TEST_F(ServerBoards, GlobalBoardHoldsTheTopHundred) {
  for (int i = 0; i < 130; ++i) {
    const std::string uid = "p" + std::to_string(i);
    AddPlayer(uid);
    AddRanked(uid, 301, 100000 - i * 10);
  }
  const std::vector<BoardEntry> board = store.GlobalBoard(301, GameServer::kBoardSize);
  ASSERT_EQ(board.size(), 100u);
  EXPECT_EQ(board.front().uid, "p129");
  EXPECT_EQ(board.back().uid, "p30");
  for (size_t i = 1; i < board.size(); ++i) EXPECT_LE(board[i - 1].time, board[i].time);
}

TEST_F(ServerBoards, FriendsBoardMatchesPlatformIds) {
  AddPlayer("ann", "1");
  AddPlayer("bob", "2");
  AddPlayer("cat");
  for (const char* uid : {"ann", "bob", "cat"}) AddRanked(uid, 101, 5000);
  EXPECT_EQ(Uids(store.FriendsBoard(101, {"2", "1", "3"}, 100)), (std::vector<std::string>{"ann:5000", "bob:5000"}));
  EXPECT_TRUE(store.FriendsBoard(101, {}, 100).empty());
  EXPECT_TRUE(store.FriendsBoard(101, {"' OR 1=1 --"}, 100).empty());
}

TEST_F(ServerBoards, ExportListsEveryRankedLevel) {
  AddPlayer("ann");
  AddRanked("ann", 101, 5000, 1700000000);
  AddRanked("ann", 804, 61000, 1700000001);
  CKeyValues* exported = CKeyValues::ParseJson(ExportBoardsJson(store, 100).c_str(), 1 << 20);
  ASSERT_TRUE(exported);
  EXPECT_EQ(exported->ChildCount(), 2);
  const CKeyValues* board = exported->FindChild("804");
  ASSERT_TRUE(board && board->FirstChild());
  EXPECT_STREQ(board->FirstChild()->GetString("uid"), "ann");
  EXPECT_EQ(board->FirstChild()->GetInt("time"), 61000);
  EXPECT_EQ(board->FirstChild()->GetInt("ts"), 1700000001);
  CKeyValues::Destroy(exported);
}

}  // namespace
