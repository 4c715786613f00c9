#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

class SecretProtector;

// One row of a leaderboard: a player's best ranked run of a level.
struct BoardEntry {
  std::string uid;
  std::string name;
  int64_t ts = 0;  // upload time of the run, seconds since the epoch
  int level = 0;
  int32_t time = 0;  // milliseconds
};

// An uploaded run that failed verification.
struct RejectedRun {
  int64_t id = 0;
  std::string uid;
  int level = 0;
  int64_t ts = 0;
  std::string reason;
};

struct AnalyticsHit {
  int64_t id = 0;
  int64_t received = 0;  // seconds since the epoch
  std::string clientId;
  std::string hitType;
  std::string query;  // the hit's parameters as received
};

struct StoredPicture {
  std::string contentType;
  std::string bytes;
  std::string etag;
};

// Every read and write of the server's data. Thread-safe: one lock around the
// one connection. Writes are single transactions; a write that cannot be
// committed (full disk, I/O error) reports false and changes nothing.
class ServerStore {
 public:
  // Players' secrets are sealed with protector before they reach the file.
  ServerStore(Database& database, SecretProtector& protector);

  // False when the uid exists or the write fails.
  bool CreateUser(const std::string& uid, const std::string& secret, int64_t now);
  // The clear secret of uid; none for an unknown player or one that cannot be unsealed.
  std::optional<std::string> UserSecret(const std::string& uid);
  // Absent values (none) leave the stored ones. False for an unknown uid or a failed write.
  bool UpdateProfile(const std::string& uid, const std::optional<std::string>& name,
                     const std::optional<std::string>& fbid, const std::optional<std::string>& sid, int64_t now);
  std::optional<std::string> UserPictureId(const std::string& uid);

  // Stores a run; an empty reason ranks it (it becomes the player's best when
  // strictly faster than the previous one), otherwise it is kept as rejected.
  // Returns the run's id, 0 when nothing was written.
  int64_t AddRun(const std::string& uid, int level, int32_t time, int64_t ts, const std::string& blob,
                 const std::string& reason);
  // Best runs of a level, fastest first, ties by earlier upload.
  std::vector<BoardEntry> GlobalBoard(int level, int limit);
  // As GlobalBoard, for the players whose platform id is one of sids.
  std::vector<BoardEntry> FriendsBoard(int level, const std::vector<std::string>& sids, int limit);
  // The blob of uid's best ranked run of level.
  std::optional<std::string> BestReplay(const std::string& uid, int level);
  // Rejected runs, newest first; level 0 lists every level.
  std::vector<RejectedRun> RejectedRuns(int level, int limit);
  // Levels that have at least one ranked run, ascending.
  std::vector<int> RankedLevels();
  int64_t CountRuns(bool accepted);

  bool AddHit(int64_t received, const std::string& clientId, const std::string& hitType, const std::string& query);
  // Newest first; an empty clientId lists every client.
  std::vector<AnalyticsHit> Hits(const std::string& clientId, int limit);

  bool StorePicture(const std::string& fbid, const std::string& contentType, const std::string& bytes, int64_t now);
  std::optional<StoredPicture> Picture(const std::string& fbid);

  Database& GetDatabase() { return database; }

 private:
  std::vector<BoardEntry> ReadBoard(const char* sql, int level, const std::string* sidsJson, int limit);
  bool RankRun(const std::string& uid, int level, int64_t runId, int32_t time, int64_t ts);

  Database& database;
  SecretProtector& protector;
  std::mutex lock;
};
