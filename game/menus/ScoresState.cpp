/*
 * Runs the leaderboard popup: a list of levels or worlds on the left and three tab pages on the
 * right, driven by one selection code, world x 100 + level, where level 0 means a total. Buttons,
 * pad, keys and swipes share SelectItem, ChangeWorld, ShowTab and PlaySelected, which act on that
 * code. The board page is polled: each Update calls RefreshBoard, which rebuilds the rows when the
 * board's timestamp differs from displayedTimestamp. Setting that field to kRebuildBoard forces a
 * rebuild. The mode has to be set before OnEnter, which picks the list to build.
 */
#include "game/menus/ScoresState.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "app/StateTransition.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/TextFunctions.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/UiVariables.h"
#include "engine/stage/EntitySceneUI.h"
#include "engine/ui/EntityButton.h"
#include "engine/ui/EntityUIListView.h"
#include "game/menus/MainMenuState.h"
#include "game/menus/MenuEntities.h"
#include "game/menus/MenuServices.h"
#include "game/menus/ScoreBoardRows.h"
#include "game/menus/ScoresStatistics.h"
#include "game/menus/WorldProgress.h"
#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"
#include "online/KeyValueStore.h"

namespace {

constexpr const char* kItemTemplate = "menu_button_level";
constexpr const char* kEntryTemplate = "menu_scores_entry";
constexpr const char* kInvitationTemplate = "menu_scores_steam";
constexpr float kRowDelaySeconds = 0.075f;
constexpr int kFriendsAchievementRows = 4;

std::string TimeText(int milliseconds) { return FormatRunTime(milliseconds); }

CEntityUIListView* FindList(CEntity* root, const char* path) {
  CEntity* found = root ? FindByPath(root, path) : nullptr;
  return found ? ObjectCast<CEntityUIListView>(found) : nullptr;
}

// The id goes to the item, where RefreshTimes reads it, and to the first button below it, so that
// either of them as the source of a "level" command gives OnButton the same code. Codes such as
// 808 fit the 16 bits.
void SetItemId(CEntity* item, int id) {
  item->m_id = static_cast<uint16_t>(id);
  if (CEntityButton* button = FirstButtonBelow(item)) button->m_id = static_cast<uint16_t>(id);
}

void SetColor(CEntity* root, const char* path, float red, float green, float blue) {
  CEntity* found = root ? FindByPath(root, path) : nullptr;
  auto* renderable = found ? ObjectCast<CEntityRenderable>(found) : nullptr;
  if (!renderable) return;
  renderable->m_color.r = red;
  renderable->m_color.g = green;
  renderable->m_color.b = blue;
}

void EnableButton(CEntity* root, const char* path, bool enabled) {
  CEntity* found = root ? FindByPath(root, path) : nullptr;
  if (auto* button = found ? ObjectCast<CEntityButton>(found) : nullptr) button->m_enabled = enabled;
}

}  // namespace

// Registers the list and row templates besides the content, since AddToList instantiates them by
// name while the screen is open.
ScoresState::ScoresState(MenuServices& services) : PopupState(services, "scores", "menu_scores") {
  AddTemplate(kItemTemplate);
  AddTemplate(kEntryTemplate);
  AddTemplate(kInvitationTemplate);
}

bool ScoresState::WorldComplete(int w) const {
  LevelStats stats(services.userStore);
  return WorldProgress(stats).IsWorldComplete(w);
}

// Sets the variables for the two world buttons from newWorld. In level selection "prev" is on from
// world 2, and "next" needs a later world and newWorld completed; in statistics mode both are off.
// A number outside kFirstWorld to kLastWorld leaves world as it was.
void ScoresState::SetWorld(int newWorld) {
  UiVariables().SetIntAt("menu/scores/prev", newWorld >= 2 && mode == kLevelSelection ? 1 : 0);
  UiVariables().SetIntAt("menu/scores/next",
                         newWorld < kLastWorld && WorldComplete(newWorld) && mode == kLevelSelection ? 1 : 0);
  if (newWorld >= kFirstWorld && newWorld <= kLastWorld) world = newWorld;
}

