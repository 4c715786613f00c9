/*
 * Turns rows from the store into JSON by building a CKeyValues tree and writing it in one go,
 * which leaves quoting and escaping of names, reasons and queries to WriteJson. Each reply
 * function fills a JsonTree of its own in the order of the rows it is given and returns the text,
 * so calls share no state here.
 */
#include "server/JsonReplies.h"

#include "core/KeyValues.h"

namespace {

// Owns a key/value tree for the length of one reply.
class JsonTree {
 public:
  // The type is set before anything is added, so that a reply without rows is still an array or
  // object.
  explicit JsonTree(bool array) { array ? root.SetArray() : root.SetObject(); }
  CKeyValues& Root() { return root; }
  static CKeyValues* AddObject(CKeyValues& parent, const char* key = nullptr) {
    auto* node = new CKeyValues(key);
    node->SetObject();
    // Callers fill the new node through the pointer AddChild returns, after it has joined the
    // tree.
    return parent.AddChild(node);
  }
  std::string Text() {
    std::string text;
    CKeyValues::WriteJson(text, &root, true);
    return text;
  }

 private:
  CKeyValues root;
};

void FillBoard(CKeyValues& array, const std::vector<BoardEntry>& entries) {
  for (const BoardEntry& entry : entries) {
    CKeyValues* item = JsonTree::AddObject(array);
    item->SetStringAt("uid", entry.uid.c_str());
    item->SetStringAt("name", entry.name.c_str());
    item->SetIntAt("ts", static_cast<int32_t>(entry.ts));
    item->SetIntAt("level", entry.level);
    item->SetIntAt("time", entry.time);
  }
}

}  // namespace

std::string BoardJson(const std::vector<BoardEntry>& entries) {
  JsonTree tree(true);
  FillBoard(tree.Root(), entries);
  return tree.Text();
}

std::string ExportBoardsJson(ServerStore& store, int boardSize) {
  JsonTree tree(false);
  for (int level : store.RankedLevels()) {
    // The key is the plain number without padding, "101" for level 101. Each board is a separate
    // query, and a level that RankedLevels does not list gets no key at all.
    auto* board = new CKeyValues(std::to_string(level).c_str());
    board->SetArray();
    FillBoard(*tree.Root().AddChild(board), store.GlobalBoard(level, boardSize));
  }
  return tree.Text();
}

std::string RejectedRunsJson(const std::vector<RejectedRun>& runs) {
  JsonTree tree(true);
  for (const RejectedRun& run : runs) {
    CKeyValues* item = JsonTree::AddObject(tree.Root());
    item->SetIntAt("id", static_cast<int32_t>(run.id));
    item->SetStringAt("uid", run.uid.c_str());
    item->SetIntAt("level", run.level);
    item->SetIntAt("ts", static_cast<int32_t>(run.ts));
    item->SetStringAt("reason", run.reason.c_str());
  }
  return tree.Text();
}

std::string HitsJson(const std::vector<AnalyticsHit>& hits) {
  JsonTree tree(true);
  for (const AnalyticsHit& hit : hits) {
    CKeyValues* item = JsonTree::AddObject(tree.Root());
    item->SetIntAt("id", static_cast<int32_t>(hit.id));
    item->SetIntAt("received", static_cast<int32_t>(hit.received));
    item->SetStringAt("cid", hit.clientId.c_str());
    item->SetStringAt("t", hit.hitType.c_str());
    item->SetStringAt("query", hit.query.c_str());
  }
  return tree.Text();
}
