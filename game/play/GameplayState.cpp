/*
 * Plays one level from entry to outcome: it builds the level's entities, waits out the countdown,
 * steps the flight, records the attempt and turns its end into statistics, ghosts and a screen.
 * StartLevel or StartReplay picks the level before Load names its templates; OnEnter then uploads
 * them and calls StartRun, which rebuilds the level for a fresh attempt. From there Update drives
 * the frames, and runInProgress decides between StepRun and StepIdle. The recording links the
 * parts: StepRun fills it, the outcome methods read it, and it may fly on as a ghost. After a
 * covering screen closes, OnResumed acts on pendingMenuResult.
 */
#include "game/play/GameplayState.h"

#include <cstdio>
#include <cstring>

#include "app/ConfigSource.h"
#include "app/FrameClock.h"
#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/EventScript.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityParallax.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/effects/EntityGrid.h"
#include "game/flight/AnimTarget.h"
#include "game/flight/EntityPointBlackHole.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/LevelCommand.h"
#include "game/play/AchievementRules.h"
#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"
#include "game/replay/DeathRecord.h"
#include "game/replay/ReplayBlob.h"
#include "game/replay/ReplayMotion.h"
#include "online/AchievementsMgr.h"
#include "online/ServerClient.h"

namespace {

constexpr const char* kSharedTemplates[] = {"game_hud",   "game_grid",  "game_earth",
                                            "game_ghost", "game_touch", "game_achievement"};
constexpr int kNoticeAnchorId = 8;  // top centre
constexpr int kCameraWidth = 1024;
constexpr int kCameraHeight = 768;
// The same value as CameraFollow::kRestScale: StartRun sets it on the camera directly while
// cameraFollow is reset, so a difference would show as a jump in zoom at the first StepCamera.
constexpr float kCameraRestScale = 0.5f;

// The SHA-1 of a template's file bytes; all zero (logged) when it cannot be read.
Sha1Digest TemplateFileDigest(FileSystem& fileSystem, const char* templateName) {
  Sha1Digest digest{};
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  const CResourceTemplate* resource = templates ? templates->FindTyped(templateName) : nullptr;
  std::vector<uint8_t> bytes;
  if (!resource || !fileSystem.ReadFile(resource->FileName(), bytes)) {
    Log(kLogGame, kLogWarning, "Level '%s': the template file cannot be read for its digest\n", templateName);
    return digest;
  }
  // The digest covers the raw file bytes, so a changed template file gives replays encoded from
  // then on a different digest.
  return Sha1(bytes.data(), bytes.size());
}

bool TemplateExists(const char* name) {
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  return templates && templates->FindTyped(name);
}

}  // namespace

const char* RunOutcomeName(RunOutcome::Kind kind) {
  switch (kind) {
    case RunOutcome::kSucceeded: return "succeeded";
    case RunOutcome::kFailed: return "failed";
    case RunOutcome::kRestarted: return "restarted";
  }
  return "";
}

GameplayState::GameplayState(Game& game, SceneTemplateSource& templates, FileSystem& fileSystem, ServerClient& server,
                             const GamepadState& gamepad)
    : game(game), templates(templates), fileSystem(fileSystem), server(server), gamepad(gamepad), flight(templates) {}

GameplayState::~GameplayState() { DestroyLevel(); }

std::string GameplayState::LevelTemplateName() const {
  char name[32];
  snprintf(name, sizeof(name), "level_%04d", level);
  return name;
}

// An option missing from the configuration counts as on; only an explicit 0 turns it off.
bool GameplayState::OptionOn(const char* option) const { return GetConfigInt(option, 1) != 0; }

// ---- state operations

void GameplayState::Load() {
  // This list also drives Upload, Unupload and Unload, so those calls stay paired even if the "bg"
  // option changes while the level is loaded.
  loadedTemplates.clear();
  backgroundTemplate.clear();
  loadedTemplates.push_back(LevelTemplateName());
  if (OptionOn("bg")) {
    char own[32], world[32];
    snprintf(own, sizeof(own), "level_%04d_bg", level);
    // The integer division drops the level within the world: 203 / 100 * 100 is 200, so level 203
    // tries "level_0203_bg" first and then "level_0200_bg", the background shared by its world.
    snprintf(world, sizeof(world), "level_%04d_bg", level / 100 * 100);
    if (TemplateExists(own))
      backgroundTemplate = own;
    else if (TemplateExists(world))
      backgroundTemplate = world;
    if (!backgroundTemplate.empty()) loadedTemplates.push_back(backgroundTemplate);
  }
  for (const char* name : kSharedTemplates) loadedTemplates.push_back(name);
  for (const std::string& name : loadedTemplates) templates.Load(name.c_str());
}