void ScoresState::OnEnter() {
  PopupState::OnEnter();
  CEntity* content = Content();
  const char* tabPaths[3] = {"*/world", "*/friends", "*/stats"};
  // The tab pages must be found before the lists are built, because BuildLevelList and SelectItem
  // call ShowTab, which reaches the pages through tabs.
  for (int i = 0; i < 3; ++i) tabs[i] = content ? FindByPath(content, tabPaths[i]) : nullptr;
  AnimateMenuScene(content, "*/summary", mode == kStatistics ? 1 : 0, false);
  SetWorld(world);
  if (mode == kLevelSelection)
    BuildLevelList();
  else {
    // BuildWorldList leaves the selection alone, so the first world's total, code 100, is selected
    // here. BuildLevelList settles its selection itself.
    BuildWorldList();
    SelectItem(100);
  }
  ShowTab(true);
}

// Drops the score entries and the pointers into the content before the base class leaves, so that
// none of them is used after this visit. OnEnter looks the tabs up again.
void ScoresState::OnLeave() {
  ClearBoardRows();
  for (CEntity*& entity : tabs) entity = nullptr;
  PopupState::OnLeave();
}

// Best times and completed worlds can have changed while the screen was covered, so the world
// buttons and the list are worked out again. ShowTab also forces a new board, here without
// animation.
void ScoresState::OnResume() {
  PopupState::OnResume();
  SetWorld(world);
  RefreshTimes();
  ShowTab(false);
}

CEntityUIListView* ScoresState::LevelList() const { return FindList(Content(), "*/levels/list"); }

// The item goes into the list's container, or into the list itself when it has none. It is not
// placed yet: the callers end with LayoutItems and UpdateItemVisibility once all items are in.
CEntity* ScoresState::AddToList(CEntityUIListView& list, const char* templateName) {
  CEntity* item = services.templates.Instantiate(templateName);
  if (!item) {
    Log(kLogResource, kLogWarning, "Res: '%s' not uploaded\n", templateName);
    return nullptr;
  }
  item->AttachTo(list.Container() ? static_cast<CEntity*>(list.Container()) : &list);
  return item;
}

CEntity* ScoresState::AddListItem(CEntityUIListView& list, int id) {
  CEntity* item = AddToList(list, kItemTemplate);
  if (item) SetItemId(item, id);
  return item;
}

// Rows come in one after another, 0.075 s apart, the eighth and later together.
CEntity* ScoresState::AddBoardRow(CEntityUIListView& list, const char* templateName, int index) {
  CEntity* row = AddToList(list, templateName);
  if (auto* scene = row ? ObjectCast<CEntityScene>(row) : nullptr) {
    // A negative start time holds the row back before it runs to marker 1: index 1 starts at 0,
    // index 3 at -0.15 s, index 8 and above at -0.525 s.
    scene->SetTime(-kRowDelaySeconds * static_cast<float>(index - 1 < 7 ? index - 1 : 7));
    scene->SetAnimTarget(1, false);
  }
  return row;
}

void ScoresState::BuildLevelList() {
  CEntityUIListView* list = LevelList();
  if (!list) return;
  list->ClearItems();
  const int levels = LevelsInWorld(world);
  const int level = selection % 100;
  // The level number carries over into the current world and is capped at its level count, so
  // world has to be set before this. Coming from 208 into a world 3 with five levels gives 305; a
  // total stays a total, so 200 gives 300.
  selection = world * 100 + (level < levels ? level : levels);
  itemCount = 0;
  // One item for each level template of the world ("level_WWLL").
  for (int number = world * 100 + 1; number <= world * 100 + levels; ++number) {
    char name[32];
    snprintf(name, sizeof(name), "level_%04d", number);
    // A level without a template, such as "level_0203" for 203, gets no item and is not counted.
    // MoveSelection uses itemCount as the last level it can reach.
    if (!services.templates.Exists(name)) continue;
    ++itemCount;
    CEntity* item = AddListItem(*list, number);
    if (!item) continue;
    SetMenuText(item, "*/level_base", "%d.%d", world, number % 100);
    SetMenuText(item, "*/selected/level_glow", "%d.%d", world, number % 100);
  }
  list->LayoutItems();
  list->UpdateItemVisibility();
  // Play is offered for a level only; a code ending in 00 is a total.
  UiVariables().SetIntAt("menu/scores/play", selection % 100 != 0 ? 1 : 0);
  ShowTab(true);
  RefreshTimes();
}

