#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/EndScreenState.h"

class CKeyValues;

// The completed-level screen: the title, the run's time, the level's best
// time, tries and successes, the rank among friends and five rows of the
// friends board around the player's own run (highlighted), and the new-best
// mark. While the screen is open it asks the online layer for a fresh friends
// board and shows the board again whenever it changes.
class SucceededState : public EndScreenState {
 public:
  struct BoardRow {
    std::string text;  // "3. Name - 1:01:50"
    bool own = false;
  };
  static constexpr int kBoardRows = 5;

  SucceededState(ScreenContext& context, GameplayState& level);

  void OnEnter() override;
  void Update() override;

  // The rows around the own run (timeMs by name, uid) merged into the board's
  // "scores" (fastest first); the server's copy of the same run is not listed twice.
  static std::vector<BoardRow> BoardRows(const CKeyValues* scores, const std::string& name, const char* uid,
                                         int32_t timeMs);
  // The 1-based place a run of timeMs takes on board; -1 without a board, 1 when it has no list.
  static int FriendsRank(const CKeyValues* board, int32_t timeMs);

  int levelNumber = 0;
  int32_t timeMs = 0;
  int32_t previousBestMs = 0;
  uint32_t displayedFriendsTimestamp = 0;

 private:
  const CKeyValues* FriendsBoard() const;
  void FillStatistics();
  void ShowBoard(const CKeyValues* board);
  void SetInfoText(const char* path, const std::string& text) const;
};
