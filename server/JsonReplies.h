#pragma once

#include <string>
#include <vector>

#include "server/ServerStore.h"

// The JSON texts the server answers and prints. Boards are arrays of objects
// with "uid", "name", "ts", "level" and "time", fastest first.
std::string BoardJson(const std::vector<BoardEntry>& entries);
// Every level's global board: an object keyed by level number.
std::string ExportBoardsJson(ServerStore& store, int boardSize);
std::string RejectedRunsJson(const std::vector<RejectedRun>& runs);
std::string HitsJson(const std::vector<AnalyticsHit>& hits);
