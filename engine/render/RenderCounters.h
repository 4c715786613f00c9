#pragma once

#include <cstdint>

// What one frame cost, reset by ResetFrame and complete after ExecuteFrame.
struct RenderCounters {
  uint32_t commandsSubmitted = 0;  // AddCommand calls
  uint32_t commandsMerged = 0;     // commands left after merging, when the frame is executed
  uint32_t drawCalls = 0;          // glDrawElements issued
  // Runs of neighbouring commands with one visible state (textures, combine mode, blend,
  // primitive kind) in each slot's draw order: the fewest draws the frame can take.
  uint32_t stateRuns = 0;
  uint32_t vertices = 0;      // vertices allocated in the vertex stream
  uint32_t textureBinds = 0;  // glBindTexture calls
  uint32_t blendChanges = 0;  // glBlendFunc calls
  uint32_t droppedDraws = 0;  // allocations or commands refused because a limit was reached
};
