#pragma once

#include <string>

#include "app/SceneState.h"

class Game;
class GameplayState;

// A plain screen over the level (pause, failed, succeeded, replay): it shows
// its template and leaves a result for the level when one of its buttons sends
// "restart", "menu", "next" or "continue", or on a key: Escape gives
// escapeResult, Enter and Space give confirmResult, R gives "restart".
class LevelCoverScreen : public SceneState {
 public:
  LevelCoverScreen(Game& game, GameplayState& level, const char* templateName, SceneTemplateSource* templates,
                   const char* escapeResult, const char* confirmResult);

  bool IsOpaque() override { return false; }
  int OnCommand(CEntity* source, CEvent* event) override;
  void OnKeyDown(int keyCode) override;

 private:
  void Leave(const char* result);

  Game& game;
  GameplayState& level;
  std::string escapeResult;
  std::string confirmResult;
};
