#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKeyValues;

// One score row of a leaderboard, read from a cached board.
struct ScoreBoardRow {
  int rank = 0;
  int time = 0;     // milliseconds
  uint32_t ts = 0;  // the run's upload time; 0: no replay to watch
  std::string uid;
  std::string name;  // as the row shows it (the player's own row: the current name)
  bool own = false;  // the player's own row, tinted red
};

// Reads the "scores" list of a board (an object or an array of entries) with
// typed getters. An entry is skipped when its "uid" is not a text of 1 to 64
// characters from A-Z, a-z, 0-9, '_' and '-', when its "time" or "ts" is there
// but no integer, or when its time is 0. Ranks count the rows taken.
// ownUid and ownName may be null.
std::vector<ScoreBoardRow> ReadScoreBoardRows(const CKeyValues* board, const char* ownUid, const char* ownName);

// Whether text can be a player's id on a board.
bool IsValidBoardUid(const char* text);

// The name as a row shows it: "Anonymous" for none, at most 63 bytes, and one
// longer than 22 bytes cut to its first 20 bytes and "..."; cuts never split
// a UTF-8 character.
std::string RowDisplayName(const char* name);
