#include "engine/render/RenderStatsReporter.h"

#include "core/LogSystem.h"

bool RenderStatsReporter::AddFrame(const RenderCounters& frame, double nowSeconds) {
  if (periodStart < 0.0) periodStart = nowSeconds;
  sum.commandsSubmitted += frame.commandsSubmitted;
  sum.commandsMerged += frame.commandsMerged;
  sum.drawCalls += frame.drawCalls;
  sum.stateRuns += frame.stateRuns;
  sum.vertices += frame.vertices;
  sum.textureBinds += frame.textureBinds;
  sum.blendChanges += frame.blendChanges;
  sum.droppedDraws += frame.droppedDraws;
  ++frames;
  if (nowSeconds - periodStart < 1.0) return false;
  Log(kLogRender, kLogInfo,
      "RenderStats: %u frames, per frame: %u commands, %u after merge, %u draw calls, %u state runs, %u vertices, "
      "%u texture binds, %u blend changes, %u dropped\n",
      frames, sum.commandsSubmitted / frames, sum.commandsMerged / frames, sum.drawCalls / frames,
      sum.stateRuns / frames, sum.vertices / frames, sum.textureBinds / frames, sum.blendChanges / frames,
      sum.droppedDraws / frames);
  sum = RenderCounters{};
  frames = 0;
  periodStart = nowSeconds;
  return true;
}