void ScoresState::BuildWorldList() {
  CEntityUIListView* list = LevelList();
  if (!list) return;
  list->ClearItems();
  for (int w = kFirstWorld; w <= kLastWorld; ++w) {
    // The id w x 100 makes RefreshTimes treat the item as a whole world.
    CEntity* item = AddListItem(*list, w * 100);
    if (!item) continue;
    SetMenuText(item, "*/level_base", "%d", w);
    SetMenuText(item, "*/selected/level_glow", "%d", w);
  }
  list->LayoutItems();
  list->UpdateItemVisibility();
}

// Redraws the highlight and time of each list item and then the total line from the player's
// stats. It changes no selection and adds no items, so it can run whenever the stats or the
// selection may have changed.
void ScoresState::RefreshTimes() {
  CEntityUIListView* list = LevelList();
  CEntity* container = list ? static_cast<CEntity*>(list->Container()) : nullptr;
  LevelStats stats(services.userStore);
  long long totalTime = 0;
  int items = 0;
  int completed = 0;
  for (CEntity* item = container ? container->m_firstChild : nullptr; item; item = item->m_nextSibling) {
    AnimateMenuScene(item, "*/selected", item->m_id == selection ? 1 : 0, true);
    int time = 0;
    bool complete = false;
    // An id such as 203 is a level, complete once it has a best time other than 0. An id such as
    // 200 is a world: its time is the sum of its levels' best times, and it is complete when as
    // many of them have a time as LevelsInWorld gives.
    if (item->m_id % 100 != 0) {
      time = stats.Get(item->m_id, "best_time");
      complete = time != 0;
    } else {
      const int w = item->m_id / 100;
      int counted = 0;
      for (int level = 1; level <= 8; ++level) {
        const int best = stats.Get(item->m_id + level, "best_time");
        time += best;
        counted += best != 0 ? 1 : 0;
      }
      complete = counted == LevelsInWorld(w);
    }
    // An unfinished item shows no time, though a world's partial sum still goes into totalTime.
    if (complete)
      SetMenuText(item, "time", "+%s", TimeText(time).c_str());
    else
      SetMenuText(item, "time", "%s", "");
    totalTime += time;
    ++items;
    completed += complete ? 1 : 0;
  }
  CEntity* total = Content() ? FindByPath(Content(), "*/levels/total") : nullptr;
  if (!total) return;
  // In statistics mode the total line gets id 0, which StatisticsTexts takes as the whole game. In
  // level selection it stands for the current world, such as 300 for world 3.
  SetItemId(total, mode == kStatistics ? 0 : world * 100);
  AnimateMenuScene(total, "*/selected", total->m_id == selection ? 1 : 0, true);
  // The summed time appears only when every item is complete; until then the line shows progress,
  // such as "5 / 8".
  if (completed != items)
    SetMenuText(total, "time", "%d / %d", completed, items);
  else
    SetMenuText(total, "time", "%s", TimeText(static_cast<int>(totalTime)).c_str());
}

void ScoresState::ShowTab(bool animate) {
  if (selection % 100 != 0)
    SetMenuText(Content(), "*/title", "LEADERBOARDS (LEVEL: %d.%d)", selection / 100, selection % 100);
  else
    SetMenuText(Content(), "*/title", "%s", "LEADERBOARDS");
  for (int i = 0; i < 3; ++i) {
    AnimateMenuScene(tabs[i], "button", i == tab ? 1 : 0, animate);
    AnimateMenuScene(tabs[i], "scene", i == tab ? 1 : 0, animate);
  }
  // The rows on show may belong to another selection or tab whose board has the same timestamp, or
  // none. The marker keeps RefreshBoard from taking them as current.
  displayedTimestamp = kRebuildBoard;
  if (tab == kStatisticsTab)
    ShowStatistics();
  else
    RefreshBoard();
}

