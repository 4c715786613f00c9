#pragma once

class CEntity;
class CEntityButton;

// Small helpers the menu screens use on their template instances. Each does
// nothing when the entity it needs is missing.

// Formats into the text entity at path below root (at most 511 characters).
void SetMenuText(CEntity* root, const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Runs (or jumps) the scene at path below root to marker (0: time 0).
void AnimateMenuScene(CEntity* root, const char* path, int marker, bool animate);
// The same for the entity itself when it is a scene.
void AnimateScene(CEntity* scene, int marker, bool animate);
// The first button below entity, depth first; null when none.
CEntityButton* FirstButtonBelow(CEntity* entity);
// Sets the visibility of the renderable at path below root.
void SetMenuVisible(CEntity* root, const char* path, bool visible);
