#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/Vector2.h"
#include "game/replay/RunRecording.h"
#include "online/SecretProtector.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/LevelCatalog.h"
#include "server/ServerStore.h"

// The test levels: a walled box from (-500, -300) to (500, 300), the spawn at
// (-300, 0), a target of 80 x 80 around (350, 0) with a 3 s trigger time, and
// one attractor of force 80 (acceleration bound 24 + 8). Level 102 adds a thin
// wall across the middle from (0, -300) to (0, 200), with a gap above.
constexpr int kOpenLevel = 101;
constexpr int kDividedLevel = 102;
constexpr int kMissingLevel = 103;
std::string LevelText(int level);

// A run as the game would record it: from rest at `from`, speeding up at
// `acceleration` toward `to` and slowing down to rest there (at the midpoint
// the pull turns round), then resting for restMs; a sample every intervalMs.
RunRecording FlightPath(Vector2 from, Vector2 to, float acceleration, int restMs, int intervalMs = 16);
// Appends leg to run, its times counted from run's last sample.
void AppendLeg(RunRecording& run, const RunRecording& leg);
// The run straight from the spawn of the test levels to the target's centre.
RunRecording SpawnToTarget(int restMs = 3200);
std::string Encode(const RunRecording& recording, int digestLevel);

// A private folder with the data folder of the test levels, removed afterwards.
class ServerTestFolder {
 public:
  ServerTestFolder();
  ~ServerTestFolder();
  std::string DataDir() const { return (root / "data").string(); }
  std::string DatabasePath() const { return (root / "server.db").string(); }
  std::string KeyPath() const { return (root / "server.key").string(); }

  std::filesystem::path root;
};

struct TestPlayer {
  std::string uid;
  std::string secret;
};

// A server on an ephemeral loopback port, serving on a thread of its own
// until the object goes.
class RunningServer {
 public:
  explicit RunningServer(const ServerTestFolder& folder, ServerSettings settings = NoLimits());
  ~RunningServer();
  static ServerSettings NoLimits();

  httplib::Client Client() const;
  TestPlayer Register() const;
  // "/" + signedText + "&sig=" + the signature under secret.
  static std::string SignedTarget(const std::string& signedText, const std::string& secret);
  httplib::Result SignedGet(const TestPlayer& player, const std::string& signedText) const;
  httplib::Result SignedPost(const TestPlayer& player, const std::string& signedText, const std::string& body,
                             const char* contentType = "application/octet-stream") const;
  // POST /replay for player and level, signed.
  httplib::Result Upload(const TestPlayer& player, int level, const std::string& blob) const;

  int port = -1;
  Database database;
  std::unique_ptr<SecretProtector> protector;
  std::unique_ptr<ServerStore> store;
  std::unique_ptr<LevelCatalog> levels;
  std::unique_ptr<GameServer> server;

 private:
  std::thread serving;
};
