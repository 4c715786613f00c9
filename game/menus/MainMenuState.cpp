/*
 * Runs the menu screen around one number, the selected station, which SelectWorld validates,
 * stores and turns into UI flags and a camera animation target. Pad, keys, swipes and button
 * scripts all end in SelectWorld, Play or a screen push. When the scene's animation ends, OnEvent
 * calls OnCameraArrived, which shows either the lock sign or the info panel. OnEnter has to find
 * the camera, the HUD parts and the info buttons before its first SelectWorld, and OnLeave drops
 * those pointers again. Update refreshes the HUD in every call but reads the pad only while the
 * menu is on top and no transition runs.
 */
#include "game/menus/MainMenuState.h"

#include <cstring>
#include <ctime>

#include "app/ConfigSource.h"
#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "app/StateTransition.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/EventScript.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/UiVariables.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "engine/text/TextFont.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/EntityButton.h"
#include "game/menus/MenuServices.h"
#include "game/menus/ScoresState.h"
#include "game/menus/WorldProgress.h"
#include "game/play/LevelStats.h"

namespace {

constexpr const char* kHudTemplate = "menu_hud";
constexpr int kHudLayer = 1000;

void SetFlag(const char* key, bool value) { UiVariables().SetIntAt(key, value ? 1 : 0); }

}  // namespace

MainMenuState::MainMenuState(MenuServices& services)
    : SwipeSceneState("menu_main", &services.templates),
      services(services),
      levelSelection(std::make_unique<ScoresState>(services)) {
  // Restores the station SelectWorld saved last. A stored -1 or 9 lies outside 0..8 and falls back
  // to the title page.
  world = GetConfigInt("world", 0);
  if (world < 0 || world >= kStationCount) world = 0;
}

MainMenuState::~MainMenuState() = default;

// The level selection is pushed by pointer and not found by name, so this state passes its own
// load, upload, unupload and unload steps on to it.
void MainMenuState::Load() {
  SceneState::Load();
  levelSelection->Load();
  services.templates.Load(kHudTemplate);
}

void MainMenuState::Unload() {
  services.templates.Unload(kHudTemplate);
  levelSelection->Unload();
  SceneState::Unload();
}

void MainMenuState::OnEnter() {
  SceneState::OnEnter();
  levelSelection->Upload();
  services.templates.Upload(kHudTemplate);
  // Without a camera there are no anchors, so MoveHudToCamera then keeps no part of the HUD.
  CEntity* found = GetCamera();
  camera = found ? ObjectCast<CEntityCamera>(found) : nullptr;
  if (CEntity* hud = services.templates.Instantiate(kHudTemplate)) {
    // The paths start at the HUD instance, so they must be resolved before MoveHudToCamera takes
    // it apart.
    timeText = ObjectCast<CEntityText>(FindByPath(hud, "hud_top/time"));
    dateText = ObjectCast<CEntityText>(FindByPath(hud, "hud_top/date"));
    nameText = ObjectCast<CEntityText>(FindByPath(hud, "hud_top/name/*/name"));
    // Read before any fitting: FitHudName multiplies this scale by its shrink factor, and reading
    // it back later would compound the shrinking.
    if (nameText) nameScale = nameText->GetScale();
    padSign = ObjectCast<CEntityPlacable>(FindByPath(hud, "hud_top/name/*/xbox"));
    // The text entity is new, so an unchanged player name must still be set and fitted once.
    fittedName.clear();
    hudTop = FindByPath(hud, "hud_top");
    MoveHudToCamera(hud);
  }
  infoButtons.Clear();
  GrowableArray<CEntity*> buttons;
  CollectByClass(&root, CEntityButton::StaticClass(), buttons);
  for (uint32_t i = 0; i < buttons.Count(); ++i) {
    auto* button = ObjectCast<CEntityButton>(buttons[i]);
    // The button's name tells the info screen which panel to show, so buttons without one are left
    // out and SelectWorld does not switch them.
    if (button && button->m_name.Get()[0] && strcmp(button->m_tapCommand.Get(), "info") == 0)
      infoButtons.Append(button);
  }
  SelectWorld(world, false);
  SetFlag("menu/main/info", true);
  padLatch.Arm(services.gamepad);
  if (services.screenView) services.screenView("menu");
  if (services.menuShown) services.menuShown();
}