void ScoresState::ShowStatistics() {
  CEntity* page = tabs[kStatisticsTab] ? FindByPath(tabs[kStatisticsTab], "scene") : nullptr;
  if (!page) return;
  LevelStats stats(services.userStore);
  for (const auto& [name, text] : StatisticsTexts(stats, selection)) SetMenuText(page, name, "%s", text.c_str());
}

CEntityUIListView* ScoresState::BoardList() const {
  CEntity* current = tab >= 0 && tab < 3 ? tabs[tab] : nullptr;
  return FindList(current, "scene/list/list");
}

// Destroys the score entries and forgets the row pointers. The row entities themselves are removed
// by the list's ClearItems.
void ScoresState::ClearBoardRows() { rowEntries.clear(); }

void ScoresState::RefreshBoard() {
  if (tab == kStatisticsTab) return;
  CEntityUIListView* list = BoardList();
  if (!list) return;
  CEntity* current = tabs[tab];
  // The age is that of the rows on show, so a board that arrives in this call gets its age text in
  // the next one. 0 and kRebuildBoard are markers, not times. A stamp ahead of the local clock
  // counts as age 0.
  if (displayedTimestamp != 0 && displayedTimestamp != kRebuildBoard) {
    const long long age = static_cast<long long>(std::time(nullptr)) - displayedTimestamp;
    SetMenuText(current, "scene/progress/update/timestamp", "Updated\n%s\nago",
                FormatDuration(static_cast<int>(age > 0 ? age : 0)).c_str());
  } else
    SetMenuText(current, "scene/progress/update/timestamp", "%s", "");
  const bool pending = services.boardRequestPending && services.boardRequestPending();
  AnimateMenuScene(current, "scene/progress", pending ? 1 : 0, true);
  const CKeyValues* board = services.board ? services.board(selection, tab == kFriendsTab, false) : nullptr;
  const CKeyValues* stamp = board ? board->FindChild("timestamp") : nullptr;
  // A missing board, or one without an integer timestamp, counts as 0. That differs from
  // kRebuildBoard, so the first call after ShowTab still clears the old rows and marks the page
  // empty; later calls stop at the comparison below until a stamp arrives.
  const uint32_t ts = stamp && stamp->Type() == KeyValueType::Int ? static_cast<uint32_t>(stamp->IntValue()) : 0;
  if (ts == displayedTimestamp) return;
  // Rows go before the list's items: a pressed row lets go of the press first.
  list->ClearItems();
  ClearBoardRows();
  Log(kLogGame, kLogVerbose, "Updating displayed score (ts: %u)\n", displayedTimestamp);
  displayedTimestamp = ts;
  const char* ownUid = services.playerUid ? services.playerUid() : nullptr;
  const char* ownName = services.playerName ? services.playerName() : nullptr;
  int index = 1;
  for (const ScoreBoardRow& row : ReadScoreBoardRows(board, ownUid, ownName)) {
    // This copy is what watchReplay receives when the row's replay button is pressed, so it must
    // not depend on the board, which can be replaced meanwhile. AddScoreRow takes ownership of it.
    CKeyValues* entry = new CKeyValues();
    entry->SetObject();
    entry->SetIntAt("level", selection);
    entry->SetIntAt("time", row.time);
    entry->SetIntAt("ts", static_cast<int32_t>(row.ts));
    entry->SetStringAt("uid", row.uid.c_str());
    // Zero green and blue leave the player's own row red; other rows keep full colour.
    const float tint = row.own ? 0.0f : 1.0f;
    AddScoreRow(*list, index, row.rank, entry, row.uid.c_str(), row.name.c_str(), row.ts, row.time, 1.0f, tint, tint);
    ++index;
  }
  // The page says so when there is nothing to show (yet).
  UiVariables().SetIntAt("menu/scores/empty", index == 1 ? 1 : 0);
  if (tab == kFriendsTab) {
    // index is one past the last row added, so this holds from four friends' rows on. It has to
    // come before the invitation row, which is no score.
    if (index > kFriendsAchievementRows) {
      Log(kLogGame, kLogVerbose, "Setting achievement \"%s\" progress %.2f%%\n", "friends_05", 100.0);
      if (services.unlockAchievement) services.unlockAchievement("friends_05");
    }
    AddInvitationRow(*list, index);
  }
  list->LayoutItems();
  list->UpdateItemVisibility();
}

