#pragma once

class CEntity;

// Runs (or with immediate, jumps) the entity's timeline to its anim target n:
// 0 is the start, n the time of its n-th marker. Nothing for an entity that is
// not a scene or has no controller.
void SetAnimTarget(CEntity* entity, int n, bool immediate);