// The HUD's screen-fixed parts (direct children with ids 1..9) go to the
// camera's anchors; the rest of the instance goes.
void MainMenuState::MoveHudToCamera(CEntity* hud) {
  for (CEntity* child = hud->m_firstChild; child;) {
    // Fetched first, because detaching the child takes it out of this sibling list.
    CEntity* next = child->m_nextSibling;
    CEntityScene* anchor = camera ? camera->GetAnchorForId(child->m_id) : nullptr;
    if (anchor && child->m_id <= kStationCount) {
      child->Detach();
      // The part now sits exactly on its anchor; its place within the template no longer counts.
      if (auto* placable = ObjectCast<CEntityPlacable>(child)) placable->SetPosition(Vector2());
      if (auto* renderable = ObjectCast<CEntityRenderable>(child)) renderable->m_layer = kHudLayer;
      child->AttachTo(anchor);
    } else if (child == hudTop) {
      // This part stays in the instance and is deleted with it below, so the pointers to it and
      // into it must go or UpdateHud would write to freed entities.
      hudTop = nullptr;
      timeText = dateText = nameText = nullptr;
      padSign = nullptr;
    }
    child = next;
  }
  delete hud;
}

void MainMenuState::OnEntered() {
  // Runs on every entry, so the name of a finished world, such as "world_03" for 3, is reported
  // again each time.
  for (int w = 1; w <= 8; ++w) {
    if (!IsWorldComplete(w)) continue;
    char name[16];
    snprintf(name, sizeof(name), "world_%02d", w);
    if (services.unlockAchievement) services.unlockAchievement(name);
  }
  if (world == 0) SelectWorld(1, true);
}

void MainMenuState::OnLeave() {
  levelSelection->Unupload();
  services.templates.Unupload(kHudTemplate);
  camera = nullptr;
  timeText = dateText = nameText = nullptr;
  padSign = nullptr;
  hudTop = nullptr;
  infoButtons.Clear();
  SceneState::OnLeave();
}

void MainMenuState::OnResume() {
  SetFlag("menu/main/info", true);
  padLatch.Arm(services.gamepad);
  if (services.screenView) services.screenView("menu");
}

void MainMenuState::OnResumed() {
  if (world == 0) SelectWorld(1, true);
}

void MainMenuState::OnCoverStarted() { SetFlag("menu/main/info", false); }

bool MainMenuState::IsWorldComplete(int w) const {
  LevelStats stats(services.userStore);
  return WorldProgress(stats).IsWorldComplete(w);
}

bool MainMenuState::IsStationOpen(int station) const {
  // The title page counts as not open; callers that let it be played or left test for station 0
  // themselves.
  if (station == 0) return false;
  LevelStats stats(services.userStore);
  return WorldProgress(stats).IsWorldOpen(station);
}

void MainMenuState::SelectWorld(int station, bool animate) {
  if (station < 0 || station >= kStationCount) return;
  const bool open = IsStationOpen(station);
  // The title page gives prev off, next and play on; a locked station 3 gives prev on, next and
  // play off; an open station 8 gives prev and play on, next off.
  SetFlag("menu/main/prev", station >= 1);
  SetFlag("menu/main/next", station == 0 || (station < 8 && open));
  SetFlag("menu/main/play", station == 0 || open);
  // Both signs stay off while the camera travels; OnCameraArrived turns one of them on.
  SetFlag("menu/main/info", false);
  SetFlag("menu/main/locked", false);
  for (uint32_t i = 0; i < infoButtons.Count(); ++i) infoButtons[i]->m_enabled = open;
  world = station;
  if (auto* scene = instance ? ObjectCast<CEntityScene>(instance) : nullptr) scene->SetAnimTarget(station, !animate);
  // A jump does not wait for the animation's end event, so the arrival is handled here.
  if (!animate) OnCameraArrived();
  SetConfigInt("world", station);
}