void GameplayState::Unload() {
  for (const std::string& name : loadedTemplates) templates.Unload(name.c_str());
  loadedTemplates.clear();
}

void GameplayState::OnEnter() {
  GameState::OnEnter();
  SetCursor(Platform::kGameCursor);
  for (const std::string& name : loadedTemplates) templates.Upload(name.c_str());
  // The camera has to exist before the HUD is attached to its anchors, and both before StartRun,
  // which starts the HUD's countdown and puts the camera on the craft.
  CreateCamera();
  hud.Attach(templates.Instantiate("game_hud"), *camera);
  pendingMenuResult.clear();
  StartRun();
}

void GameplayState::OnEntered() { flight.SetMode(InputMode::kMouse); }

void GameplayState::OnLeave() {
  // The HUD's elements and the notices hang in the camera's tree, which the loop below deletes
  // through root. The HUD therefore lets go of its pointers first, and camera and notices are
  // cleared afterwards.
  hud.Forget();
  DestroyLevel();
  DestroyRemovedEntities();
  while (CEntity* child = root.m_firstChild) {
    // Detaching is what moves root.m_firstChild on to the next child; without it the loop would
    // meet the deleted entity again.
    child->Detach();
    delete child;
  }
  camera = nullptr;
  notices = nullptr;
  for (const std::string& name : loadedTemplates) templates.Unupload(name.c_str());
  SetCursor(Platform::kArrowCursor);
  GameState::OnLeave();
}

void GameplayState::OnCoverStarted() {
  // Must be read before runInProgress is cleared below; OnResumed uses it to tell a paused run
  // from one that had already ended or not yet begun.
  resumableRun = runInProgress;
  flight.ReleasePointer();
  timerRunning = false;
  runInProgress = false;
  hudActive = false;
  SetCursor(Platform::kArrowCursor);
}

void GameplayState::OnResume() { SetCursor(Platform::kGameCursor); }

void GameplayState::OnResumed() {
  hudActive = true;
  // Copied and cleared before it is acted on, so one answer is carried out once and cannot act
  // again at a later resume.
  const std::string result = pendingMenuResult;
  pendingMenuResult.clear();
  if (result == "restart") {
    Restart();
  } else if (result == "menu") {
    LeaveLevel();
  } else if (result == "next") {
    if (IsLastLevelOfWorld(level)) {
      LeaveLevel();
      return;
    }
    // The state leaves and enters again on the next level.
    StartLevel(level + 1);
    game.StateSwitch("game");
  } else if (resumableRun) {
    // Only a run that was going on goes on: an ended run stays ended.
    timerRunning = true;
    runInProgress = true;
  }
}

CEntity* GameplayState::GetCamera() { return camera; }

void GameplayState::SetupView(RenderContext* frame, int /*flags*/, int width, int height) {
  SetupCameras(frame, width, height, 1, 10);
}

void GameplayState::Render(const DrawContext& draw) { Draw(draw.InSlot(1)); }

void GameplayState::CreateCamera() {
  camera = new CEntityCamera();
  camera->m_width = kCameraWidth;
  camera->m_height = kCameraHeight;
  camera->SetPosition({0.0f, 0.0f});
  camera->AttachTo(&root);
  notices = new CEntityScene();
  notices->AttachTo(camera->GetAnchorForId(kNoticeAnchorId));
}

// Does nothing while there is no camera to hang the notice on, or when "notifications" is 0. The
// text is set to a token built from the name: "speed" becomes "#achievement_speed#".
void GameplayState::ShowAchievementNotice(const char* apiName) {
  if (!notices || !apiName || GetConfigInt("notifications", 1) == 0 || !TemplateExists("game_achievement")) return;
  auto* notice = ObjectCast<CEntityScene>(templates.Instantiate("game_achievement"));
  if (!notice) return;
  if (auto* text = ObjectCast<CEntityText>(FindFirstByClass(notice, CEntityText::StaticClass())))
    text->m_string.Set(("#achievement_" + std::string(apiName) + "#").c_str());
  notice->m_layer = GameHud::kHudLayer;
  notice->AttachTo(notices);
  // Run to the end of its timeline, where it stops and is removed.
  if (notice->m_propertyController) notice->m_propertyController->SetTarget(1.0f, false);
  RemoveWhenAnimationEnds(notice);
}

