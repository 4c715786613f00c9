#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "server/HostileMode.h"
#include "server/RateLimiter.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class LevelCatalog;
class ServerStore;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 47615;      // 0 binds an ephemeral port
  std::string certFile;  // both set: HTTPS
  std::string keyFile;
  std::optional<HostileMode::Kind> hostile;
  double requestsPerSecond = 20.0;  // per client address; 0: no limit
  double requestBurst = 60.0;
  int timeoutSeconds = 5;  // per read and write of a connection, and idle keep-alive
};

// The HTTP(S) front of the server: the game's registration, profile, replay
// upload, boards and replay downloads, the analytics collector and the
// picture service. Handlers run on the HTTP library's worker threads.
class GameServer {
 public:
  // Largest accepted bodies, in bytes.
  static constexpr size_t kMaxReplayBytes = 1u << 20;
  static constexpr size_t kMaxFriendsBodyBytes = 64u << 10;
  static constexpr size_t kMaxPictureBytes = 512u << 10;
  // Longest kept blob of a rejected run (longer ones are kept without it).
  static constexpr size_t kMaxRejectedBlobBytes = 64u << 10;
  static constexpr int kBoardSize = 100;
  static constexpr size_t kMaxFriendIds = 1000;
  // Analytics hits may come this many times as often as other requests.
  static constexpr double kHitRateFactor = 10.0;

  GameServer(ServerStore& store, LevelCatalog& levels, ServerSettings settings);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds the listening socket; the port bound, -1 on failure (logged).
  int Bind();
  // Serves until Stop; returns false when serving failed.
  bool Serve();
  // Safe from any thread; Serve returns soon after.
  void Stop();
  bool IsHttps() const { return !settings.certFile.empty(); }

 private:
  void Route();
  bool PreRoute(const httplib::Request& req, httplib::Response& res);
  void LogRequest(const httplib::Request& req, const httplib::Response& res) const;

  void Register(const httplib::Request& req, httplib::Response& res);
  void UpdateProfile(const httplib::Request& req, httplib::Response& res);
  void UploadReplay(const httplib::Request& req, httplib::Response& res);
  void GlobalBoard(const httplib::Request& req, httplib::Response& res);
  void FriendsBoard(const httplib::Request& req, httplib::Response& res);
  void ReplayData(const httplib::Request& req, httplib::Response& res);
  void CollectHit(const httplib::Request& req, httplib::Response& res);
  void ListHits(const httplib::Request& req, httplib::Response& res);
  void ServePicture(const httplib::Request& req, httplib::Response& res);
  void UploadPicture(const httplib::Request& req, httplib::Response& res);

  // The signer's uid when req is signed by a known player; answers 403 and
  // gives none otherwise.
  std::optional<std::string> SignedBy(const httplib::Request& req, httplib::Response& res);

  ServerStore& store;
  LevelCatalog& levels;
  ServerSettings settings;
  std::unique_ptr<httplib::Server> http;
  RateLimiter limiter;
  // Analytics hits have a bucket of their own: a game back online sends its
  // queued hits one per frame.
  RateLimiter hitLimiter;
  std::atomic<bool> stopping{false};
  std::unique_ptr<HostileMode> hostile;
};
