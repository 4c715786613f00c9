/*
 * Keeps players, runs, best times, analytics hits and pictures in SQLite tables. The methods that
 * query them take the lock themselves, except that the two boards leave it to ReadBoard and
 * RankRun relies on AddRun's; std::mutex isn't recursive, so code holding the lock must not call a
 * method that takes it. Writes run inside a lambda given to Transaction, and its bool result says
 * whether the work succeeded. AddRun stores accepted and rejected runs alike in runs, while bests
 * holds one row per player and level that points at the winning run, and boards and replays start
 * from there.
 */
#include "server/ServerStore.h"

#include <sqlite3.h>

#include "core/Digest.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "online/SecretProtector.h"
#include "server/SqlStatement.h"

namespace {

// The label the sealed secrets are bound to.
constexpr const char* kSecretLabel = "player secret";

// ReadBoard reads these columns by position, so their order here and in FriendsBoard must match
// it. The space at the end separates the WHERE that GlobalBoard appends.
constexpr const char* kBoardColumns =
    "SELECT b.uid, u.name, b.ts, b.level, b.time FROM bests b JOIN users u ON u.uid = b.uid ";

// Packs the friends' ids into one JSON text, so FriendsBoard can bind them as a single parameter
// and keep its SQL the same for any number of ids.
std::string JsonArrayOf(const std::vector<std::string>& texts) {
  CKeyValues array;
  array.SetArray();
  for (const std::string& text : texts) {
    auto* element = new CKeyValues();
    element->SetString(text.c_str());
    array.AddChild(element);
  }
  std::string json;
  CKeyValues::WriteJson(json, &array, true);
  return json;
}

}  // namespace

ServerStore::ServerStore(Database& database, SecretProtector& protector) : database(database), protector(protector) {}

bool ServerStore::CreateUser(const std::string& uid, const std::string& secret, int64_t now) {
  std::string sealed;
  // Sealing comes before the lock, so other threads don't wait for it, and when it fails nothing
  // is written.
  if (!protector.Protect(kSecretLabel, secret, sealed)) {
    Log(kLogNet, kLogError, "Server: unable to seal a new secret\n");
    return false;
  }
  std::lock_guard guard(lock);
  return database.Transaction([&] {
    SqlStatement insert(database.Handle(),
                        "INSERT OR IGNORE INTO users(uid, secret, created, updated) VALUES(?, ?, ?, ?)");
    insert.Bind(1, uid).Bind(2, sealed).Bind(3, now).Bind(4, now);
    // OR IGNORE lets a duplicate uid complete without an error but insert nothing. The change
    // count, 0 then and 1 for a new player, tells the two apart.
    return insert.Run() && sqlite3_changes(database.Handle()) == 1;
  });
}

std::optional<std::string> ServerStore::UserSecret(const std::string& uid) {
  std::string sealed;
  {
    // The lock covers just the query; unsealing works on the copy in sealed.
    std::lock_guard guard(lock);
    SqlStatement select(database.Handle(), "SELECT secret FROM users WHERE uid = ?");
    select.Bind(1, uid);
    if (!select.Step()) return std::nullopt;
    sealed = select.Text(0);
  }
  std::string secret;
  if (!protector.Reveal(kSecretLabel, sealed.c_str(), secret)) {
    Log(kLogNet, kLogError, "Server: the secret of a player cannot be unsealed (another key file?)\n");
    return std::nullopt;
  }
  return secret;
}

bool ServerStore::UpdateProfile(const std::string& uid, const std::optional<std::string>& name,
                                const std::optional<std::string>& fbid, const std::optional<std::string>& sid,
                                int64_t now) {
  std::lock_guard guard(lock);
  // A NULL parameter makes COALESCE fall back to the stored column, so an absent value changes
  // nothing, while an empty string isn't NULL and does overwrite. SQLite counts a matched row even
  // when its values stay the same, so after a successful run a count of 0 means the uid is
  // unknown.
  return database.Transaction([&] {
    SqlStatement update(database.Handle(),
                        "UPDATE users SET name = COALESCE(?, name), fbid = COALESCE(?, fbid),"
                        " sid = COALESCE(?, sid), updated = ? WHERE uid = ?");
    if (name)
      update.Bind(1, *name);
    else
      update.BindNull(1);
    if (fbid)
      update.Bind(2, *fbid);
    else
      update.BindNull(2);
    if (sid)
      update.Bind(3, *sid);
    else
      update.BindNull(3);
    update.Bind(4, now).Bind(5, uid);
    return update.Run() && sqlite3_changes(database.Handle()) == 1;
  });
}

