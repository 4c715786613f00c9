#pragma once

#include <functional>
#include <string>

struct sqlite3;

// The server's one SQLite file, in WAL mode, with its schema brought up to
// date when it is opened. Every change runs inside Transaction, so a killed
// process or a full disk leaves either the whole change or none of it.
// One connection; callers serialise their use of it.
class Database {
 public:
  // The schema version this program writes; a file with a newer one is refused.
  static int LatestSchemaVersion();

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens (creating when missing) and migrates; false with a log line on failure.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db != nullptr; }
  sqlite3* Handle() const { return db; }

  // Runs SQL text without parameters (schema, pragmas); false on error, logged.
  bool Execute(const char* sql);
  int SchemaVersion() const;
  // The first column of the first row of a query without parameters; empty when none.
  std::string QueryText(const char* sql) const;
  // BEGIN IMMEDIATE, body, COMMIT; rolled back when body returns false or the
  // commit fails. Returns whether the change was committed.
  bool Transaction(const std::function<bool()>& body);

 private:
  bool Migrate();

  sqlite3* db = nullptr;
};
