/*
 * Matches the command text, checks who sent it, then has the entity at the parsed path run to the
 * parsed target.
 */
#include "game/flight/LevelCommand.h"

#include <cstdio>

#include "engine/scene/EntityQueries.h"
#include "game/flight/AnimTarget.h"
#include "game/flight/EntityZoneTrigger.h"

bool RunSetAnimTargetCommand(CEntity* main, const CEntity* sender, const char* command) {
  char path[256] = {};
  int n = -1;
  // At most 255 characters plus the terminator fill path.
  if (!command || sscanf(command, "setAnimTarget(%255[^,],%d)", path, &n) != 2) return false;
  if (!ObjectCast<CEntityZoneTrigger>(sender) || path[0] == '\0' || n == -1 || !main) return true;
  SetAnimTarget(FindByPath(main, path), n, false);
  return true;
}