// ---- levels and runs

void GameplayState::StartLevel(int levelNumber) {
  level = levelNumber;
  ghosts.Clear();
  replayMode = false;
  if (OptionOn("best")) ghosts.LoadBestGhost(fileSystem, level);
}

// Prepares a level to be flown by a recording instead of the player. When the blob does not
// decode, it returns false with the level already chosen and replayMode still off.
bool GameplayState::StartReplay(int levelNumber, const std::vector<uint8_t>& blob, const char* label) {
  StartLevel(levelNumber);
  RunRecording replayed;
  if (!DecodeReplay(blob, replayed)) return false;
  ghosts.Clear();
  if (OptionOn("best")) ghosts.LoadBestGhost(fileSystem, level);
  replayed.SetLabel(label ? label : "");
  // Appended after the best ghost because ReadInputFrame takes its motion from ghosts.Last().
  ghosts.Append(replayed);
  replayMode = true;
  return true;
}

// Everything that points into the level's tree lets go before the tree is deleted: the ghosts'
// entities, the flight's grid and level, and grid itself. With no level it stops after that, so
// the destructor may call it again after OnLeave.
void GameplayState::DestroyLevel() {
  ghosts.ForgetEntities();
  flight.SetSpaceGrid(nullptr);
  flight.ForgetLevel();
  grid = nullptr;
  if (!levelRoot) return;
  levelRoot->Detach();
  delete levelRoot;
  levelRoot = nullptr;
}

void GameplayState::StartRun() {
  // 1. A clean slate.
  restartRequested = false;
  DestroyRemovedEntities();
  flight.ReleasePointer();
  hudActive = true;
  timerRunning = false;
  runInProgress = false;
  targetReached = false;
  // The old level goes before the new one is built, but the ghost recordings stay and get new
  // entities from InstanceAll below.
  DestroyLevel();
  // 2. The level's digest goes into the replays made on it.
  const std::string name = LevelTemplateName();
  levelDigest = TemplateFileDigest(fileSystem, name.c_str());
  Log(kLogGame, kLogInfo, "Level '%s' SHA1 is '%s'\n", name.c_str(), DigestToHex(levelDigest).c_str());
  // 3-6. The level, its background, the craft; the countdown starts.
  InstanceLevel();
  InstanceBackground();
  // A level the flight refuses is logged and stays on view. flight.Running() then keeps the clock
  // from starting, and Escape leaves the level instead of pausing.
  if (levelRoot && !flight.StartRun(levelRoot, replayMode))
    Log(kLogGame, kLogError, "Level '%s' cannot be played\n", name.c_str());
  hud.StartCountdown();
  // 7. The camera on the craft, at rest.
  cameraFollow.Reset();
  // The camera is placed before InstanceGrid runs, because the grid takes its starting position
  // from the camera.
  if (camera) {
    camera->SetScale({kCameraRestScale, kCameraRestScale});
    if (CEntity* craft = flight.Craft()) camera->SetPosition(craft->GetWorldPosition());
  }
  // 8. The space grid.
  InstanceGrid();
  // 9. The attempt.
  runTime = 0.0f;
  recording.ClearSamples();
  LevelStats stats(server.UserStore());
  // Counted at the start, so the label is this attempt's own number: with 4 tries stored, the
  // count becomes 5 and the recording is labelled "#5".
  stats.Add(level, "tries", 1);
  char label[16];
  snprintf(label, sizeof(label), "#%d", stats.Get(level, "tries"));
  recording.SetLabel(label);
  // 10-11. The earlier attempts fly along.
  if (flight.Main()) ghosts.InstanceAll(templates, flight.Main());
  ghosts.Update(0.0, flight.Body().GetPosition());
  // Without a countdown to release it, the craft is released at once.
  if (!hud.Intro() && flight.Running()) BeginRunClock();
}

void GameplayState::InstanceLevel() {
  levelRoot = templates.Instantiate(LevelTemplateName().c_str());
  if (levelRoot) levelRoot->AttachTo(&root);
}

