#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/SqlStatement.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(ServerDatabase, NewFileIsMigratedToTheLatestSchemaInWalMode) {
  ServerTestFolder folder;
  Database database;
  ASSERT_TRUE(database.Open(folder.DatabasePath()));
  EXPECT_EQ(database.SchemaVersion(), Database::LatestSchemaVersion());
  EXPECT_EQ(database.QueryText("PRAGMA journal_mode"), "wal");
  database.Close();
  ASSERT_TRUE(database.Open(folder.DatabasePath()));  // opening again migrates nothing
  EXPECT_EQ(database.SchemaVersion(), Database::LatestSchemaVersion());
}

TEST(ServerDatabase, FileFromANewerServerIsRefused) {
  ServerTestFolder folder;
  {
    Database database;
    ASSERT_TRUE(database.Open(folder.DatabasePath()));
    ASSERT_TRUE(database.Execute("PRAGMA user_version=99"));
  }
  LogCapture log;
  Database database;
  EXPECT_FALSE(database.Open(folder.DatabasePath()));
  EXPECT_EQ(log.CountContaining("schema version 99 is newer"), 1);
}

TEST(ServerDatabase, FullDiskFailsTheUploadAndKeepsWhatWasThere) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  ASSERT_EQ(server.Upload(player, kOpenLevel, Encode(SpawnToTarget(3200), kOpenLevel))->status, 200);
  // No page beyond those in use, and what room is left in them filled: the next run cannot be written.
  const std::string pages = server.database.QueryText("PRAGMA page_count");
  ASSERT_TRUE(server.database.Execute(("PRAGMA max_page_count=" + pages).c_str()));
  for (size_t size : {4096, 512, 64, 1})
    for (int filler = 0; filler < 10000 && server.store->AddRun("filler", 0, 0, 0, std::string(size, 'x'), "filler");
         ++filler) {
    }
  ASSERT_EQ(server.store->AddRun("filler", 0, 0, 0, "x", "filler"), 0);
  const std::string faster = Encode(FlightPath({-300, 0}, {350, 0}, 60.0f, 3200), kOpenLevel);
  httplib::Result full = server.Upload(player, kOpenLevel, faster);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 503);
  EXPECT_EQ(server.store->CountRuns(true), 1);
  const std::vector<BoardEntry> board = server.store->GlobalBoard(kOpenLevel, 10);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].time, SpawnToTarget(3200).LastTime());
  EXPECT_EQ(server.database.QueryText("PRAGMA integrity_check"), "ok");

  ASSERT_TRUE(server.database.Execute("PRAGMA max_page_count=1000000"));
  EXPECT_EQ(server.Upload(player, kOpenLevel, faster)->status, 200);
  EXPECT_EQ(server.store->GlobalBoard(kOpenLevel, 10)[0].time, FlightPath({-300, 0}, {350, 0}, 60.0f, 3200).LastTime());
}

}  // namespace
