/*
 * Sort gives each distinct draw state of a list a small id through a hash table, ranks the ids by
 * comparing their states, and packs layer, rank and first vertex into one integer per command. The
 * list is rewritten only when those integers are out of order. The members are scratch shared by
 * the steps, so the order of calls is fixed: ForgetStates, then BuildKeys, which uses StateId and
 * RankStates, then Reorder. A list with too many states for the key falls back to comparing its
 * commands directly.
 */
#include "engine/render/CommandSorter.h"

#include <algorithm>

namespace {
constexpr uint32_t kMaxRankedStates = 0x10000;  // ranks fit 16 bits of the key
}  // namespace

bool CommandSorter::State::operator==(const State& other) const {
  return texture0 == other.texture0 && texture1 == other.texture1 && vertexBuffer == other.vertexBuffer &&
         indexBuffer == other.indexBuffer && textureEnvMode == other.textureEnvMode && blendMode == other.blendMode;
}

// Masking the blend here lets equality, Hash and StateBefore use the byte plainly: 0x12 and 0x02
// both become 2.
CommandSorter::State CommandSorter::StateOf(const DrawCommand& c) {
  return {c.texture0,    c.texture1,       c.vertexBuffer,
          c.indexBuffer, c.textureEnvMode, static_cast<uint8_t>(c.blendMode & 15)};
}

// State::operator== on the commands themselves, without building the states (the hot loop's test).
bool CommandSorter::SameSortState(const DrawCommand& a, const DrawCommand& b) {
  return a.texture0 == b.texture0 && a.texture1 == b.texture1 && a.vertexBuffer == b.vertexBuffer &&
         a.indexBuffer == b.indexBuffer && a.textureEnvMode == b.textureEnvMode &&
         ((a.blendMode ^ b.blendMode) & 15) == 0;
}

bool CommandSorter::StateBefore(const State& a, const State& b) {
  if (a.texture0 != b.texture0) return a.texture0 < b.texture0;
  if (a.texture1 != b.texture1) return a.texture1 < b.texture1;
  if (a.textureEnvMode != b.textureEnvMode) return a.textureEnvMode < b.textureEnvMode;
  if (a.blendMode != b.blendMode) return a.blendMode < b.blendMode;
  if (a.vertexBuffer != b.vertexBuffer) return a.vertexBuffer < b.vertexBuffer;
  return a.indexBuffer < b.indexBuffer;
}

// Decides only where a probe starts. The draw order comes from StateBefore, so collisions cost
// time but do not change the result. The final shift folds high bits into the low ones that the
// table mask keeps.
uint32_t CommandSorter::Hash(const State& s) {
  uint32_t h = s.texture0 * 0x9E3779B1u;
  h ^= (s.texture1 + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= (s.vertexBuffer * 31u + s.indexBuffer) * 0xC2B2AE3Du;
  h ^= (static_cast<uint32_t>(s.textureEnvMode) << 8 | s.blendMode) * 0x27D4EB2Fu;
  return h ^ (h >> 15);
}

// Reinserts each state after doubling, including the one StateId has just added, because a slot
// depends on the mask. stateSlots is rewritten too, or ForgetStates would later clear the wrong
// slots.
void CommandSorter::GrowTable() {
  table.assign(table.empty() ? 64 : table.size() * 2, 0u);
  const uint32_t mask = static_cast<uint32_t>(table.size() - 1);
  for (uint32_t id = 0; id < states.size(); ++id) {
    uint32_t at = Hash(states[id]) & mask;
    while (table[at] != 0) at = (at + 1) & mask;
    table[at] = id + 1;
    stateSlots[id] = at;
  }
}

// Needs a non-empty table, which ForgetStates provides. The probe stops at the matching state or
// at an empty slot, and that empty slot is where a new state goes.
uint32_t CommandSorter::StateId(const DrawCommand& command) {
  const State state = StateOf(command);
  // Neighbours mostly share their state.
  if (lastId < states.size() && states[lastId] == state) return lastId;
  const uint32_t mask = static_cast<uint32_t>(table.size() - 1);
  uint32_t at = Hash(state) & mask;
  for (; table[at] != 0; at = (at + 1) & mask)
    if (states[table[at] - 1] == state) return lastId = table[at] - 1;
  const uint32_t id = static_cast<uint32_t>(states.size());
  states.push_back(state);
  stateSlots.push_back(at);
  table[at] = id + 1;
  // A table at most half full has an empty slot to end each probe: the 33rd state in 64 slots
  // makes 66 > 64 and grows it to 128.
  if (states.size() * 2 > table.size()) GrowTable();
  return lastId = id;
}

// Zeroes just the slots in use, so the cost follows the previous list's states and not the table
// size.
void CommandSorter::ForgetStates() {
  for (uint32_t at : stateSlots) table[at] = 0;
  states.clear();
  stateSlots.clear();
  lastId = 0;
  if (table.empty()) table.assign(64, 0u);
}

// Sorts the ids, then inverts the result: order {2, 0, 1} gives ranks[2] = 0, ranks[0] = 1 and
// ranks[1] = 2. Past 65536 states the ranks wrap, and Sort then ignores the keys built from them.
void CommandSorter::RankStates() {
  order.resize(states.size());
  for (uint32_t id = 0; id < order.size(); ++id) order[id] = id;
  std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return StateBefore(states[a], states[b]); });
  ranks.resize(states.size());
  for (uint32_t rank = 0; rank < order.size(); ++rank) ranks[order[rank]] = static_cast<uint16_t>(rank);
}