// Moves the background's children directly under levelRoot, so they are deleted with the level and
// lie in the tree that Update hands to ApplyParallax. The loop ends because AttachTo takes each
// child out of the background; the emptied container is then deleted.
void GameplayState::InstanceBackground() {
  if (backgroundTemplate.empty() || !levelRoot) return;
  CEntity* background = templates.Instantiate(backgroundTemplate.c_str());
  if (!background) return;
  while (CEntity* child = background->m_firstChild) child->AttachTo(levelRoot);
  delete background;
}

// A replay gets no grid, nor does a level without a main entity to hang it on. The nodes are made
// once the grid stands at the camera, then kicked at the craft's position, and only then does the
// flight get to know the grid.
void GameplayState::InstanceGrid() {
  if (!OptionOn("grid") || replayMode || !flight.Main()) return;
  CEntity* instance = templates.Instantiate("game_grid");
  grid = ObjectCast<CEntityGrid>(instance);
  if (!grid) {
    delete instance;  // not a grid: nothing to show
    return;
  }
  grid->AttachTo(flight.Main());
  if (camera) grid->SetPosition(camera->GetPosition());
  grid->EnsureNodes();
  grid->Kick(flight.Body().GetPosition());
  flight.SetSpaceGrid(grid);
}

// The moment the craft is released: time counts from 0 here, not from StartRun, so the countdown
// costs the player nothing. A script begins with the first release and is not begun again by later
// ones, so it plays on across restarts.
void GameplayState::BeginRunClock() {
  runTime = 0.0f;
  timerRunning = true;
  runInProgress = true;
  if (inputScript && !inputScriptStarted) inputScriptStarted = true;
}

int GameplayState::OnEvent(CEntity* source, CEvent* event) {
  // The countdown releases the craft at its "go" marker, strictly inside its timeline.
  if (ObjectCast<CEventAnimTarget>(event) && source && source == hud.Intro()) {
    auto* intro = ObjectCast<CEntityScene>(source);
    // The time is normalized, so 0 is the start of the countdown's timeline and 1 its end. A
    // target reached at 0.6 releases the craft; one reached at exactly 0 or 1 does not.
    const float t = intro ? intro->GetNormalizedTime() : 0.0f;
    if (t > 0.0f && t < 1.0f && flight.Running()) BeginRunClock();
    return 0;
  }
  return GameState::OnEvent(source, event);
}

int GameplayState::OnCommand(CEntity* source, CEvent* event) {
  auto* script = ObjectCast<CEventScript>(event);
  if (script) ExecuteCommand(script->m_script.Get(), source);
  return 0;
}

// Carries out commands from entity scripts, keys and the pad. "pause" and "restart" need a run in
// progress, so they are ignored during the countdown. "succeeded" only raises a flag that StepRun
// judges after the flight step. Any other text is tried as an animation target command on the
// level's main entity, and is logged if that does not take it either.
void GameplayState::ExecuteCommand(const char* command, CEntity* sender) {
  if (!command) return;
  Log(kLogGame, kLogInfo, "Command: '%s'\n", command);
  if (strcmp(command, "exit") == 0) {
    LeaveLevel();
  } else if (strcmp(command, "pause") == 0) {
    if (runInProgress) PushScreen(kPauseScreen);
  } else if (strcmp(command, "restart") == 0) {
    if (runInProgress) Restart();  // the HUD's restart button, like the R key
  } else if (strcmp(command, "succeeded") == 0) {
    targetReached = true;
  } else if (!RunSetAnimTargetCommand(flight.Main(), sender, command)) {
    Log(kLogGame, kLogVerbose, "Command '%s' is not known here\n", command);
  }
}

void GameplayState::Update() {
  // 1. A requested restart.
  if (restartRequested) StartRun();
  // 2. Housekeeping of the base state (entities whose animation ended), the view.
  DestroyRemovedEntities();
  UpdateView();
  time += g_frameClock.dt;
  FireDueTimers();
  // 3. Pad shortcuts, and a scripted input's events for this frame.
  HandleGamepadShortcuts();
  // Runs before StepRun, so that a scripted press or stick position already counts in this frame's
  // ReadInputFrame.
  PlayScriptFrame();
  const float dt = g_frameClock.dt;
  // 4-5. The run, or the still level around the countdown.
  if (timerRunning) runTime += dt;
  if (runInProgress) {
    StepRun(dt);
  } else {
    StepIdle(dt);
  }
  // 6-7. Camera; the level's backdrop layers and the grid follow it.
  StepCamera(dt);
  if (levelRoot) ApplyParallax(levelRoot);
  if (grid && camera) grid->ScrollTo(camera->GetPosition().x, camera->GetPosition().y);
  // 8. HUD.
  if (hudActive) ShowHud();
  DestroyRemovedEntities();
}

