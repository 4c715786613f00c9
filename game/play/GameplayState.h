#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "core/Digest.h"
#include "engine/platform/Gamepad.h"
#include "game/flight/FlightWorld.h"
#include "game/play/CameraFollow.h"
#include "game/play/GameHud.h"
#include "game/play/InputScript.h"
#include "game/replay/GhostList.h"
#include "game/replay/RunRecording.h"

class CEntityCamera;
class CEntityGrid;
class FileSystem;
class Game;
class SceneTemplateSource;
class ServerClient;

// How a run ended, as the "Run:" log line and automated runs see it.
struct RunOutcome {
  enum Kind { kSucceeded, kFailed, kRestarted };
  int level = 0;
  Kind kind = kSucceeded;
  int32_t timeMs = 0;    // time of the last recorded sample
  int32_t distance = 0;  // recorded path length, world units
  bool replay = false;   // the end of a watched replay
};
const char* RunOutcomeName(RunOutcome::Kind kind);

// The level being played (the state "game"): it loads the level and the shared
// game templates, runs the flight step every frame of a run, follows the craft
// with the camera, keeps the HUD current, carries out the commands of zones
// and HUD buttons, and decides success and failure. Every outcome updates the
// level's statistics, checks the achievements and records the run; the end
// screens ("failed", "succeeded", "replay") cover it and leave a result.
class GameplayState : public GameState {
 public:
  // The screens pushed over the level; each is a registered state name.
  static constexpr const char* kFailedScreen = "failed";
  static constexpr const char* kSucceededScreen = "succeeded";
  static constexpr const char* kReplayScreen = "replay";
  static constexpr const char* kPauseScreen = "pause";

  // What the level's end screen shows: the level, the run's and the earlier best time.
  struct SucceededResult {
    int level = 0;
    int32_t timeMs = 0;
    int32_t previousBestMs = 0;  // 0: there was none
  };

  // gamepad is the game's polled pad record; every reference outlives the state.
  GameplayState(Game& game, SceneTemplateSource& templates, FileSystem& fileSystem, ServerClient& server,
                const GamepadState& gamepad);
  ~GameplayState() override;

  void Load() override;
  void Unload() override;
  void OnEnter() override;
  void OnEntered() override;
  void OnLeave() override;
  void OnCoverStarted() override;
  void OnResume() override;
  void OnResumed() override;
  void Update() override;
  void SetupView(RenderContext* target, int flags, int width, int height) override;
  void Render(const DrawContext& draw) override;
  CEntity* GetCamera() override;
  int OnEvent(CEntity* source, CEvent* event) override;
  int OnCommand(CEntity* source, CEvent* event) override;
  void OnPointerDown(int pointerId, float x, float y) override;
  void OnPointerMove(int pointerId, float x, float y) override;
  void OnPointerUp(int pointerId, float x, float y) override;
  void OnPointerCancel(int pointerId) override;
  void OnKeyDown(int keyCode) override;

  // The level selection and "next": this level from scratch, its best run as a ghost.
  void StartLevel(int level);
  // A replay blob to watch on level, its ghost labelled label; false (the level
  // is still started) when the blob is not a valid recording.
  bool StartReplay(int level, const std::vector<uint8_t>& blob, const char* label);
  // The covering screen's result: "restart", "menu", "next"; anything else
  // continues a run that was going on when the screen came.
  void SetMenuResult(const char* command) { pendingMenuResult = command ? command : ""; }
  // Shows the in-game notice of a newly unlocked achievement ("game_achievement",
  // its first text set to the language key "#achievement_<name>#"), unless the
  // player turned notifications off or no level is shown.
  void ShowAchievementNotice(const char* apiName);
  // Executes one command as zones and buttons send it.
  void ExecuteCommand(const char* command, CEntity* sender);

  // Automated runs: the input played from the first frame of the first run.
  void SetInputScript(std::unique_ptr<InputScriptPlayer> player) { inputScript = std::move(player); }
  // Sets the window's pointer image by the platform's cursor id (the game's own over a level).
  void SetCursorSetter(std::function<void(int)> setter) { setCursor = std::move(setter); }
  // Called with every outcome, after it was recorded.
  void SetOutcomeListener(std::function<void(const RunOutcome&)> listener) { outcomeListener = std::move(listener); }

  int LevelNumber() const { return level; }
  // False once a level was entered whose run cannot start (no "main", "spawn", craft...).
  bool LevelPlayable() const { return flight.Running(); }
  bool RunInProgress() const { return runInProgress; }
  bool ReplayMode() const { return replayMode; }
  float RunTime() const { return runTime; }
  const RunRecording& Recording() const { return recording; }
  const GhostList& Ghosts() const { return ghosts; }
  const SucceededResult& LastSuccess() const { return lastSuccess; }
  // The craft's entity while a level is shown, else null.
  CEntity* Craft() const { return flight.Craft(); }

 private:
  std::string LevelTemplateName() const;
  bool OptionOn(const char* option) const;

  // Runs.
  void StartRun();
  void DestroyLevel();
  void InstanceLevel();
  void InstanceBackground();
  void InstanceGrid();
  void BeginRunClock();
  void StepRun(float dt);
  void StepIdle(float dt);
  void Succeed();
  void Fail();
  void EndReplay();
  void Restart();
  void LeaveLevel();
  void PushScreen(const char* name);
  void SetCursor(int id) const {
    if (setCursor) setCursor(id);
  }

  // Statistics and achievements.
  void UpdateStats(const char* key);
  void UnlockAchievement(const char* name);
  void UnlockAll(const std::vector<std::string>& names);
  bool CraftNearBlackHole() const;
  void ReportOutcome(RunOutcome::Kind kind, bool replay = false);

  // Input.
  void PlayScriptFrame();
  void ApplyScriptEvent(const InputScriptEvent& event);
  void HandleFlightPointer(PointerEventType type, float viewX, float viewY);
  Vector2 ViewToWorld(Vector2 view) const;
  FlightInputFrame ReadInputFrame() const;
  const GamepadState& Pad() const { return padScripted ? scriptedPad : gamepad; }
  void HandleGamepadShortcuts();

  // Camera and HUD.
  void CreateCamera();
  void StepCamera(float dt);
  void ShowHud();

  Game& game;
  SceneTemplateSource& templates;
  FileSystem& fileSystem;
  ServerClient& server;
  const GamepadState& gamepad;
  FlightWorld flight;
  GameHud hud;
  CameraFollow cameraFollow;
  GhostList ghosts;

  int level = 0;
  std::vector<std::string> loadedTemplates;
  std::string backgroundTemplate;  // empty: none
  Sha1Digest levelDigest{};
  CEntity* levelRoot = nullptr;
  CEntityGrid* grid = nullptr;  // under "main", or none
  CEntityCamera* camera = nullptr;
  CEntity* notices = nullptr;  // holder of the achievement notices, under the camera's top-centre anchor

  bool hudActive = false;
  bool timerRunning = false;
  bool runInProgress = false;
  bool replayMode = false;
  bool restartRequested = false;
  bool targetReached = false;
  bool resumableRun = false;  // a run was in progress when a screen covered the level
  float runTime = 0.0f;
  RunRecording recording;
  std::string pendingMenuResult;
  SucceededResult lastSuccess;

  Vector2 lastPointerView;  // the last pointer position, view coordinates

  std::unique_ptr<InputScriptPlayer> inputScript;
  bool inputScriptStarted = false;
  GamepadState scriptedPad;
  bool padScripted = false;
  std::function<void(const RunOutcome&)> outcomeListener;
  std::function<void(int)> setCursor;
};