void ScoresState::AddScoreRow(CEntityUIListView& list, int index, int rank, CKeyValues* entry, const char* uid,
                              const char* name, uint32_t ts, int time, float red, float green, float blue) {
  // Ownership is taken first, so the entry is destroyed even when the row cannot be created and
  // the method returns early.
  std::unique_ptr<CKeyValues, void (*)(CKeyValues*)> owned(entry, &CKeyValues::Destroy);
  CEntity* row = AddBoardRow(list, kEntryTemplate, index);
  if (!row) return;
  row->m_name.Set(uid ? uid : "");
  if (rank != 0)
    SetMenuText(row, "panel/rank", "%d", rank);
  else
    SetMenuText(row, "panel/rank", "%s", "");
  SetColor(row, "panel/panel", red, green, blue);
  SetMenuVisible(row, "panel/replay", ts != 0);
  EnableButton(row, "panel/replay/replay", ts != 0);
  if (CEntity* replay = FindByPath(row, "panel/replay/replay")) replay->m_id = static_cast<uint16_t>(index);
  // Rank 0 makes the row an invitation: the invite button shows in place of the rank and time.
  SetMenuVisible(row, "panel/invite", rank == 0);
  EnableButton(row, "panel/invite/invite", rank == 0);
  SetMenuVisible(row, "panel/time", rank != 0);
  // The name comes from a player, so it is passed as an argument and not as the format; a percent
  // sign in it stays plain text.
  SetMenuText(row, "panel/name", "%s", name);
  SetMenuText(row, "panel/time", "%s", TimeText(time).c_str());
  // RowEntry finds the entry by this row pointer, so the list's items and rowEntries have to be
  // cleared together, as RefreshBoard does.
  rowEntries.push_back(BoardRowEntry{row, std::move(owned)});
}

// Without an achievements layer that lists friends, the row invites the player
// to connect one.
void ScoresState::AddInvitationRow(CEntityUIListView& list, int index) {
  // This row gets no place in rowEntries, so RowEntry returns null for anything inside it.
  CEntity* row = AddBoardRow(list, kInvitationTemplate, index);
  if (!row) return;
  SetMenuText(row, "panel/text", "%s", "#connect_steam#");
  SetColor(row, "panel/panel", 0.5f, 0.5f, 0.5f);
  SetMenuVisible(row, "panel/button", false);
  EnableButton(row, "panel/button/button", false);
}

const CKeyValues* ScoresState::RowEntry(CEntity* entity) const {
  // The nearest CEntitySceneUI, entity itself included, has to be the row. Another one nested
  // between a button and its row would end the climb early, and no entry would be found.
  CEntity* row = entity;
  while (row && !ObjectCast<CEntitySceneUI>(row)) row = row->m_parent;
  for (const BoardRowEntry& known : rowEntries)
    if (known.row == row) return known.entry.get();
  return nullptr;
}

void ScoresState::SelectItem(int code) {
  UiVariables().SetIntAt("menu/scores/play", code % 100 != 0 ? 1 : 0);
  // Stored before the two calls below: ShowTab reads it for the title and page, RefreshTimes for
  // the highlight.
  selection = code;
  ShowTab(true);
  RefreshTimes();
}

void ScoresState::ChangeWorld(bool previous) {
  if (mode == kStatistics) return;
  const int next = previous ? selection - 100 : selection + 100;
  // Refuses steps off either end: from 105 back gives 5, from 801 on gives 901.
  if (next < 100 || next > 808) return;
  // Going on needs the current world completed, the same condition SetWorld uses for "next"; going
  // back needs nothing.
  if (!previous && !WorldComplete(selection / 100)) return;
  if (auto* menu = dynamic_cast<MainMenuState*>(services.game.FindState("menu"))) menu->SelectWorld(next / 100, true);
  selection = next;
  SetWorld(next / 100);
  BuildLevelList();
  ShowTab(true);
}

void ScoresState::PlaySelected() {
  if (mode == kStatistics) return;
  if (StateTransition* transition = services.game.Transition()) transition->UseFadeVisual(0);
  if (selection % 100 == 0) return;
  if (services.playLevel) services.playLevel(selection);
}