std::optional<std::string> ServerStore::UserPictureId(const std::string& uid) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(), "SELECT fbid FROM users WHERE uid = ?");
  select.Bind(1, uid);
  if (!select.Step() || select.IsNull(0)) return std::nullopt;
  return select.Text(0);
}

int64_t ServerStore::AddRun(const std::string& uid, int level, int32_t time, int64_t ts, const std::string& blob,
                            const std::string& reason) {
  std::lock_guard guard(lock);
  int64_t runId = 0;
  const bool committed = database.Transaction([&] {
    SqlStatement insert(database.Handle(),
                        "INSERT INTO runs(uid, level, time, ts, accepted, reason, blob) VALUES(?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, uid).Bind(2, level).Bind(3, time).Bind(4, ts).Bind(5, reason.empty() ? 1 : 0);
    if (reason.empty())
      insert.BindNull(6);
    else
      insert.Bind(6, reason);
    insert.BindBlob(7, blob.data(), blob.size());
    if (!insert.Run()) return false;
    // Read before RankRun, whose own insert can replace the connection's last rowid. The id also
    // goes into bests as the link to this run.
    runId = sqlite3_last_insert_rowid(database.Handle());
    // A rejected run is done here. For an accepted one a failed ranking fails the whole
    // transaction, so the run and its ranking are stored together or not at all.
    return !reason.empty() || RankRun(uid, level, runId, time, ts);
  });
  // runId may be set although the commit failed, so committed decides.
  return committed ? runId : 0;
}

// The caller holds the lock and has the transaction open. With 61000 stored, a run of 60500
// replaces run, time and ts together; 61000 or 62000 fails the WHERE, leaves the row alone and
// still returns true, because a slower run is no error.
bool ServerStore::RankRun(const std::string& uid, int level, int64_t runId, int32_t time, int64_t ts) {
  // An equal time keeps the earlier run: ties go to the earlier upload.
  SqlStatement upsert(database.Handle(),
                      "INSERT INTO bests(uid, level, run, time, ts) VALUES(?, ?, ?, ?, ?)"
                      " ON CONFLICT(uid, level) DO UPDATE SET run = excluded.run, time = excluded.time,"
                      " ts = excluded.ts WHERE excluded.time < bests.time");
  upsert.Bind(1, uid).Bind(2, level).Bind(3, runId).Bind(4, time).Bind(5, ts);
  return upsert.Run();
}

// Binds in the order both board queries use: level, the ids if given, then limit. An SQL error
// ends the loop just as the last row does, so the caller gets the rows read so far.
std::vector<BoardEntry> ServerStore::ReadBoard(const char* sql, int level, const std::string* sidsJson, int limit) {
  std::lock_guard guard(lock);
  std::vector<BoardEntry> entries;
  SqlStatement select(database.Handle(), sql);
  int parameter = 1;
  select.Bind(parameter++, level);
  if (sidsJson) select.Bind(parameter++, *sidsJson);
  select.Bind(parameter, limit);
  while (select.Step())
    entries.push_back({select.Text(0), select.Text(1), select.Int(2), static_cast<int>(select.Int(3)),
                       static_cast<int32_t>(select.Int(4))});
  return entries;
}

std::vector<BoardEntry> ServerStore::GlobalBoard(int level, int limit) {
  const std::string sql = std::string(kBoardColumns) + "WHERE b.level = ? ORDER BY b.time, b.run LIMIT ?";
  return ReadBoard(sql.c_str(), level, nullptr, limit);
}

std::vector<BoardEntry> ServerStore::FriendsBoard(int level, const std::vector<std::string>& sids, int limit) {
  if (sids.empty()) return {};
  // From the few friends to their bests, never through the whole board.
  const char* sql =
      "SELECT b.uid, u.name, b.ts, b.level, b.time FROM users u CROSS JOIN bests b"
      " ON b.uid = u.uid AND b.level = ? WHERE u.sid IN (SELECT value FROM json_each(?))"
      " ORDER BY b.time, b.run LIMIT ?";
  // SQLite keeps the table order of a CROSS JOIN, so users is the outer loop. IN tests membership,
  // so an id given twice doesn't list a player twice.
  const std::string sidsJson = JsonArrayOf(sids);
  return ReadBoard(sql, level, &sidsJson, limit);
}

std::optional<std::string> ServerStore::BestReplay(const std::string& uid, int level) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(),
                      "SELECT r.blob FROM bests b JOIN runs r ON r.id = b.run WHERE b.uid = ? AND b.level = ?");
  select.Bind(1, uid).Bind(2, level);
  if (!select.Step()) return std::nullopt;
  return select.Blob(0);
}

