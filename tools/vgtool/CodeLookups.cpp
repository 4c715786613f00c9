#include "tools/vgtool/CodeLookups.h"

// The templates the start sequence, the fade transition, the intro screen and
// the main menu load. Rows are added here as the code looks up more.
//
// | template   | lookup                             | used by                                        |
// |------------|------------------------------------|------------------------------------------------|
// | intro      | root scene, controller, "." parent | StateTransition through SceneFadeDriver (fade 0) |
// | black      | root scene, controller, "." parent | StateTransition through SceneFadeDriver (fade 1) |
// | intro_game | root scene, controller, "." parent | SceneState "intro" (waits for the end)          |
// | menu_main  | root scene, controller, "." parent | SceneState "menu" (station arrivals)            |
// | menu_main  | first CEntityCamera                | SceneState::GetCamera (the menu camera)         |
// | game_hud   | hud_top/..., warning, intro, replay | the gameplay state's HUD                        |
// | game_earth | beam, glow, velocity               | the flight step's craft visuals                 |
// | game_ghost | first CEntityText                  | the ghost's label                               |
// | level_0101..0104 | main, main/spawn, first CEntityZoneTarget | the flight step and the level verdict |
const CodeLookup kCodeLookups[] = {
    {"intro", CodeLookup::Kind::NotifyingSceneRoot, "", "CEntityScene",
     "StateTransition fade visual 0, SceneFadeDriver"},
    {"black", CodeLookup::Kind::NotifyingSceneRoot, "", "CEntityScene",
     "StateTransition fade visual 1, SceneFadeDriver"},
    {"intro_game", CodeLookup::Kind::NotifyingSceneRoot, "", "CEntityScene", "SceneState \"intro\""},
    {"menu_main", CodeLookup::Kind::NotifyingSceneRoot, "", "CEntityScene", "SceneState \"menu\""},
    {"menu_main", CodeLookup::Kind::FirstOfClass, "CEntityCamera", "CEntityCamera", "SceneState::GetCamera"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/time", "CEntityText", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/x", "CEntityText", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/y", "CEntityText", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/best", "CEntityScene", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/best/best", "CEntityText", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "hud_top/velocity", "CEntityScene", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "warning", "CEntityScene", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "intro", "CEntityScene", "gameplay HUD"},
    {"game_hud", CodeLookup::Kind::Path, "replay", "CEntityScene", "gameplay HUD"},
    {"game_earth", CodeLookup::Kind::Path, "beam", "CEntityScene", "FlightWorld craft visuals"},
    {"game_earth", CodeLookup::Kind::Path, "glow", "CEntity", "FlightWorld craft visuals"},
    {"game_earth", CodeLookup::Kind::Path, "velocity", "CEntityScene", "FlightWorld craft visuals"},
    {"game_ghost", CodeLookup::Kind::FirstOfClass, "CEntityText", "CEntityText", "ghost label"},
    {"level_0101", CodeLookup::Kind::Path, "main", "CEntityScene", "FlightWorld::StartRun"},
    {"level_0101", CodeLookup::Kind::Path, "main/spawn", "CEntityPlacable", "FlightWorld::StartRun"},
    {"level_0101", CodeLookup::Kind::FirstOfClass, "CEntityZoneTarget", "CEntityZoneTarget", "FlightWorld::StartRun"},
    {"level_0102", CodeLookup::Kind::Path, "main", "CEntityScene", "FlightWorld::StartRun"},
    {"level_0102", CodeLookup::Kind::Path, "main/spawn", "CEntityPlacable", "FlightWorld::StartRun"},
    {"level_0102", CodeLookup::Kind::FirstOfClass, "CEntityZoneTarget", "CEntityZoneTarget", "FlightWorld::StartRun"},
    {"level_0103", CodeLookup::Kind::Path, "main", "CEntityScene", "FlightWorld::StartRun"},
    {"level_0103", CodeLookup::Kind::Path, "main/spawn", "CEntityPlacable", "FlightWorld::StartRun"},
    {"level_0103", CodeLookup::Kind::FirstOfClass, "CEntityZoneTarget", "CEntityZoneTarget", "FlightWorld::StartRun"},
    {"level_0104", CodeLookup::Kind::Path, "main", "CEntityScene", "FlightWorld::StartRun"},
    {"level_0104", CodeLookup::Kind::Path, "main/spawn", "CEntityPlacable", "FlightWorld::StartRun"},
    {"level_0104", CodeLookup::Kind::FirstOfClass, "CEntityZoneTarget", "CEntityZoneTarget", "FlightWorld::StartRun"},
};

const size_t kCodeLookupCount = sizeof(kCodeLookups) / sizeof(kCodeLookups[0]);
