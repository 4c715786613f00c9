/*
 * Shows the result of a finished run beside stored statistics and the friends board. OnEnter
 * copies the result out of the level, and FillStatistics then writes the texts, with FriendsRank
 * and BoardRows placing the run among the scores. Update polls the board each frame and compares
 * its timestamp with the displayed one to decide whether to fill everything again.
 */
#include "game/screens/SucceededState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/KeyValues.h"
#include "core/TextFunctions.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/menus/MenuEntities.h"
#include "game/play/GameplayState.h"
#include "game/play/LevelStats.h"
#include "game/screens/NameState.h"
#include "online/KeyValueStore.h"
#include "online/ServerClient.h"

namespace {

// A board line before it becomes text; own marks just the run inserted by BoardRows.
struct BoardEntry {
  std::string name;
  int32_t timeMs = 0;
  bool own = false;
};

// The format must hold exactly one %s here, or one %d in the int overload; longer results are cut
// to 127 characters.
std::string Formatted(const char* format, const std::string& value) {
  char text[128];
  snprintf(text, sizeof(text), format, value.c_str());
  return text;
}

std::string Formatted(const char* format, int value) {
  char text[128];
  snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

SucceededState::SucceededState(ScreenContext& context, GameplayState& level)
    : EndScreenState(context, level, "succeeded", "menu_succeeded", true) {}

void SucceededState::OnEnter() {
  EndScreenState::OnEnter();
  const GameplayState::SucceededResult& result = level.LastSuccess();
  levelNumber = result.level;
  timeMs = result.timeMs;
  previousBestMs = result.previousBestMs;
  ShowTitle("LEVEL %d.%d COMPLETED");
  // Zero stands for no board shown yet, so Update notices the first one that arrives with another
  // timestamp.
  displayedFriendsTimestamp = 0;
  FillStatistics();
  // A previous best of 0 means there was none. Equalling the old best does not count as a new one.
  const bool newBest = previousBestMs == 0 || timeMs < previousBestMs;
  // The mark goes to 0 first, so a new best starts from there even if an earlier opening left it
  // at 1.
  AnimateMenuScene(Content(), "*/earth/new", 0, false);
  AnimateMenuScene(Content(), "*/earth/new", newBest ? 1 : 0, true);
}

void SucceededState::Update() {
  EndScreenState::Update();
  const CKeyValues* board = FriendsBoard();
  if (!board) return;
  const auto timestamp = static_cast<uint32_t>(board->GetInt("timestamp"));
  if (timestamp != displayedFriendsTimestamp) FillStatistics();
}

// The cached board; asking for it also fetches a fresh one when it is missing
// or old (as often as the online layer's pacing allows), and Update shows it
// once it arrives.
const CKeyValues* SucceededState::FriendsBoard() const {
  return context.server.GetFriendsLeaderboard(levelNumber, false);
}

void SucceededState::SetInfoText(const char* path, const std::string& text) const {
  CEntity* info = Content() ? FindByPath(Content(), "*/earth/info") : nullptr;
  if (auto* entity = ObjectCast<CEntityText>(info ? FindByPath(info, path) : nullptr))
    entity->m_string.Set(text.c_str());
}

void SucceededState::FillStatistics() {
  const LevelStats stats(context.server.UserStore());
  SetInfoText("time/time", Formatted("Time: %s", FormatRunTime(timeMs)));
  SetInfoText("best/best", Formatted("Best Time: %s", FormatRunTime(stats.Get(levelNumber, "best_time"))));
  // One board serves both the rank and the rows, so the two agree.
  const CKeyValues* board = FriendsBoard();
  const int rank = FriendsRank(board, timeMs);
  SetInfoText("rank/rank", rank < 0 ? std::string("Friends Rank: ?") : Formatted("Friends Rank: %d", rank));
  SetInfoText("tries/tries", Formatted("Tries: %d", stats.Get(levelNumber, "tries")));
  SetInfoText("succeeded/succeeded", Formatted("Succeeded: %d", stats.Get(levelNumber, "succeeded")));
  ShowBoard(board);
}

void SucceededState::ShowBoard(const CKeyValues* board) {
  const CKeyValues* scores = board ? board->FindChild("scores") : nullptr;
  if (!scores) return;
  // Remembered so that Update leaves the screen alone until a board with a different timestamp
  // comes.
  displayedFriendsTimestamp = static_cast<uint32_t>(board->GetInt("timestamp"));
  const char* stored = context.server.UserStore().Tree()->GetString("me/name");
  const std::string name = stored && *stored ? stored : NameState::kDefaultName;
  const std::vector<BoardRow> rows = BoardRows(scores, name, context.server.GetConfigString("uid"), timeMs);
  for (int k = 1; k <= kBoardRows; ++k) {
    char path[16];
    // Row 3 has the path "3/3", its highlight being the "color" entity beside the text. Rows past
    // the end of the list are emptied, which clears what a longer board left there.
    snprintf(path, sizeof(path), "%d/%d", k, k);
    const BoardRow* row = k <= static_cast<int>(rows.size()) ? &rows[k - 1] : nullptr;
    SetInfoText(path, row ? row->text : std::string());
    CEntity* info = Content() ? FindByPath(Content(), "*/earth/info") : nullptr;
    CEntity* text = info ? FindByPath(info, path) : nullptr;
    CEntity* color = text && text->m_parent ? FindByPath(text->m_parent, "color") : nullptr;
    AnimateScene(color, row && row->own ? 1 : 0, true);
  }
}

// Relies on scores being sorted fastest first: the run goes in before the first entry that is not
// faster.
std::vector<SucceededState::BoardRow> SucceededState::BoardRows(const CKeyValues* scores, const std::string& name,
                                                                const char* uid, int32_t timeMs) {
  const std::string ownUid = uid ? uid : "";
  std::vector<BoardEntry> merged;
  bool inserted = false;
  for (const CKeyValues* entry = scores ? scores->FirstChild() : nullptr; entry; entry = entry->Next()) {
    const int32_t time = entry->GetInt("time");
    // On equal times the own run comes first, matching FriendsRank, which counts strictly faster
    // entries.
    if (!inserted && time >= timeMs) {
      merged.push_back({name, timeMs, true});
      inserted = true;
    }
    const char* entryUid = entry->GetString("uid");
    // Both time and uid must match for an entry to be dropped. The run is already in the list by
    // then, since an equal time triggers the insertion above. The player's entry with a different
    // time stays, without the highlight.
    if (time == timeMs && entryUid && ownUid == entryUid) continue;
    const char* entryName = entry->GetString("name");
    merged.push_back({entryName && *entryName ? entryName : NameState::kDefaultName, time, false});
  }
  // Reached when every entry is faster or there are none; it also guarantees that the search below
  // finds an own entry.
  if (!inserted) merged.push_back({name, timeMs, true});
  const auto own = std::find_if(merged.begin(), merged.end(), [](const BoardEntry& e) { return e.own; });
  // Two faster entries come before the own run where they exist. At index 6 the window starts at
  // index 4 and shows places 5 to 9, the run third; if it is last, just places 5 to 7 appear.
  const int first = std::max(0, static_cast<int>(own - merged.begin()) - 2);
  std::vector<BoardRow> rows;
  for (int i = first; i < static_cast<int>(merged.size()) && i < first + kBoardRows; ++i) {
    char text[160];
    snprintf(text, sizeof(text), "%d. %s - %s", i + 1, merged[i].name.c_str(), FormatRunTime(merged[i].timeMs).c_str());
    rows.push_back({text, merged[i].own});
  }
  return rows;
}

int SucceededState::FriendsRank(const CKeyValues* board, int32_t timeMs) {
  if (!board) return -1;
  const CKeyValues* scores = board->FindChild("scores");
  if (!scores || !scores->FirstChild()) return 1;
  int rank = 1;
  // Stops at the first entry that is not faster, so it needs the same sorted order. Against 50000,
  // 60000 and 70000, a run of 65000 gets rank 3.
  for (const CKeyValues* entry = scores->FirstChild(); entry && entry->GetInt("time") < timeMs; entry = entry->Next())
    ++rank;
  return rank;
}
