#include "online/KeyValueStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>

#include "core/KeyValues.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "voidglide.dat";

std::string Json(const CKeyValues* tree) {
  std::string text;
  CKeyValues::WriteJson(text, tree, true);
  return text;
}

void FillPlayerData(CKeyValues* tree) {
  tree->SetIntAt("config/fullscreen", 0);
  tree->SetStringAt("me/name", "Pilot \"one\"");
  tree->SetIntAt("level/304/best_time", 61234);
  tree->SetFloatAt("level/304/ratio", 0.25f);
  tree->SetBoolAt("config/grid", true);
  tree->GetOrCreatePath("global/101/scores")->SetArray();
}

// A saved store with player data, as the game leaves it.
std::string SaveSample(StoreTestFolder& folder) {
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  FillPlayerData(store.Tree());
  store.MarkModified();
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Modified());
  return Json(store.Tree());
}

}  // namespace

TEST(KeyValueStoreTest, SaveAndLoadGiveBackTheTreeWithoutTheChecksum) {
  StoreTestFolder folder;
  const std::string saved = SaveSample(folder);
  EXPECT_NE(folder.ReadEntry(kName).find("\"checksum\""), std::string::npos);

  LogCapture log;
  KeyValueStore loaded(folder.fileSystem, FolderDocuments, kName);
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(Json(loaded.Tree()), saved);
  EXPECT_EQ(loaded.Tree()->FindChild("checksum"), nullptr);
  EXPECT_FALSE(loaded.Modified());
  EXPECT_EQ(log.CountAtLevel(kLogError), 0) << log.All();
  EXPECT_TRUE(folder.DocumentsStartingWith("voidglide.dat.bad-").empty());
}

TEST(KeyValueStoreTest, HandEditIsCountedLoggedKeptAsideAndSavedAgain) {
  StoreTestFolder folder;
  SaveSample(folder);
  std::string text = folder.ReadEntry(kName);
  const size_t at = text.find("61234");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 5, "1000");
  ASSERT_TRUE(folder.WriteEntry(kName, text));
  const std::string editedArchive = StoreTestFolder::ReadWhole(folder.Documents() / kName);

  LogCapture log;
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(log.ContainsAtLevel("Checksum failed in KeyValueStore 'voidglide.dat'\n", kLogError)) << log.All();
  EXPECT_EQ(store.Tree()->GetInt("level/304/best_time"), 1000);  // used as loaded
  EXPECT_EQ(store.Tree()->GetInt("config/checksum_failed"), 1);
  EXPECT_TRUE(store.Modified());
  const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / copies[0]), editedArchive);

  // Saved again with a checksum that matches: the next load is clean.
  ASSERT_TRUE(store.Save());
  LogCapture second;
  KeyValueStore again(folder.fileSystem, FolderDocuments, kName);
  EXPECT_TRUE(again.Load());
  EXPECT_FALSE(again.Modified());
  EXPECT_EQ(again.Tree()->GetInt("config/checksum_failed"), 1);
  EXPECT_EQ(second.CountContaining("Checksum failed"), 0);
}

TEST(KeyValueStoreTest, MissingArchiveLoadsAsAnEmptyObject) {
  StoreTestFolder folder;
  LogCapture log;
  KeyValueStore store(folder.fileSystem, FolderCache, "voidglide.cache");
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(store.Tree()->Type(), KeyValueType::Object);
  EXPECT_EQ(store.Tree()->ChildCount(), 0);
  EXPECT_FALSE(store.Modified());
  EXPECT_EQ(log.CountAtLevel(kLogError), 0) << log.All();
}