// The camera stopped: the lock sign or the info panel of the station it shows.
void MainMenuState::OnCameraArrived() {
  auto* scene = instance ? ObjectCast<CEntityScene>(instance) : nullptr;
  if (!scene || !scene->m_propertyController) return;
  const CPropertyController& controller = *scene->m_propertyController;
  for (int station = 0; station < kStationCount; ++station) {
    // The station comes from where the animation stands, not from the selected world. Between two
    // markers nothing matches, and the flags stay as they are.
    if (controller.MarkerTime(station) != controller.time) continue;
    const bool open = station == 0 || IsStationOpen(station);
    SetFlag("menu/main/locked", !open);
    SetFlag("menu/main/info", open);
    return;
  }
}

void MainMenuState::Play() {
  if (world == 0) {
    if (StateTransition* transition = services.game.Transition()) transition->UseFadeVisual(1);
    if (GameState* intro = services.game.FindState("intro")) services.game.StatePush(intro, true, true);
    return;
  }
  if (!IsStationOpen(world)) return;
  // One screen serves as level selection and statistics, so the mode is set before each push.
  levelSelection->SetMode(ScoresState::kLevelSelection);
  services.game.StatePush(levelSelection.get(), false, false);
  levelSelection->SetWorld(world);
}

void MainMenuState::OpenStatistics() {
  levelSelection->SetMode(ScoresState::kStatistics);
  services.game.StatePush(levelSelection.get(), false, false);
  // Statistics start at world 1 when opened from the title page, which has none.
  levelSelection->SetWorld(world < 1 ? 1 : world);
}

void MainMenuState::PushScreen(const char* name) {
  GameState* screen = services.game.FindState(name);
  if (!screen) {
    Log(kLogGame, kLogWarning, "Menu: no screen \"%s\" to open\n", name);
    return;
  }
  services.game.StatePush(screen, false, false);
}

void MainMenuState::RunCommand(const char* command, CEntity* source) {
  // The ends need no check here: prev on station 0 asks for -1 and next on station 8 for 9, and
  // SelectWorld ignores both.
  if (strcmp(command, "prev") == 0)
    SelectWorld(world - 1, true);
  else if (strcmp(command, "next") == 0)
    SelectWorld(world + 1, true);
  else if (strcmp(command, "play") == 0)
    Play();
  else if (strcmp(command, "stats") == 0)
    OpenStatistics();
  else if (strcmp(command, "options") == 0 || strcmp(command, "name") == 0)
    PushScreen(command);
  else if (strcmp(command, "info") == 0) {
    // The info screen shows the panel the pressed button names.
    UiVariables().SetStringAt("menu/info/panel", source ? source->m_name.Get() : "");
    // The panel name is written before the push, so it is in place when the info screen comes in.
    PushScreen("info");
  } else if (strcmp(command, "exit") == 0)
    services.game.quit = true;
}

int MainMenuState::OnEvent(CEntity* source, CEvent* event) {
  if (const auto* script = ObjectCast<CEventScript>(event)) {
    RunCommand(script->m_script.Get(), source);
    return 0;
  }
  // Only the end of the menu scene's own animation means the camera has arrived; other entities'
  // animation ends go to the base class.
  if (ObjectCast<CEventAnimEnd>(event) && instance && source == instance) {
    OnCameraArrived();
    return 0;
  }
  return SceneState::OnEvent(source, event);
}

bool MainMenuState::OnTop() const { return services.game.TopState() == this && !services.game.TransitionRunning(); }

void MainMenuState::Update() {
  // Unlike OnTop, this stays set during a transition as long as the menu is the top state.
  SetFlag("menu/main/focus", services.game.TopState() == this);
  UpdateHud();
  if (OnTop()) HandlePad();
  SceneState::Update();
}