std::vector<RejectedRun> ServerStore::RejectedRuns(int level, int limit) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(),
                      "SELECT id, uid, level, ts, reason FROM runs WHERE accepted = 0 AND (? = 0 OR level = ?)"
                      " ORDER BY id DESC LIMIT ?");
  // Each ? is a parameter of its own, so level is bound twice: once for the test against 0, which
  // lets every level through, and once for the comparison.
  select.Bind(1, level).Bind(2, level).Bind(3, limit);
  std::vector<RejectedRun> runs;
  while (select.Step())
    runs.push_back({select.Int(0), select.Text(1), static_cast<int>(select.Int(2)), select.Int(3), select.Text(4)});
  return runs;
}

std::vector<int> ServerStore::RankedLevels() {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(), "SELECT DISTINCT level FROM bests ORDER BY level");
  std::vector<int> levels;
  while (select.Step()) levels.push_back(static_cast<int>(select.Int(0)));
  return levels;
}

int64_t ServerStore::CountRuns(bool accepted) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(), "SELECT COUNT(*) FROM runs WHERE accepted = ?");
  select.Bind(1, accepted ? 1 : 0);
  // COUNT(*) yields a row even for an empty table, so the fallback 0 stands for a failed query.
  return select.Step() ? select.Int(0) : 0;
}

bool ServerStore::AddHit(int64_t received, const std::string& clientId, const std::string& hitType,
                         const std::string& query) {
  std::lock_guard guard(lock);
  return database.Transaction([&] {
    SqlStatement insert(database.Handle(), "INSERT INTO hits(received, cid, type, query) VALUES(?, ?, ?, ?)");
    insert.Bind(1, received).Bind(2, clientId).Bind(3, hitType).Bind(4, query);
    return insert.Run();
  });
}

std::vector<AnalyticsHit> ServerStore::Hits(const std::string& clientId, int limit) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(),
                      "SELECT id, received, cid, type, query FROM hits WHERE (? = '' OR cid = ?)"
                      " ORDER BY id DESC LIMIT ?");
  // Bound twice as in RejectedRuns, with the empty string in the place of 0.
  select.Bind(1, clientId).Bind(2, clientId).Bind(3, limit);
  std::vector<AnalyticsHit> hits;
  while (select.Step()) hits.push_back({select.Int(0), select.Int(1), select.Text(2), select.Text(3), select.Text(4)});
  return hits;
}

bool ServerStore::StorePicture(const std::string& fbid, const std::string& contentType, const std::string& bytes,
                               int64_t now) {
  // The tag is the SHA-1 of the bytes as hex in quotes, 42 characters, so the same bytes get the
  // same tag again. It is computed before the lock is taken.
  std::string etag = DigestToHex(Sha1(bytes.data(), bytes.size()));
  etag.insert(etag.begin(), '"');
  etag.push_back('"');
  std::lock_guard guard(lock);
  return database.Transaction([&] {
    SqlStatement upsert(database.Handle(),
                        "INSERT INTO pictures(fbid, type, bytes, etag, updated) VALUES(?, ?, ?, ?, ?)"
                        " ON CONFLICT(fbid) DO UPDATE SET type = excluded.type, bytes = excluded.bytes,"
                        " etag = excluded.etag, updated = excluded.updated");
    upsert.Bind(1, fbid).Bind(2, contentType).BindBlob(3, bytes.data(), bytes.size()).Bind(4, etag).Bind(5, now);
    return upsert.Run();
  });
}

std::optional<StoredPicture> ServerStore::Picture(const std::string& fbid) {
  std::lock_guard guard(lock);
  SqlStatement select(database.Handle(), "SELECT type, bytes, etag FROM pictures WHERE fbid = ?");
  select.Bind(1, fbid);
  if (!select.Step()) return std::nullopt;
  return StoredPicture{select.Text(0), select.Blob(1), select.Text(2)};
}