// Level 0, the total, comes after the last item. With eight items, Down leads from 107 to 108,
// then to 100, and stops there. Up leads from 100 to 108 and stops at 101.
void ScoresState::MoveSelection(bool up) {
  const int w = selection / 100;
  int level = selection % 100;
  if (level == 0) {
    if (up) level = itemCount;
  } else {
    level += up ? -1 : 1;
    if (level <= 0)
      level = 1;
    else if (level > itemCount)
      level = 0;
  }
  if (w * 100 + level != selection) SelectItem(w * 100 + level);
}

void ScoresState::OnButton(CEntity* source, const char* command) {
  if (strcmp(command, "replay") == 0) {
    if (const CKeyValues* entry = RowEntry(source))
      if (services.watchReplay) services.watchReplay(entry);
  } else if (strcmp(command, "play") == 0)
    PlaySelected();
  else if (strcmp(command, "force_update") == 0) {
    // The returned board is not used here; the rows change when RefreshBoard sees a new timestamp.
    if (tab != kStatisticsTab && services.board) services.board(selection, tab == kFriendsTab, true);
  } else if ((command[0] == '1' || command[0] == '2' || command[0] == '3') && command[1] == '\0') {
    // "1" to "3" become tabs 0 to 2, the order of the paths in OnEnter.
    tab = command[0] - '1';
    ShowTab(true);
  } else if (strcmp(command, "level") == 0) {
    if (source) SelectItem(source->m_id);
  } else if (strcmp(command, "prev") == 0 || strcmp(command, "next") == 0)
    ChangeWorld(strcmp(command, "prev") == 0);
  else if (strcmp(command, "steamExpand") == 0 || strcmp(command, "steamCollapse") == 0) {
    expanded = strcmp(command, "steamExpand") == 0;
    displayedTimestamp = kRebuildBoard;
  }
}

void ScoresState::Update() {
  PopupState::Update();
  RefreshBoard();
}

void ScoresState::HandlePad() {
  const GamepadState& pad = services.gamepad;
  if (!PadReady()) return;
  if (pad.padUp || pad.padDown)
    MoveSelection(pad.padUp);
  else if (pad.leftTrigger > 0.2f || pad.rightTrigger > 0.2f) {
    // Adding 3 keeps the remainder from going negative: left from tab 0 gives (0 - 1 + 3) % 3 = 2.
    // With both triggers pulled the right one wins.
    tab = (tab + (pad.rightTrigger > 0.2f ? 1 : -1) + 3) % 3;
    ShowTab(true);
  } else if (pad.leftShoulder)
    ChangeWorld(true);
  else if (pad.rightShoulder)
    ChangeWorld(false);
  else if (pad.start || pad.releasedA)
    PlaySelected();
  else if (pad.back || pad.releasedB)
    Close();
  else
    return;
  // Reached only after an action, so an idle pad does not restart the wait that PadReady checks.
  MarkInputHandled();
}

// The keyboard alone: Up and Down through the list, Tab through the tabs,
// Left and Right through the worlds, Enter plays, Escape closes.
void ScoresState::OnKeyDown(int keyCode) {
  if (!OnTop()) return;
  if (keyCode == kKeyUp || keyCode == kKeyDown)
    MoveSelection(keyCode == kKeyUp);
  else if (keyCode == kKeyTab) {
    tab = (tab + 1) % 3;
    ShowTab(true);
  } else if (keyCode == kKeyLeft || keyCode == kKeyRight)
    ChangeWorld(keyCode == kKeyLeft);
  else if (keyCode == kKeyEnter)
    PlaySelected();
  else if (keyCode == kKeyEscape)
    Close();
  else
    return;
  MarkInputHandled();
}

// Follows the same rules as the world buttons: statistics mode ignores it, and a right swipe needs
// the current world completed.
void ScoresState::OnSwipe(SwipeRecognizer::Direction direction) {
  if (direction == SwipeRecognizer::kRight)
    ChangeWorld(false);
  else if (direction == SwipeRecognizer::kLeft)
    ChangeWorld(true);
}
