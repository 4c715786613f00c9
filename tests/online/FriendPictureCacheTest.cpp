/*
 * Runs the friend picture cache against a loopback HTTP server, a temporary user folder and the
 * process-wide resource registry. Asking for a picture returns what is ready and may start a
 * request, which completes only while Update is being called. A fetched picture becomes a sprite
 * in the registry and is also kept on disk for a later session. The tests move a fake clock to
 * reach the refresh time, and open a second cache on the same folder to stand for a new session.
 */
#include "online/FriendPictureCache.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "core/reflection/ClassOrder.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/SceneClasses.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/server/ServerTestSupport.h"

namespace {

constexpr int64_t kStartTime = 1800000000;

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data. A PNG reader
// rejects the chunk if either is computed over the wrong range.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string typed = type + data;
  out += typed;
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A 2 x 2 RGB PNG.
std::string TinyPng() {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBigEndian(header, 2);
  AppendBigEndian(header, 2);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  AppendChunk(png, "IHDR", header);
  // Each row is a filter byte of 0 followed by two pixels of three bytes, so 1 + 2 * 3 = 7 bytes.
  const std::string rows = std::string("\0\xff\0\0\0\xff\0", 7) + std::string("\0\0\0\xff\xff\xff\xff", 7);
  uLongf packedSize = compressBound(rows.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
           rows.size());
  // compressBound gave only an upper limit, and compress put the real size into packedSize.
  // Without the cut, unused zero bytes would end up in the chunk.
  packed.resize(packedSize);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}

class FriendPictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Classes are registered and the file system is set before the registry starts.
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), SceneClassProviders()});
    ResourceRegistry::Instance().SetFileSystem(&user.fileSystem);
    ResourceRegistry::Instance().Start();
    base = "http://127.0.0.1:" + std::to_string(server.port) + "/pictures";
  }
  void TearDown() override {
    // The registry outlives the fixture, so it is shut down first and then made to forget the file
    // system, which is destroyed with the fixture.
    ResourceRegistry::Instance().Shutdown();
    ResourceRegistry::Instance().SetFileSystem(nullptr);
  }

  std::unique_ptr<FriendPictureCache> OpenCache() {
    // Each call opens a new cache on the same folder and key file. The callbacks read the
    // fixture's clock and counter, so a change to now takes effect at once.
    auto cache = std::make_unique<FriendPictureCache>(user.fileSystem, user.KeyPath().string());
    cache->SetServiceUrl(base);
    cache->SetClock([this] { return now; });
    cache->SetListener(FriendPictureCache::kPictureRefreshedSlot, [this](const CKeyValues*) { ++refreshed; });
    return cache;
  }
  // Writes the friend record straight into the store. An empty url leaves a record without that
  // entry.
  void AddFriend(FriendPictureCache& cache, const char* id, const std::string& url) {
    CKeyValues* record = cache.Store().Tree()->GetOrCreatePath(FormatPath("friends/data/%s", id));
    record->SetObject();
    if (!url.empty()) record->SetStringAt("url", url.c_str());
  }
  bool Answered(FriendPictureCache& cache) {
    return StepUntil([&] { cache.Update(); }, [&] { return cache.NetworkIdle(); });
  }

  ServerTestFolder folder;
  // Declared after the folder it uses, so it is built later and destroyed earlier.
  RunningServer server{folder};
  StoreTestFolder user;
  std::string base;
  int64_t now = kStartTime;
  int refreshed = 0;
};

}  // namespace

