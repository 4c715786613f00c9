/*
 * Wraps one SQLite statement so that a chain of binds and steps needs no check after each call.
 * Fail keeps the first error in errorCode, and from then on the binds do nothing, Step reports no
 * row and Run returns false. The order is to construct, bind the parameters, call Step or Run, and
 * read columns only while Step has returned true.
 */
#include "server/SqlStatement.h"

#include <sqlite3.h>

#include "core/LogSystem.h"

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : db(db) {
  const int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) Fail(code);
}

SqlStatement::~SqlStatement() { sqlite3_finalize(statement); }

SqlStatement& SqlStatement::Bind(int index, int64_t value) {
  if (statement && !Failed()) {
    const int code = sqlite3_bind_int64(statement, index, value);
    if (code != SQLITE_OK) Fail(code);
  }
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, const std::string& text) {
  if (statement && !Failed()) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so text may be gone before the statement
    // runs.
    const int code = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) Fail(code);
  }
  return *this;
}

SqlStatement& SqlStatement::BindBlob(int index, const void* bytes, size_t length) {
  if (statement && !Failed()) {
    // A null pointer would bind NULL, so an empty blob gets a pointer to "" with length 0.
    const int code = sqlite3_bind_blob64(statement, index, length ? bytes : "", length, SQLITE_TRANSIENT);
    if (code != SQLITE_OK) Fail(code);
  }
  return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
  if (statement && !Failed()) {
    const int code = sqlite3_bind_null(statement, index);
    if (code != SQLITE_OK) Fail(code);
  }
  return *this;
}

bool SqlStatement::Step() {
  if (!statement || Failed()) return false;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) Fail(code);
  return false;
}

bool SqlStatement::Run() {
  while (Step()) {
  }
  return statement && !Failed();
}

int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(statement, column); }

std::string SqlStatement::Text(int column) const {
  // Fetched before the length is asked, since this call may convert the value and change its size.
  // NULL ends up as an empty string; IsNull tells the two apart.
  const auto* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string SqlStatement::Blob(int column) const {
  const void* bytes = sqlite3_column_blob(statement, column);
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

void SqlStatement::Fail(int code) {
  if (errorCode == 0) {
    errorCode = code;
    Log(kLogNet, kLogError, "Database: %s (%d)\n", sqlite3_errmsg(db), code);
  }
}
