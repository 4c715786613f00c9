#pragma once

class CEntity;

// The level's own command that changes the world: "setAnimTarget(<path>,<n>)"
// runs the entity at path below "main" to anim target n. Only trigger and target
// zones (and their subclasses) may send it; a text that does not parse, an empty
// path, n = -1 or a path that finds nothing is ignored. Returns whether command
// has that form (whether or not it was carried out), so callers know it is taken.
bool RunSetAnimTargetCommand(CEntity* main, const CEntity* sender, const char* command);