void GameplayState::StepRun(float dt) {
  // Cleared just before the flight step, so only a "succeeded" command raised during this step
  // counts.
  targetReached = false;
  flight.FlightStep(ReadInputFrame(), dt);
  // Sampled before the outcome is judged, so the recording's last time and path length include the
  // step that ended the run.
  if (timerRunning) recording.AddSample(runTime, flight.Body().GetPosition().x, flight.Body().GetPosition().y);
  ghosts.Update(runTime, flight.Body().GetPosition());
  if (EarnsSpeedAchievement(flight.Body().GetVelocity().Length())) UnlockAchievement("speed");
  // The wall is tested first: a step that both hits a wall and reaches the target is a failure.
  if (flight.WallHit()) {
    Fail();
  } else if (targetReached) {
    if (replayMode) {
      EndReplay();
    } else {
      Succeed();
      timerRunning = false;
      runInProgress = false;
    }
  }
}

void GameplayState::StepIdle(float dt) {
  // The countdown and the target keep animating while the level stands still.
  if (CEntity* craft = flight.Craft()) craft->Update(dt);
  if (CEntity* target = flight.Target()) target->Update(dt);
}

// ---- outcomes

void GameplayState::UpdateStats(const char* key) {
  Log(kLogGame, kLogInfo, "UpdateStats: %s\n", key);
  LevelStats stats(server.UserStore());
  stats.Add(level, key, 1);
  stats.Add(level, "total_time", recording.LastTime());
  stats.Add(level, "total_distance", static_cast<int32_t>(recording.PathLength()));
}

void GameplayState::UnlockAchievement(const char* name) {
  // StepRun asks for "speed" at every step that is fast enough; this test keeps the repeats from
  // logging and unlocking again.
  if (!g_achievementsMgr || g_achievementsMgr->IsUnlocked(name)) return;
  Log(kLogGame, kLogInfo, "Setting achievement \"%s\" progress %.2f%%\n", name, 100.0);
  g_achievementsMgr->UnlockAchievement(name);
}

void GameplayState::UnlockAll(const std::vector<std::string>& names) {
  for (const std::string& name : names) UnlockAchievement(name.c_str());
}

bool GameplayState::CraftNearBlackHole() const {
  if (!levelRoot) return false;
  GrowableArray<CEntity*> holes;
  CollectByClass(levelRoot, CEntityPointBlackHole::StaticClass(), holes);
  const Vector2 craft = flight.Body().GetPosition();
  for (CEntity* hole : holes) {
    const Vector2 d = hole->GetWorldPosition() - craft;
    // Squared distances spare a root. The range squared is 576, so a hole 20 units across and 10
    // up counts (400 + 100 = 500), while one exactly 24 away does not.
    if (d.LengthSquared() < kBlackHoleAchievementRange * kBlackHoleAchievementRange) return true;
  }
  return false;
}

// Takes time and distance from the recording, so callers report before they clear the samples.
void GameplayState::ReportOutcome(RunOutcome::Kind kind, bool replay) {
  RunOutcome outcome;
  outcome.level = level;
  outcome.kind = kind;
  outcome.timeMs = recording.LastTime();
  outcome.distance = static_cast<int32_t>(recording.PathLength());
  outcome.replay = replay;
  Log(kLogGame, kLogInfo, "Run: level %d %s time %d ms distance %d\n", level, RunOutcomeName(kind), outcome.timeMs,
      outcome.distance);
  if (outcomeListener) outcomeListener(outcome);
}

void GameplayState::Succeed() {
  // 1-2.
  UpdateStats("succeeded");
  LevelStats stats(server.UserStore());
  const int32_t t = recording.LastTime();
  // Read before SaveBest can replace it, so lastSuccess carries the previous best, or 0 if there
  // was none.
  const int32_t b = stats.Get(level, "best_time");
  // 3. A new best is stored, and flies along from now on.
  if (b == 0 || t < b) {
    ReplayBlob blob;
    if (EncodeReplay(recording, levelDigest, blob) &&
        server.SaveBest(level, t, static_cast<int32_t>(recording.PathLength()), blob.bytes) && OptionOn("best"))
      ghosts.LoadBestGhost(fileSystem, level);
  }
  // 4-5.
  UnlockAll(SuccessAchievements(stats, level, flight.Body().minimumWallDistance));
  flight.Body().SetVelocity({0.0f, 0.0f});
  if (CEntity* craft = flight.Craft()) SetAnimTarget(FindByPath(craft, "beam"), 0, false);
  // 6.
  lastSuccess = {level, t, b};
  ReportOutcome(RunOutcome::kSucceeded);
  PushScreen(kSucceededScreen);
}

