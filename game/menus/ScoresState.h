#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/menus/PopupState.h"

class CEntityUIListView;
class CKeyValues;

// The scores screen ("scores", and the main menu's private level selection):
// the left list shows a world's levels with the best times (level selection)
// or the eight worlds (statistics); the right side has the global and the
// friends leaderboard from the cache store and the player's statistics for
// the selected level, world or the whole game.
class ScoresState : public PopupState {
 public:
  enum Mode : uint8_t { kLevelSelection = 0, kStatistics = 1 };
  enum Tab : int32_t { kGlobalTab = 0, kFriendsTab = 1, kStatisticsTab = 2 };
  static constexpr uint32_t kRebuildBoard = 0xFFFFFFFFu;

  explicit ScoresState(MenuServices& services);

  void OnEnter() override;
  void OnLeave() override;
  void OnResume() override;
  void Update() override;
  void OnKeyDown(int keyCode) override;
  void OnButton(CEntity* source, const char* command) override;
  void HandlePad() override;

  void SetMode(Mode newMode) { mode = newMode; }
  void SetWorld(int newWorld);
  void SelectItem(int code);
  void ShowTab(bool animate);
  void RefreshBoard();
  void ChangeWorld(bool previous);
  void PlaySelected();
  // Moves the selection through levels 1..n and then the total.
  void MoveSelection(bool up);

  Mode GetMode() const { return mode; }
  int World() const { return world; }
  int Selection() const { return selection; }
  int CurrentTab() const { return tab; }
  int ItemCount() const { return itemCount; }
  uint32_t DisplayedTimestamp() const { return displayedTimestamp; }

 private:
  void OnSwipe(SwipeRecognizer::Direction direction) override;
  void BuildLevelList();
  void BuildWorldList();
  void RefreshTimes();
  void ShowStatistics();
  void AddScoreRow(CEntityUIListView& list, int index, int rank, CKeyValues* entry, const char* uid, const char* name,
                   uint32_t ts, int time, float red, float green, float blue);
  void AddInvitationRow(CEntityUIListView& list, int index);
  CEntity* AddToList(CEntityUIListView& list, const char* templateName);
  CEntity* AddListItem(CEntityUIListView& list, int id);
  CEntity* AddBoardRow(CEntityUIListView& list, const char* templateName, int index);
  CEntityUIListView* LevelList() const;
  CEntityUIListView* BoardList() const;
  bool WorldComplete(int w) const;
  void ClearBoardRows();
  // The score entry of the row holding entity (its nearest row ancestor), or null.
  const CKeyValues* RowEntry(CEntity* entity) const;

  struct BoardRowEntry {
    CEntity* row;
    std::unique_ptr<CKeyValues, void (*)(CKeyValues*)> entry;
  };

  int32_t tab = kGlobalTab;
  int32_t world = 1;
  int32_t selection = 101;
  int32_t itemCount = 0;
  bool expanded = false;
  CEntity* tabs[3] = {};
  uint32_t displayedTimestamp = 0;
  Mode mode = kLevelSelection;
  std::vector<BoardRowEntry> rowEntries;  // each board row's score entry, which the row owns
};
