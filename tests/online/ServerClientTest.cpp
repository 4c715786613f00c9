#include "online/ServerClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSecret = "9f1c-secret-of-this-player";

std::unique_ptr<ServerClient> StartClient(StoreTestFolder& folder) {
  return std::make_unique<ServerClient>(folder.fileSystem, folder.KeyPath().string());
}

}  // namespace

TEST(ServerClientTest, EachStartIsCountedAndTheFirstRemembered) {
  StoreTestFolder folder;
  int firstStart = 0;
  {
    auto client = StartClient(folder);
    CKeyValues* tree = client->UserStore().Tree();
    EXPECT_EQ(tree->GetInt("stats/count"), 1);
    firstStart = tree->GetInt("stats/first_ts");
    EXPECT_GT(firstStart, 0);
    EXPECT_EQ(tree->GetInt("stats/last_ts"), firstStart);
    client->Update(0.0);
    EXPECT_FALSE(client->UserStore().Modified());
  }
  {
    auto client = StartClient(folder);
    EXPECT_EQ(client->UserStore().Tree()->GetInt("stats/count"), 2);
    EXPECT_EQ(client->UserStore().Tree()->GetInt("stats/first_ts"), firstStart);
    client->UserStore().Tree()->SetIntAt("stats/first_ts", 12345);
    client->UserStore().MarkModified();
  }  // saved on the way out
  auto client = StartClient(folder);
  EXPECT_EQ(client->UserStore().Tree()->GetInt("stats/count"), 3);
  EXPECT_EQ(client->UserStore().Tree()->GetInt("stats/first_ts"), 12345);
}

// The program holds the saves until its first frame is on the screen; the
// start's count is then written by the next step, or on the way out.
TEST(ServerClientTest, HeldSavesWaitForTheReleaseOrTheEnd) {
  StoreTestFolder folder;
  {
    auto client = StartClient(folder);
    client->HoldSaves(true);
    client->Update(0.0);
    client->Update(1.0);
    EXPECT_TRUE(client->UserStore().Modified());
    EXPECT_FALSE(fs::exists(folder.Documents() / ServerClient::kUserStoreName));
    client->HoldSaves(false);
    client->Update(1.1);
    EXPECT_FALSE(client->UserStore().Modified());
    EXPECT_NE(folder.ReadEntry(ServerClient::kUserStoreName).find("\"count\": 1"), std::string::npos);
  }
  {
    auto client = StartClient(folder);
    client->HoldSaves(true);
    client->Update(0.0);
    EXPECT_TRUE(client->UserStore().Modified());
  }  // never released: saved on the way out
  EXPECT_NE(folder.ReadEntry(ServerClient::kUserStoreName).find("\"count\": 2"), std::string::npos);
}

TEST(ServerClientTest, ConfigurationIsReadTypedAndSetConfigIntCreatesConfig) {
  StoreTestFolder folder;
  auto client = StartClient(folder);
  EXPECT_EQ(client->UserStore().Tree()->FindChild("config"), nullptr);
  client->Update(0.0);
  client->SetConfigInt("fullscreen", 0);
  EXPECT_TRUE(client->UserStore().Modified());
  EXPECT_EQ(client->UserStore().Tree()->FindChild("config")->Type(), KeyValueType::Object);
  EXPECT_EQ(client->GetConfigInt("fullscreen", 1), 0);

  CKeyValues* tree = client->UserStore().Tree();
  tree->SetStringAt("config/width", "1280");
  tree->SetFloatAt("config/height", 720.0f);
  tree->SetBoolAt("config/grid", true);
  tree->SetIntAt("config/uid", 7);
  EXPECT_EQ(client->GetConfigInt("width", -1), -1);
  EXPECT_EQ(client->GetConfigInt("height", -1), -1);
  EXPECT_EQ(client->GetConfigInt("grid", -1), -1);
  EXPECT_EQ(client->GetConfigInt("missing", -1), -1);
  EXPECT_STREQ(client->GetConfigString("width"), "1280");
  EXPECT_EQ(client->GetConfigString("uid"), nullptr);
  EXPECT_EQ(client->GetConfigString("missing"), nullptr);
}