void GameplayState::Fail() {
  // 1.
  UpdateStats("failed");
  // After UpdateStats, because the rules expect statistics that already include this failure.
  UnlockAll(FailureAchievements(LevelStats(server.UserStore()), level, CraftNearBlackHole()));
  // 2. The craft stops where it hit.
  flight.Body().SetVelocity({0.0f, 0.0f});
  if (CEntity* craft = flight.Craft()) {
    SetAnimTarget(FindByPath(craft, "beam"), 0, false);
    SetAnimTarget(FindByPath(craft, "velocity"), 0, false);
  }
  // 3-5.
  AppendDeath(fileSystem, level, recording);
  ReportOutcome(RunOutcome::kFailed);
  if (OptionOn("ghosts")) ghosts.Append(recording);
  recording.ClearSamples();
  // Cleared before the screen is pushed, so that OnCoverStarted finds no run to resume.
  timerRunning = false;
  runInProgress = false;
  PushScreen(kFailedScreen);
}

// The end of a watched run: it is reported with the replay mark, but no statistics are counted and
// no best time is saved.
void GameplayState::EndReplay() {
  ReportOutcome(RunOutcome::kSucceeded, true);
  recording.ClearSamples();
  timerRunning = false;
  runInProgress = false;
  PushScreen(kReplayScreen);
  UnlockAchievement("replay");
}

void GameplayState::Restart() {
  UpdateStats("restarts");
  UnlockAll(FailureAchievements(LevelStats(server.UserStore()), level, CraftNearBlackHole()));
  ReportOutcome(RunOutcome::kRestarted);
  // After a failure the recording is already a ghost (or was dropped): no empty ghost.
  if (!recording.Empty()) ghosts.Append(recording);
  recording.ClearSamples();
  // Only requests the restart; the next Update calls StartRun. The level therefore outlives the
  // command or key handler that asked for it, whose sender may be an entity in the tree that
  // StartRun deletes.
  restartRequested = true;
}

void GameplayState::LeaveLevel() { game.StatePop(true, true); }

void GameplayState::PushScreen(const char* name) {
  GameState* screen = game.FindState(name);
  if (!screen) {
    Log(kLogGame, kLogWarning, "GameplayState: no screen \"%s\"\n", name);
    return;
  }
  // No fades: the screen opens with its own animation over the level, and the
  // push ends at once, so its buttons answer from its first frame (a fade-in
  // without a fade-out has nothing to play and would hold the input until it
  // timed out).
  game.StatePush(screen, false, false);
}

// ---- input

// The camera's view of the last frame, which is where the camera still stands.
Vector2 GameplayState::ViewToWorld(Vector2 view) const { return pointerRouter.ViewToUi().TransformPoint(view); }

void GameplayState::HandleFlightPointer(PointerEventType type, float viewX, float viewY) {
  // Kept even when the flight is not listening, because ReadInputFrame and OnPointerCancel use the
  // last position.
  lastPointerView = {viewX, viewY};
  if (replayMode || !flight.Running()) return;
  flight.HandlePointer(type, ViewToWorld(lastPointerView));
}

void GameplayState::OnPointerDown(int /*pointerId*/, float x, float y) {
  // A HUD button takes the press first.
  pointerRouter.Rebuild(&root);
  if (pointerRouter.PointerDown(x, y)) return;
  HandleFlightPointer(kPointerDown, x, y);
}

void GameplayState::OnPointerMove(int pointerId, float x, float y) {
  GameState::OnPointerMove(pointerId, x, y);
  HandleFlightPointer(kPointerMove, x, y);
}

void GameplayState::OnPointerUp(int /*pointerId*/, float x, float y) {
  pointerRouter.Rebuild(&root);
  if (pointerRouter.PointerUp(x, y)) return;
  HandleFlightPointer(kPointerUp, x, y);
}

