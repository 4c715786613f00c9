#include "server/Database.h"

#include <sqlite3.h>

#include <iterator>

#include "core/LogSystem.h"
#include "server/SqlStatement.h"

namespace {

// Migration i brings a file from schema version i to i + 1. Append new steps;
// never edit one that has shipped, since files in use were made by it.
const char* const kMigrations[] = {
    // 1: players, uploaded runs, each player's best ranked run per level,
    // analytics hits and friend pictures. A secret is stored sealed (SecretSealer).
    "CREATE TABLE users("
    " uid TEXT PRIMARY KEY,"
    " secret BLOB NOT NULL,"
    " name TEXT NOT NULL DEFAULT 'Anonymous',"
    " fbid TEXT,"
    " sid TEXT,"
    " created INTEGER NOT NULL,"
    " updated INTEGER NOT NULL);"
    "CREATE INDEX users_sid ON users(sid);"
    "CREATE TABLE runs("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " uid TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " time INTEGER NOT NULL,"
    " ts INTEGER NOT NULL,"
    " accepted INTEGER NOT NULL,"
    " reason TEXT,"
    " blob BLOB NOT NULL);"
    "CREATE INDEX runs_by_verdict ON runs(accepted, level, id);"
    "CREATE TABLE bests("
    " uid TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " run INTEGER NOT NULL,"
    " time INTEGER NOT NULL,"
    " ts INTEGER NOT NULL,"
    " PRIMARY KEY(uid, level)) WITHOUT ROWID;"
    "CREATE INDEX bests_board ON bests(level, time, run);"
    "CREATE TABLE hits("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received INTEGER NOT NULL,"
    " cid TEXT,"
    " type TEXT,"
    " query TEXT NOT NULL);"
    "CREATE INDEX hits_by_client ON hits(cid, id);"
    "CREATE TABLE pictures("
    " fbid TEXT PRIMARY KEY,"
    " type TEXT NOT NULL,"
    " bytes BLOB NOT NULL,"
    " etag TEXT NOT NULL,"
    " updated INTEGER NOT NULL);",
};

}  // namespace

int Database::LatestSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

Database::~Database() { Close(); }

bool Database::Open(const std::string& path) {
  Close();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    Log(kLogNet, kLogError, "Database: unable to open '%s': %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "no memory");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  // WAL keeps readers going while a run is written; FULL makes every commit
  // durable before the client is told it was stored.
  if (QueryText("PRAGMA journal_mode=WAL") != "wal") {
    Log(kLogNet, kLogError, "Database: '%s' cannot use write-ahead logging\n", path.c_str());
    Close();
    return false;
  }
  if (!Execute("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;") || !Migrate()) {
    Close();
    return false;
  }
  return true;
}

void Database::Close() {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

bool Database::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log(kLogNet, kLogError, "Database: %s\n", message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

std::string Database::QueryText(const char* sql) const {
  SqlStatement query(db, sql);
  return query.Step() ? query.Text(0) : std::string();
}

int Database::SchemaVersion() const {
  SqlStatement version(db, "PRAGMA user_version");
  return version.Step() ? static_cast<int>(version.Int(0)) : -1;
}

bool Database::Transaction(const std::function<bool()>& body) {
  if (!Execute("BEGIN IMMEDIATE")) return false;
  if (body() && Execute("COMMIT")) return true;
  // A failed COMMIT may already have rolled back; ROLLBACK then only reports it.
  if (!sqlite3_get_autocommit(db)) Execute("ROLLBACK");
  return false;
}

bool Database::Migrate() {
  const int current = SchemaVersion();
  if (current < 0) return false;
  if (current > LatestSchemaVersion()) {
    Log(kLogNet, kLogError, "Database: schema version %d is newer than this server's %d\n", current,
        LatestSchemaVersion());
    return false;
  }
  for (int version = current; version < LatestSchemaVersion(); ++version) {
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(version + 1);
    const bool migrated = Transaction([&] { return Execute(kMigrations[version]) && Execute(setVersion.c_str()); });
    if (!migrated) {
      Log(kLogNet, kLogError, "Database: migration to schema version %d failed\n", version + 1);
      return false;
    }
    Log(kLogNet, kLogInfo, "Database: schema version %d\n", version + 1);
  }
  return true;
}