TEST(ServerClientTest, SecretIsNeverStoredOrLoggedInClearAndReadsBack) {
  StoreTestFolder folder;
  LogCapture log;
  {
    auto client = StartClient(folder);
    client->SetConfigString("secret", kSecret);
    client->SetConfigString("uid", "u-42");
    EXPECT_STREQ(client->GetConfigString("secret"), kSecret);
    client->Update(0.0);
  }
  const std::string entry = folder.ReadEntry(ServerClient::kUserStoreName);
  ASSERT_NE(entry.find("\"u-42\""), std::string::npos);
  EXPECT_EQ(entry.find(kSecret), std::string::npos);
  EXPECT_NE(entry.find("\"enc1:"), std::string::npos);
  EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / ServerClient::kUserStoreName).find(kSecret),
            std::string::npos);

  auto client = StartClient(folder);
  EXPECT_STREQ(client->GetConfigString("secret"), kSecret);
  EXPECT_EQ(log.All().find(kSecret), std::string::npos);
}

TEST(ServerClientTest, ClearSecretOfAnOldStoreIsAcceptedAndSavedProtected) {
  StoreTestFolder folder;
  {
    CKeyValues tree;
    tree.SetStringAt("config/secret", kSecret);
    tree.SetStringAt("config/uid", "u-42");
    ASSERT_TRUE(folder.WriteEntry(ServerClient::kUserStoreName, KeyValueStore::BuildStoreText(&tree)));
  }
  LogCapture log;
  auto client = StartClient(folder);
  EXPECT_EQ(log.CountContaining("Checksum failed"), 0);
  EXPECT_STREQ(client->GetConfigString("secret"), kSecret);
  EXPECT_NE(client->UserStore().Tree()->GetString("config/secret"), nullptr);
  EXPECT_TRUE(SecretProtector::IsProtected(client->UserStore().Tree()->GetString("config/secret")));
  client->Update(0.0);
  EXPECT_EQ(folder.ReadEntry(ServerClient::kUserStoreName).find(kSecret), std::string::npos);
  EXPECT_EQ(log.All().find(kSecret), std::string::npos);
}

TEST(ServerClientTest, SecretFromAnotherMachineReadsAsAbsentAndIsKept) {
  StoreTestFolder folder;
  {
    auto client = StartClient(folder);
    client->SetConfigString("secret", kSecret);
  }
  fs::remove(folder.KeyPath());  // as if the store had been copied to another machine
  auto client = StartClient(folder);
  EXPECT_EQ(client->GetConfigString("secret"), nullptr);
  EXPECT_TRUE(SecretProtector::IsProtected(client->UserStore().Tree()->GetString("config/secret")));
  EXPECT_FALSE(fs::exists(folder.KeyPath()));
}

TEST(ServerClientTest, FailedSaveIsRetriedWithAGrowingPause) {
  StoreTestFolder folder;
  auto client = StartClient(folder);
  // A folder in the archive's place makes every write fail.
  fs::create_directories(folder.Documents() / ServerClient::kUserStoreName);
  LogCapture log;
  const std::string failure = "KeyValueStore 'voidglide.dat' could not be saved\n";
  const std::pair<double, int> frames[] = {{0.0, 1}, {0.5, 1}, {1.0, 2}, {2.9, 2}, {3.0, 3}, {6.9, 3}, {7.0, 4}};
  for (const auto& [now, attempts] : frames) {
    client->Update(now);
    EXPECT_EQ(log.Count(failure), attempts) << "at " << now;
    EXPECT_TRUE(client->UserStore().Modified());
  }
  EXPECT_TRUE(log.Contains("ServerClient: saving 'voidglide.dat' again in 8 s\n"));

  fs::remove(folder.Documents() / ServerClient::kUserStoreName);
  client->Update(14.0);
  EXPECT_EQ(log.Count(failure), 4);
  client->Update(15.0);
  EXPECT_FALSE(client->UserStore().Modified());
  EXPECT_EQ(folder.ReadEntry(ServerClient::kUserStoreName).find("\"count\": 1") != std::string::npos, true);
}