bool CommandSorter::BuildKeys(const GrowableArray<DrawCommand>& commands) {
  const uint32_t count = commands.Count();
  entries.resize(count);
  uint32_t id = 0;
  // When first vertices rise with submission, submission order already breaks
  // the ties they would: the key leaves them out and has fewer bytes to sort.
  bool verticesInOrder = true;
  for (uint32_t i = 0; i < count; ++i) {
    // Neighbours mostly share their state: compare with the previous command first.
    if (i > 0) {
      if (!SameSortState(commands[i - 1], commands[i])) id = StateId(commands[i]);
      verticesInOrder = verticesInOrder && commands[i].firstVertex >= commands[i - 1].firstVertex;
    } else {
      id = StateId(commands[i]);
    }
    // key holds the state id for now. Ranks exist only once the whole list has been seen, so the
    // second loop replaces it.
    entries[i] = {id, i};
  }
  RankStates();
  const uint64_t vertexMask = verticesInOrder ? 0 : 0xFFFFFFFFu;
  bool inOrder = true;
  uint64_t previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const DrawCommand& c = commands[i];
    // Layer 1, rank 2 and first vertex 5 give 0x0001000200000005.
    const uint64_t key = static_cast<uint64_t>(c.layer) << 48 | static_cast<uint64_t>(ranks[entries[i].key]) << 32 |
                         (c.firstVertex & vertexMask);
    entries[i].key = key;
    // Equal keys count as in order, since submission order already settles them.
    inOrder = inOrder && key >= previous;
    previous = key;
  }
  return !inOrder;
}

void CommandSorter::RadixSortEntries() {
  // Least significant byte first, each pass stable, so equal keys keep their
  // submission order; bytes equal in every key are skipped.
  uint64_t anyOne = 0, allOnes = ~uint64_t{0};
  for (const Entry& e : entries) {
    anyOne |= e.key;
    allOnes &= e.key;
  }
  // A bit is set here when some key has it and another lacks it.
  const uint64_t varying = anyOne ^ allOnes;
  spare.resize(entries.size());
  for (uint32_t shift = 0; shift < 64; shift += 8) {
    if (((varying >> shift) & 0xFF) == 0) continue;
    uint32_t starts[256] = {};
    for (const Entry& e : entries) ++starts[(e.key >> shift) & 0xFF];
    uint32_t total = 0;
    // Turns counts into start offsets: counts 2, 0, 3 become 0, 2, 2.
    for (uint32_t& start : starts) {
      const uint32_t n = start;
      start = total;
      total += n;
    }
    for (const Entry& e : entries) spare[starts[(e.key >> shift) & 0xFF]++] = e;
    // The next pass must read this pass's output, and after the last swap entries holds the
    // result.
    entries.swap(spare);
  }
}

void CommandSorter::Reorder(GrowableArray<DrawCommand>& commands) {
  RadixSortEntries();
  scratch.resize(entries.size());
  // Writing in place would overwrite commands that later entries still refer to.
  for (uint32_t i = 0; i < entries.size(); ++i) scratch[i] = commands[entries[i].index];
  for (uint32_t i = 0; i < entries.size(); ++i) commands[i] = scratch[i];
}

void CommandSorter::Sort(GrowableArray<DrawCommand>& commands) {
  if (commands.Count() <= 1) return;
  ForgetStates();
  const bool needsReorder = BuildKeys(commands);
  if (states.size() > kMaxRankedStates) {
    // More distinct states than a key can rank: compare the commands themselves.
    std::stable_sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      const State sa = StateOf(a), sb = StateOf(b);
      if (!(sa == sb)) return StateBefore(sa, sb);
      return a.firstVertex < b.firstVertex;
    });
    return;
  }
  if (needsReorder) Reorder(commands);
}