TEST(KeyValueStoreTest, UnreadableArchivesAreKeptAsideBeforeTheEmptyStoreReplacesThem) {
  struct Case {
    const char* what;
    const char* entry;  // none: the bytes are the whole file
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage bytes", nullptr, std::string("\x50\x4b\x03\x04garbage\0\xff", 13)},
      {"empty file", nullptr, ""},
      {"text that is no JSON", kName, "not json at all"},
      {"JSON that is no object", kName, "[1, 2, 3]"},
      {"entry of another name", "other.json", "{\"a\": 1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreTestFolder folder;
    if (c.entry) {
      ASSERT_TRUE(
          folder.fileSystem.WriteToArchive(FolderDocuments, kName, c.entry, c.bytes.data(), c.bytes.size(), true));
    } else {
      StoreTestFolder::WriteWhole(folder.Documents() / kName, c.bytes);
    }
    const std::string original = StoreTestFolder::ReadWhole(folder.Documents() / kName);

    LogCapture log;
    KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Tree()->Type(), KeyValueType::Object);
    EXPECT_EQ(store.Tree()->ChildCount(), 0);
    EXPECT_TRUE(log.ContainsAtLevel("KeyValueStore 'voidglide.dat' cannot be read; starting empty\n", kLogError));
    const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / copies[0]), original);

    store.Tree()->SetIntAt("config/music", 0);
    ASSERT_TRUE(store.Save());
    KeyValueStore again(folder.fileSystem, FolderDocuments, kName);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Tree()->GetInt("config/music", 1), 0);
  }
}

TEST(KeyValueStoreTest, OnlyTheNewestThreeCopiesAreKept) {
  StoreTestFolder folder;
  for (const char* name : {"voidglide.dat.bad-100", "voidglide.dat.bad-300", "voidglide.dat.bad-200",
                           "voidglide.dat.bad-old", "voidglide.cache.bad-50"})
    StoreTestFolder::WriteWhole(folder.Documents() / name, name);
  StoreTestFolder::WriteWhole(folder.Documents() / kName, "garbage");
  const long long before = static_cast<long long>(time(nullptr));
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  store.Load();
  const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
  ASSERT_EQ(copies.size(), 4u);  // three copies and the file that is not one
  EXPECT_EQ(copies[1], "voidglide.dat.bad-200");
  EXPECT_EQ(copies[2], "voidglide.dat.bad-300");
  EXPECT_EQ(copies[3], "voidglide.dat.bad-old");
  EXPECT_GE(atoll(copies[0].c_str() + strlen("voidglide.dat.bad-")), before);
  EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / copies[0]), "garbage");
  EXPECT_TRUE(fs::exists(folder.Documents() / "voidglide.cache.bad-50"));
}

TEST(KeyValueStoreTest, TwoCopiesInOneSecondAreBothKept) {
  StoreTestFolder folder;
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  StoreTestFolder::WriteWhole(folder.Documents() / kName, "first");
  store.Load();
  StoreTestFolder::WriteWhole(folder.Documents() / kName, "second");
  store.Load();
  const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / copies[0]) +
                StoreTestFolder::ReadWhole(folder.Documents() / copies[1]),
            "firstsecond");
}

TEST(KeyValueStoreTest, NoSaveOverwritesAnArchiveThatCouldNotBeKeptAside) {
  StoreTestFolder folder;
  // A folder in the archive's place can be neither read nor copied.
  fs::create_directories(folder.Documents() / kName / "inside");
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(store.CopyAsidePending());
  store.Tree()->SetIntAt("config/sounds", 0);
  store.MarkModified();
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Modified());
  EXPECT_TRUE(log.ContainsAtLevel(
      "KeyValueStore 'voidglide.dat' not saved: the previous archive could not be kept aside\n", kLogError));
  EXPECT_TRUE(fs::exists(folder.Documents() / kName / "inside"));
  EXPECT_TRUE(folder.DocumentsStartingWith("voidglide.dat.bad-").empty());

  // Once the obstacle is gone there is nothing left to keep, and the save goes through.
  fs::remove_all(folder.Documents() / kName);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.CopyAsidePending());
  KeyValueStore again(folder.fileSystem, FolderDocuments, kName);
  EXPECT_TRUE(again.Load());
  EXPECT_EQ(again.Tree()->GetInt("config/sounds", 1), 0);
}

TEST(KeyValueStoreTest, ChecksumOfAnotherTypeOrAbsentCountsAsAMismatch) {
  for (const char* text : {"{\"a\": 1}", "{\"checksum\": \"0\", \"a\": 1}", "{\"a\": 1, \"checksum\": 2}"}) {
    bool matches = true;
    CKeyValues* tree = KeyValueStore::ParseStoreText(text, strlen(text), matches);
    ASSERT_NE(tree, nullptr) << text;
    EXPECT_FALSE(matches) << text;
    EXPECT_EQ(tree->FindChild("checksum"), nullptr) << text;
    CKeyValues::Destroy(tree);
  }
  bool matches = false;
  CKeyValues* empty = KeyValueStore::ParseStoreText("{}", 2, matches);
  EXPECT_TRUE(matches);  // nothing to sum and nothing stored
  CKeyValues::Destroy(empty);
}