TEST(ServerClientTest, ResetProgressEmptiesAndSavesBothStoresAndRemovesTheReplays) {
  StoreTestFolder folder;
  auto client = StartClient(folder);
  client->SetConfigString("secret", kSecret);
  client->CacheStore().Tree()->SetIntAt("global/101/timestamp", 5);
  client->CacheStore().MarkModified();
  client->Update(0.0);
  for (const char* name : {"deaths.dat", "replays.dat"}) StoreTestFolder::WriteWhole(folder.Documents() / name, "x");
  client->ResetProgress();
  EXPECT_FALSE(client->UserStore().Modified());
  EXPECT_FALSE(client->CacheStore().Modified());
  EXPECT_EQ(client->GetConfigString("secret"), nullptr);
  EXPECT_FALSE(fs::exists(folder.Documents() / "deaths.dat"));
  EXPECT_FALSE(fs::exists(folder.Documents() / "replays.dat"));
  EXPECT_EQ(folder.ReadEntry(ServerClient::kUserStoreName).find("count"), std::string::npos);
  KeyValueStore cache(folder.fileSystem, FolderCache, ServerClient::kCacheStoreName);
  EXPECT_TRUE(cache.Load());
  EXPECT_EQ(cache.Tree()->ChildCount(), 0);
}

TEST(ServerClientTest, SaveBestStoresTheBlobThenTheTimeAndDropsTheLevelsAndWorldsBoards) {
  StoreTestFolder folder;
  auto client = StartClient(folder);
  CKeyValues* cache = client->CacheStore().Tree();
  for (const char* path : {"global/304/timestamp", "friends/304/timestamp", "global/300/timestamp",
                           "friends/300/timestamp", "global/305/timestamp", "global/0/timestamp"})
    cache->SetIntAt(path, 77);
  client->UserStore().Tree()->SetIntAt("level/304/updated", 2);
  client->Update(0.0);

  const std::vector<uint8_t> blob = {'V', 'G', '0', '1', 1, 2, 3};
  ASSERT_TRUE(client->SaveBest(304, 41230, 987, blob));
  std::vector<uint8_t> stored;
  ASSERT_TRUE(folder.fileSystem.ReadFromArchive(FolderDocuments, "replays.dat", "0304", stored, 1 << 20));
  EXPECT_EQ(stored, blob);
  const CKeyValues* user = client->UserStore().Tree();
  EXPECT_EQ(user->GetInt("level/304/best_time"), 41230);
  EXPECT_EQ(user->GetInt("level/304/best_distance"), 987);
  EXPECT_EQ(user->GetInt("level/304/updated"), 3);
  EXPECT_EQ(user->GetInt("level/304/sync"), 1);
  EXPECT_TRUE(client->UserStore().Modified());
  EXPECT_TRUE(client->CacheStore().Modified());
  for (const char* dropped :
       {"global/304/timestamp", "friends/304/timestamp", "global/300/timestamp", "friends/300/timestamp"})
    EXPECT_EQ(cache->FindPath(dropped), nullptr) << dropped;
  EXPECT_EQ(cache->GetInt("global/305/timestamp"), 77);
  EXPECT_EQ(cache->GetInt("global/0/timestamp"), 77);
}

TEST(ServerClientTest, SaveBestThatCannotWriteTheBlobKeepsTheOldBest) {
  StoreTestFolder folder;
  auto client = StartClient(folder);
  CKeyValues* user = client->UserStore().Tree();
  user->SetIntAt("level/101/best_time", 9000);
  user->SetIntAt("level/101/updated", 1);
  client->Update(0.0);
  fs::create_directories(folder.Documents() / "replays.dat");  // no archive can be written there
  LogCapture log;
  EXPECT_FALSE(client->SaveBest(101, 8000, 500, {'V', 'G', '0', '1'}));
  EXPECT_TRUE(log.Contains("ServerClient: the best run of level 101 could not be stored; the previous best stays\n"))
      << log.All();
  EXPECT_EQ(user->GetInt("level/101/best_time"), 9000);
  EXPECT_EQ(user->GetInt("level/101/updated"), 1);
  EXPECT_EQ(user->FindPath("level/101/sync"), nullptr);
  EXPECT_EQ(user->FindPath("level/101/best_distance"), nullptr);
  EXPECT_FALSE(client->UserStore().Modified());
}

