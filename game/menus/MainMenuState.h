#pragma once

#include <memory>
#include <string>

#include "core/GrowableArray.h"
#include "core/Vector2.h"
#include "game/menus/PadReleaseLatch.h"
#include "game/menus/SwipeSceneState.h"

class CEntityButton;
class CEntityCamera;
class CEntityPlacable;
class CEntityText;
class ScoresState;
struct MenuServices;

// The main menu ("menu"): the camera travels between the title page (station
// 0) and the eight worlds; "play" opens a world's level selection (a private
// scores screen) or, on the title page, the intro. Moves come from the
// buttons, the arrow keys, the pad and horizontal swipes; the menu flags
// "menu/main/*" of the UI variables tell the template what to show.
class MainMenuState : public SwipeSceneState {
 public:
  static constexpr int kStationCount = 9;
  static constexpr uint64_t kPadRepeatMs = 200;

  explicit MainMenuState(MenuServices& services);
  ~MainMenuState() override;

  void Load() override;
  void Unload() override;
  void OnEnter() override;
  void OnEntered() override;
  void OnLeave() override;
  void OnResume() override;
  void OnResumed() override;
  void OnCoverStarted() override;
  void Update() override;
  int OnEvent(CEntity* source, CEvent* event) override;
  void OnKeyDown(int keyCode) override;

  // Shows a station (0..8; others change nothing) and sets the flags; animate
  // glides the camera there, otherwise it jumps.
  void SelectWorld(int station, bool animate);
  bool IsWorldComplete(int world) const;
  bool IsStationOpen(int station) const;
  // Opens the level selection of an open world, the intro from the title
  // page; nothing for a closed world.
  void Play();
  // Pushes a screen by name without fades; a missing screen is logged.
  void PushScreen(const char* name);

  int World() const { return world; }
  ScoresState& LevelSelection() { return *levelSelection; }

 private:
  void OnSwipe(SwipeRecognizer::Direction direction) override;
  void RunCommand(const char* command, CEntity* source);
  void OnCameraArrived();
  void HandlePad();
  bool OnTop() const;
  void MoveHudToCamera(CEntity* hud);
  void UpdateHud();
  // False when the name's font cannot be measured yet.
  bool FitHudName(CEntityText* name);
  void OpenStatistics();

  MenuServices& services;
  std::unique_ptr<ScoresState> levelSelection;
  int world = 0;
  CEntityCamera* camera = nullptr;
  CEntityText* timeText = nullptr;
  CEntityText* dateText = nullptr;
  CEntityText* nameText = nullptr;
  CEntityPlacable* padSign = nullptr;  // the pad sign left of the name
  Vector2 nameScale;  // the name's scale as the HUD template gives it
  std::string fittedName;  // the name the HUD was last fitted to
  CEntity* hudTop = nullptr;
  GrowableArray<CEntityButton*> infoButtons;
  PadReleaseLatch padLatch;
  const char* pendingInfoPanel = nullptr;
};