TEST_F(FriendPictureCacheTest, APictureIsFetchedShownRefreshedHourlyAndKeptForTheNextSession) {
  ASSERT_TRUE(server.store->StorePicture("123", "image/png", TinyPng(), kStartTime));
  {
    auto cache = OpenCache();
    AddFriend(*cache, "123", base + "/123.png");
    // The first request has nothing to show yet: it returns null and starts the download.
    EXPECT_EQ(cache->GetFriendPicture("123"), nullptr);
    EXPECT_FALSE(cache->NetworkIdle());
    ASSERT_TRUE(Answered(*cache));
    ASSERT_STREQ(cache->GetFriendPicture("123"), "fb_123");
    EXPECT_EQ(refreshed, 1);
    const CResourceSprite* sprite = ResourceRegistry::Instance().Sprites()->FindTyped("fb_123");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->Texture(), nullptr);
    EXPECT_EQ(sprite->Texture()->m_width, 2);
    EXPECT_TRUE(cache->NetworkIdle());

    // One second short of the interval starts no request. The added second brings the age to
    // exactly the interval, which is enough.
    now += FriendPictureCache::kRefreshSeconds - 1;
    cache->GetFriendPicture("123");
    EXPECT_TRUE(cache->NetworkIdle()) << "refreshed before the hour";
    now += 1;
    cache->GetFriendPicture("123");
    EXPECT_FALSE(cache->NetworkIdle()) << "not refreshed after the hour";
    ASSERT_TRUE(Answered(*cache));  // 304: the same picture
    // An unchanged picture still renews the timestamp and notifies the listener, so the next
    // refresh is a full interval away.
    EXPECT_EQ(cache->Store().Tree()->GetInt("friends/data/123/timestamp"), now);
    EXPECT_EQ(refreshed, 2);
  }
  // The next session: no sprite until the cached picture is read.
  ResourceRegistry::Instance().Shutdown();
  ResourceRegistry::Instance().Start();
  ASSERT_EQ(ResourceRegistry::Instance().Sprites()->FindTyped("fb_123"), nullptr);
  auto cache = OpenCache();
  // The sprite comes from the picture on disk in this very call. Its timestamp equals now, so no
  // request starts.
  EXPECT_STREQ(cache->GetFriendPicture("123"), "fb_123");
  EXPECT_TRUE(cache->NetworkIdle());
  EXPECT_NE(ResourceRegistry::Instance().Sprites()->FindTyped("fb_123"), nullptr);
}

TEST_F(FriendPictureCacheTest, OnlyPicturesOfDecimalIdsBelowTheServiceAreAskedForAndBadOnesAreDropped) {
  // The type says PNG but the content is not a picture, so the refusal has to come from the
  // content.
  ASSERT_TRUE(server.store->StorePicture("77", "image/png", "<html><body>not a picture</body></html>", kStartTime));
  auto cache = OpenCache();
  AddFriend(*cache, "1", "");
  AddFriend(*cache, "2", "http://elsewhere.invalid/pictures/2.png");
  AddFriend(*cache, "77", base + "/77.png");
  AddFriend(*cache, "404", base + "/404.png");
  // None of these may start a request. "1" has no url and "2" points to another host. The last two
  // have no record here, and neither is a usable id: one starts with a letter, the other has 21
  // digits, more than 64 bits can hold.
  for (const char* id : {"1", "2", "x1", "123456789012345678901"}) {
    EXPECT_EQ(cache->GetFriendPicture(id), nullptr) << id;
    EXPECT_TRUE(cache->NetworkIdle()) << id;
  }
  for (const char* id : {"77", "404"}) {
    cache->GetFriendPicture(id);
    ASSERT_TRUE(Answered(*cache));
    // Both a bad picture and a missing one leave null, and asking again does not start a second
    // request in this session.
    EXPECT_EQ(cache->GetFriendPicture(id), nullptr) << id;
    EXPECT_TRUE(cache->NetworkIdle()) << id << " asked for again in the same session";
  }
  std::vector<uint8_t> bytes;
  // The refused content must not stay in the cache folder either, or a later session could read
  // it.
  EXPECT_FALSE(user.fileSystem.ReadFromArchive(FolderCache, "fb_77.dat", "fb_77.png", bytes, 1 << 20));
  EXPECT_EQ(refreshed, 0);
}

TEST_F(FriendPictureCacheTest, TheTokenIsStoredOnlyProtected) {
  auto cache = OpenCache();
  cache->SetToken("graph-token-0123456789");
  const char* stored = cache->Store().Tree()->GetString("token");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored).find("graph-token"), std::string::npos);
  // Saved before the cache is dropped, so the next one has to read the token from disk and recover
  // it with the same key file.
  ASSERT_TRUE(cache->Save());
  cache.reset();
  cache = OpenCache();
  EXPECT_STREQ(cache->Token(), "graph-token-0123456789");
  int cleared = 0;
  // Listeners belong to one cache object, so the new one needs its own before the token is
  // cleared.
  cache->SetListener(FriendPictureCache::kTokenClearedSlot, [&](const CKeyValues*) { ++cleared; });
  cache->ClearToken();
  EXPECT_EQ(cache->Token(), nullptr);
  EXPECT_EQ(cleared, 1);
}
