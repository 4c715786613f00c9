#pragma once

#include <cstdint>
#include <vector>

#include "core/GrowableArray.h"
#include "engine/render/DrawCommand.h"

// Orders one slot's commands by layer, then by draw state (first texture,
// second texture, combine mode, blend, vertex buffer, index buffer), then by
// first vertex; commands equal in all of these keep their submission order.
// Each command gets a 64-bit key (layer, the rank of its state among the
// frame's distinct states, first vertex), so a list already in order costs
// two passes and is left untouched; others are ordered by a radix sort of the
// keys' varying bytes. The scratch is kept between frames.
class CommandSorter {
 public:
  void Sort(GrowableArray<DrawCommand>& commands);

 private:
  struct State {
    uint32_t texture0;
    uint32_t texture1;
    uint32_t vertexBuffer;
    uint32_t indexBuffer;
    uint8_t textureEnvMode;
    uint8_t blendMode;  // low 4 bits only
    bool operator==(const State& other) const;
  };
  struct Entry {
    uint64_t key;
    uint32_t index;
  };
  static State StateOf(const DrawCommand& command);
  static bool SameSortState(const DrawCommand& a, const DrawCommand& b);
  static bool StateBefore(const State& a, const State& b);
  static uint32_t Hash(const State& state);
  // The id of the command's state in order of first appearance this sort.
  uint32_t StateId(const DrawCommand& command);
  void ForgetStates();
  void GrowTable();
  // ranks[id]: the place of state id among all the distinct states.
  void RankStates();
  // Fills entries with the keys; false when they are already in order.
  bool BuildKeys(const GrowableArray<DrawCommand>& commands);
  void RadixSortEntries();
  void Reorder(GrowableArray<DrawCommand>& commands);

  std::vector<State> states;
  uint32_t lastId = 0;               // the id StateId returned last
  std::vector<uint32_t> table;       // open addressing: state id + 1, 0 empty
  std::vector<uint32_t> stateSlots;  // the table slot of each state, to empty it again
  std::vector<uint32_t> order;
  std::vector<uint16_t> ranks;
  std::vector<Entry> entries;
  std::vector<Entry> spare;  // the radix passes' other buffer
  std::vector<DrawCommand> scratch;
};