TEST(ServerClientTest, NoCopyAsideAndNoStoreKeepsTheSecretInClear) {
  // An edited store (its checksum no longer matches) that holds the secret in
  // clear, started once with a working key file and once with a damaged one.
  for (bool damagedKey : {false, true}) {
    SCOPED_TRACE(damagedKey ? "damaged key file" : "no key file yet");
    StoreTestFolder folder;
    if (damagedKey) {
      fs::create_directories(folder.KeyPath().parent_path());
      StoreTestFolder::WriteWhole(folder.KeyPath(), "not a key");
    }
    {
      CKeyValues tree;
      tree.SetStringAt("config/secret", kSecret);
      std::string text = KeyValueStore::BuildStoreText(&tree);
      text.insert(text.size() - 1, ",\"edited\":1");
      ASSERT_TRUE(folder.WriteEntry(ServerClient::kUserStoreName, text));
    }
    LogCapture log;
    {
      auto client = StartClient(folder);
      EXPECT_STREQ(client->GetConfigString("secret"), kSecret);
      EXPECT_TRUE(SecretProtector::IsProtected(client->UserStore().Tree()->GetString("config/secret")));
    }
    const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
    ASSERT_EQ(copies.size(), 1u);
    std::vector<uint8_t> keptBytes;
    ASSERT_TRUE(folder.fileSystem.ReadFromArchive(FolderDocuments, copies[0].c_str(), ServerClient::kUserStoreName,
                                                  keptBytes, 1 << 20));
    const std::string kept(keptBytes.begin(), keptBytes.end());
    EXPECT_NE(kept.find("\"edited\""), std::string::npos) << kept;
    EXPECT_EQ(kept.find(kSecret), std::string::npos) << kept;
    EXPECT_EQ(folder.ReadEntry(ServerClient::kUserStoreName).find(kSecret), std::string::npos);
    EXPECT_EQ(log.All().find(kSecret), std::string::npos);
    if (damagedKey) {
      // The damaged key's bytes are kept beside the new key.
      int asideHoldingTheOldBytes = 0;
      for (const auto& entry : fs::directory_iterator(folder.KeyPath().parent_path()))
        asideHoldingTheOldBytes += entry.path().filename().string().rfind("key.bad-", 0) == 0 &&
                                   StoreTestFolder::ReadWhole(entry.path()) == "not a key";
      EXPECT_EQ(asideHoldingTheOldBytes, 1);
      EXPECT_EQ(fs::file_size(folder.KeyPath()), SecretProtector::kKeySize);
    }
    // The next start reads the secret back through the (new) key.
    auto again = StartClient(folder);
    EXPECT_STREQ(again->GetConfigString("secret"), kSecret);
  }
}

TEST(ServerClientTest, KeyFilePermissionsAreRepairedAtStartWithoutReadingASecret) {
  StoreTestFolder folder;
  fs::create_directories(folder.KeyPath().parent_path());
  StoreTestFolder::WriteWhole(folder.KeyPath(), std::string(SecretProtector::kKeySize, 'k'));
  chmod(folder.KeyPath().c_str(), 0644);
  auto client = StartClient(folder);
  EXPECT_EQ(fs::status(folder.KeyPath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ServerClientTest, AnUnreadableCacheStoreIsKeptAsideOnceAndReplaced) {
  StoreTestFolder folder;
  StoreTestFolder::WriteWhole(folder.root / "cache" / ServerClient::kCacheStoreName, "not an archive");
  for (int start = 0; start < 3; ++start) {
    auto client = StartClient(folder);
    client->Update(0.0);
  }
  size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(folder.root / "cache"))
    copies += entry.path().filename().string().rfind("voidglide.cache.bad-", 0) == 0;
  EXPECT_EQ(copies, 1u);
}