void GameplayState::OnPointerCancel(int pointerId) {
  GameState::OnPointerCancel(pointerId);
  HandleFlightPointer(kPointerCancel, lastPointerView.x, lastPointerView.y);
}

void GameplayState::OnKeyDown(int keyCode) {
  // Escape pauses; a level that could not start is left instead.
  if (keyCode == kKeyEscape && flight.Running())
    ExecuteCommand("pause", nullptr);
  else if (keyCode == kKeyEscape)
    LeaveLevel();
  else if (keyCode == 'R' && runInProgress)
    Restart();
  else if (keyCode == kKeyBackspace)
    LeaveLevel();  // the keyboard's Back: straight to the menu
}

FlightInputFrame GameplayState::ReadInputFrame() const {
  FlightInputFrame input;
  input.pointerHeld = flight.PointerHeld();
  // Converted anew at every step: the camera moves with the craft, so a pointer held still on the
  // screen points at a different place in the world each time.
  input.pointerWorld = ViewToWorld(lastPointerView);
  const GamepadState& pad = Pad();
  input.gamepadConnected = pad.connected;
  input.firstStick = {pad.leftStickX, pad.leftStickY};
  input.secondStick = {pad.rightStickX, pad.rightStickY};
  // In a replay the recorded motion at runTime is written into the input last, after the pointer
  // and the sticks.
  if (replayMode && !ghosts.Empty()) SetReplayMotion(ghosts.Last(), runTime, input);
  return input;
}

void GameplayState::HandleGamepadShortcuts() {
  const GamepadState& pad = Pad();
  // Only the uncovered state answers, and not during a transition, so a button held over several
  // frames does not push or pop a second time while the first change is running.
  if (!pad.connected || game.TopState() != this || game.TransitionRunning()) return;
  if (!pad.start && !pad.back) return;
  // With both buttons down, start wins and the level is paused, not left.
  if (pad.start)
    ExecuteCommand("pause", nullptr);
  else
    LeaveLevel();
  // The screen change must not count as one long frame.
  MeasureFrameLap();
}

void GameplayState::PlayScriptFrame() {
  if (!inputScript || !inputScriptStarted) return;
  for (const InputScriptEvent& event : inputScript->NextFrame()) ApplyScriptEvent(event);
}

void GameplayState::ApplyScriptEvent(const InputScriptEvent& event) {
  // Pad events change the scripted pad's state and go no further. Pointer and key events enter
  // through Game with the current view size rather than calling this state's handlers directly.
  if (ApplyScriptedPadEvent(event, scriptedPad)) {
    padScripted = true;
    return;
  }
  const int width = static_cast<int>(game.viewWidth);
  const int height = static_cast<int>(game.viewHeight);
  switch (event.kind) {
    case InputScriptEvent::kPointerDown: game.PointerDown(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kPointerMove: game.PointerMove(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kPointerUp: game.PointerUp(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kKeyDown: game.KeyDown(event.keyCode); break;
    case InputScriptEvent::kKeyUp: game.KeyUp(event.keyCode); break;
    default: break;  // pictures are the program's, in a run from the menu
  }
}

// ---- camera and HUD

void GameplayState::StepCamera(float dt) {
  if (!camera) return;
  if (CEntity* craft = flight.Craft()) {
    // Uses the craft's position after this frame's flight step. At 96 units per second the zoom
    // heads for (96 - 64) / 64 = 0.5, which is a scale of 0.5 * 0.3 + 0.5 = 0.65.
    cameraFollow.Step(craft->GetWorldPosition(), flight.Body().GetVelocity(), dt);
    camera->SetPosition(cameraFollow.Position());
    camera->SetScale({cameraFollow.Scale(), cameraFollow.Scale()});
  }
  // Covered by a screen, the HUD stands still but a notice plays to its end.
  if (hudActive)
    camera->Update(dt);
  else if (notices)
    notices->Update(dt);
}

void GameplayState::ShowHud() {
  HudReading reading;
  reading.runTime = runTime;
  if (CEntity* craft = flight.Craft()) reading.craftPosition = craft->GetWorldPosition();
  reading.craftSpeed = flight.Body().GetVelocity().Length();
  reading.warningTarget = flight.WarningTarget();
  reading.replayMode = replayMode;
  // Read from the store every frame, so a newly saved best shows without being handed to the HUD;
  // 0 means the level has none.
  reading.bestTime = LevelStats(server.UserStore()).Get(level, "best_time");
  hud.Show(reading);
}
