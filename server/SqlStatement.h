#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement, finalised with the object. Values are always
// bound, never pasted into the text. Failures are logged once with the SQL
// error; the owner asks Failed() or ErrorCode() to tell "no row" from an error.
class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Parameters count from 1, as in SQL.
  SqlStatement& Bind(int index, int64_t value);
  SqlStatement& Bind(int index, const std::string& text);
  SqlStatement& BindBlob(int index, const void* bytes, size_t length);
  SqlStatement& BindNull(int index);

  // Advances to the next row: true while there is one.
  bool Step();
  // Steps until done; true when the statement completed without error.
  bool Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  bool IsNull(int column) const;

  bool Failed() const { return errorCode != 0; }
  // The SQLite result code of the first failure (SQLITE_FULL for a full disk), 0 when none.
  int ErrorCode() const { return errorCode; }

 private:
  void Fail(int code);

  sqlite3* db;
  sqlite3_stmt* statement = nullptr;
  int errorCode = 0;
};
