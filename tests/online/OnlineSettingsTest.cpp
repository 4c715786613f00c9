#include "online/OnlineSettings.h"

#include <gtest/gtest.h>

#include "core/KeyValues.h"
#include "online/ServerClient.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/support/LogCapture.h"

TEST(OnlineSettingsTest, OnlyPlainHttpOrHttpsAddressesAreTaken) {
  const struct {
    const char* url;
    bool service;
    bool loopback;
  } cases[] = {
      {"http://127.0.0.1:47615", true, true},
      {"https://example.org", true, false},
      {"HTTP://localhost/", true, true},
      {"http://[::1]:8080", true, true},
      {"http://127.0.0.1.example.org", true, false},
      {"http://127.1.2.3", true, true},
      {"http://10.0.0.2", true, false},
      {"ftp://127.0.0.1", false, true},
      {"http://", false, false},
      {"http://host/a b", false, false},
      {"http://host/?x=1", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(OnlineSettings::IsServiceUrl(entry.url), entry.service) << entry.url;
    if (entry.service) {
      EXPECT_EQ(OnlineSettings::IsLoopback(entry.url), entry.loopback) << entry.url;
    }
  }
}

TEST(OnlineSettingsTest, StoredValuesOverrideTheDefaultsAndTheServerOptionSetsAllFour) {
  OnlineSettings settings;
  CKeyValues config;
  config.SetStringAt("server_url", "https://games.example.org/");
  config.SetStringAt("replay_url", "not an address");
  config.SetStringAt("tracking_id", "VG-7");
  settings.Apply(&config);
  EXPECT_EQ(settings.gameServer, "https://games.example.org");
  EXPECT_EQ(settings.dataServer, OnlineSettings::kDefaultServer);
  EXPECT_EQ(settings.trackingId, "VG-7");
  EXPECT_FALSE(settings.ApplyServer("127.0.0.1:9"));
  ASSERT_TRUE(settings.ApplyServer("http://127.0.0.1:9/"));
  EXPECT_EQ(settings.gameServer, "http://127.0.0.1:9");
  EXPECT_EQ(settings.dataServer, "http://127.0.0.1:9");
  EXPECT_EQ(settings.collector, "http://127.0.0.1:9/collect");
  EXPECT_EQ(settings.pictures, "http://127.0.0.1:9/pictures");
}

// Its answer carries the secret: over plain http only a server on this machine is asked.
TEST(OnlineSettingsTest, NoRegistrationOverPlainHttpToAnotherMachine) {
  LogCapture log;
  StoreTestFolder folder;
  ServerClient client(folder.fileSystem, folder.KeyPath().string());
  OnlineSettings settings;
  ASSERT_TRUE(settings.ApplyServer("http://192.0.2.1:47615"));
  client.SetSettings(settings);
  for (int frame = 0; frame < 3; ++frame) client.Update(frame);
  EXPECT_TRUE(client.NetworkIdle());
  EXPECT_FALSE(client.SyncPending());
  EXPECT_EQ(log.CountContaining("not registering over plain http"), 1);
}