void MainMenuState::UpdateHud() {
  const time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[128];
  // strftime returns 0 when the result does not fit, and the buffer is then undefined, so the old
  // text stays.
  if (timeText && strftime(text, sizeof(text), "%X", &local) > 0) timeText->m_string.Set(text);
  if (dateText && strftime(text, sizeof(text), "%x", &local) > 0) dateText->m_string.Set(text);
  if (!nameText) return;
  const char* shown = services.playerName ? services.playerName() : nullptr;
  const char* name = shown && shown[0] ? shown : "Anonymous";
  // Measured again only when the name changes, not in every frame.
  if (fittedName == name) return;
  nameText->m_string.Set(name);
  // Remembered only after a successful fit, so a font that is not usable yet is tried again in the
  // next frame.
  if (FitHudName(nameText)) fittedName = name;
}

// A name wider than the HUD's slot (540 units at the template's scale of one)
// is shrunk to fit, and the pad sign stays just left of the name's start.
bool MainMenuState::FitHudName(CEntityText* name) {
  constexpr float kWidestName = 540.0f;
  const TextFont font = DescribeFont(name->m_font.Get());
  if (!font.Usable()) return false;
  const float width = TextLayout::LineWidth(font, name->DisplayedString()) * font.scale;
  // A width of 720 gives 540 / 720 = 0.75, and the pad sign goes to 0.75 x -180 - 16 = -151. A
  // width of 400 keeps the scale and puts the sign at -116.
  const float shrink = width > kWidestName ? kWidestName / width : 1.0f;
  name->SetScale(nameScale * shrink);
  if (padSign) padSign->SetPosition(Vector2(shrink * (-width / 4.0f) - 16.0f, 0.0f));
  return true;
}

// The pad, at most one handled input every 200 ms.
void MainMenuState::HandlePad() {
  const GamepadState& pad = services.gamepad;
  const uint64_t now = services.nowMs();
  // With a stamp of 1000, input counts again from 1200 on. Adding to the stamp instead of
  // subtracting it from now avoids unsigned wraparound when the stamp is the later one.
  if (!pad.connected || !padLatch.Open(pad) || now < services.activityStamp + kPadRepeatMs) return;
  const bool open = IsStationOpen(world);
  // A recognised button counts as handled even if it changes nothing, such as right on a locked
  // world, and starts the wait anew.
  bool handled = true;
  if (pad.padLeft || pad.leftShoulder)
    SelectWorld(world - 1, true);
  else if (pad.padRight || pad.rightShoulder) {
    if (world == 0 || open) SelectWorld(world + 1, true);
  } else if (pad.start || pad.releasedA)
    Play();
  else if (pad.releasedB) {
    // B only steps back from a locked world beyond the first; on an open one it has no effect.
    if (world > 1 && !open) SelectWorld(world - 1, true);
  } else if (pad.back) {
    // Open is false on the title page too, so the options and name screens cannot be reached from
    // there by pad.
    if (open) PushScreen("options");
  } else if (pad.releasedY) {
    if (open) PushScreen("name");
  } else
    handled = false;
  if (handled) services.activityStamp = now;
}

// The keyboard works without a pad: each key press is one move.
void MainMenuState::OnKeyDown(int keyCode) {
  if (!OnTop()) return;
  const bool open = IsStationOpen(world);
  if (keyCode == kKeyLeft)
    SelectWorld(world - 1, true);
  else if (keyCode == kKeyRight) {
    if (world == 0 || open) SelectWorld(world + 1, true);
  } else if (keyCode == kKeyEnter)
    Play();
  else
    return;
  // Key presses do not wait for the stamp themselves, but they hold the pad off for the next 200
  // ms. Other keys return before this and leave it alone.
  services.activityStamp = services.nowMs();
}

void MainMenuState::OnSwipe(SwipeRecognizer::Direction direction) {
  if (direction == SwipeRecognizer::kRight)
    SelectWorld(world + 1, true);
  else if (direction == SwipeRecognizer::kLeft)
    SelectWorld(world - 1, true);
}