TEST(KeyValueStoreTest, ValuesTheTextCannotHoldExactlyStillLoadWithoutAChecksumFailure) {
  StoreTestFolder folder;
  {
    KeyValueStore store(folder.fileSystem, FolderCache, "voidglide.cache");
    store.Tree()->SetFloatAt("global/101/scores/ratio", 1.2345678f);  // written with six digits
    store.Tree()->SetFloatAt("global/101/scores/broken", std::numeric_limits<float>::infinity());  // written as 0
    CKeyValues* deep = store.Tree()->GetOrCreatePath("deep");
    for (int depth = 0; depth < CKeyValues::kMaxJsonDepth + 2; ++depth) deep = deep->GetOrCreatePath("d");
    deep->SetInt(1);  // below what the reader builds
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  KeyValueStore loaded(folder.fileSystem, FolderCache, "voidglide.cache");
  EXPECT_TRUE(loaded.Load());
  EXPECT_FALSE(loaded.Modified());
  EXPECT_EQ(log.CountContaining("Checksum failed"), 0);
}

TEST(KeyValueStoreTest, StoresThatAreNoRegularFileLoadAtOnceKeepNothingAndAreReplacedBySaves) {
  const struct {
    const char* name;
    void (*make)(const fs::path& path);
  } cases[] = {
      {"FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"link to an endless device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestFolder folder;
    const fs::path path = folder.Documents() / kName;
    c.make(path);
    KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
    // A blocking open of the FIFO would never return: load on a worker and
    // open the FIFO's other end to free it if the load hangs.
    std::future<bool> loaded = std::async(std::launch::async, [&store] { return store.Load(); });
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
      ADD_FAILURE() << "the load blocked";
    }
    EXPECT_FALSE(loaded.get());
    EXPECT_FALSE(store.CopyAsidePending());
    EXPECT_TRUE(folder.DocumentsStartingWith("voidglide.dat.bad-").empty());
    store.Tree()->SetIntAt("config/music", 0);
    store.MarkModified();
    ASSERT_TRUE(store.Save());
    KeyValueStore again(folder.fileSystem, FolderDocuments, kName);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Tree()->GetInt("config/music", 1), 0);
  }
}

TEST(KeyValueStoreTest, TheCopyJustMadeIsKeptWhateverTheOlderCopiesClaim) {
  StoreTestFolder folder;
  // Copies from a machine whose clock ran years ahead: later names and times.
  for (const char* name :
       {"voidglide.dat.bad-9999999997", "voidglide.dat.bad-9999999998", "voidglide.dat.bad-9999999999"}) {
    const fs::path path = folder.Documents() / name;
    StoreTestFolder::WriteWhole(path, name);
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::hours(24 * 365 * 10));
  }
  StoreTestFolder::WriteWhole(folder.Documents() / kName, "unreadable store");
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  store.Load();
  const std::vector<std::string> copies = folder.DocumentsStartingWith("voidglide.dat.bad-");
  ASSERT_EQ(copies.size(), 3u);
  int holdingTheStore = 0;
  for (const std::string& copy : copies)
    holdingTheStore += StoreTestFolder::ReadWhole(folder.Documents() / copy) == "unreadable store";
  EXPECT_EQ(holdingTheStore, 1);
}

TEST(KeyValueStoreTest, ACopyCutShortByAFileSizeLimitDoesNotCount) {
  StoreTestFolder folder;
  StoreTestFolder::WriteWhole(folder.Documents() / kName, std::string(64 * 1024, 'x'));
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved;
  lowered.rlim_cur = 16 * 1024;
  setrlimit(RLIMIT_FSIZE, &lowered);
  KeyValueStore store(folder.fileSystem, FolderDocuments, kName);
  EXPECT_FALSE(store.Load());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_TRUE(store.CopyAsidePending());
  EXPECT_TRUE(folder.DocumentsStartingWith("voidglide.dat.bad-").empty()) << "no truncated copy is left";
  EXPECT_EQ(StoreTestFolder::ReadWhole(folder.Documents() / kName).size(), 64u * 1024);
}
