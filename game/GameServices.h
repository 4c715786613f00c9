#pragma once

#include "app/MainLoop.h"
#include "app/RenderSystemFrameRenderer.h"
#include "app/ResourceTemplateSource.h"
#include "app/SceneFadeDriver.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderStatsReporter.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceFolder.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/DebugTextRenderer.h"
#include "game/SoundEventPlayback.h"

class CResourceFont;

// The services the game object owns, started and stopped in one place and in
// one order. Each slot is where its service is created; slots without their
// service yet do nothing.
class GameServices : public LoopServices {
 public:
  struct ResourceFolder {
    const char* folder;
    const char* masks[4];  // unused entries are null
    ResourceLoader loader;
    float rescanSeconds;
  };
  static constexpr int kResourceFolderCount = 7;
  // The resource folders, their file masks and rescan intervals, in scan order.
  static const ResourceFolder kResourceFolders[kResourceFolderCount];

  // The resource managers and the data folders' first scan, which need no
  // window: run early, they let resources load while the window opens. Start
  // runs them in its place when they have not run.
  void StartResources();
  // What needs no window, for a worker while the window opens: the above, the
  // opening of the sound device (a connection to the sound server) and the
  // render system's index patterns.
  void StartBeforeWindow();
  // Starts every service in its order; without a graphics context the render
  // system runs its command path only (headless runs and tests).
  void Start(bool hasGraphicsContext);
  // Stops what Start started, in the order the game's shutdown needs.
  void StopMusicSource();
  void ShutdownAfterStates();

  // Between frames: each data folder rescans one mask per slice of its period
  // and reloads what changed, so edited files show without a restart.
  void RescanResources(float dt);
  // The background loader suspends the rescans while its worker reads resources.
  void SetResourceRescanSuspended(bool suspended) { resourceFolders.SetRescanSuspended(suspended); }
  const ResourceFolderList& ResourceFolders() const { return resourceFolders; }

  void UpdateMusic() override;
  void UpdateSound() override;
  void AfterFrameDrawn() override;

  // Logs the render counters once per second ("--stats").
  void EnableRenderStats() { renderStatsEnabled = true; }
  // Draws the entities' axes and world bounds and the shapes' and widgets' areas ("--debug-draw").
  void EnableDebugDraw();
  RenderSystem& Renderer() { return renderSystem; }
  SoundSystem& Sounds() { return soundSystem; }
  MusicPlayer& Music() { return musicPlayer; }
  RenderContext& Frame() { return renderContext; }
  FrameRenderer* FrameDrawer() { return frameDrawerStarted ? &frameRenderer : nullptr; }
  // The template resources the screens show, and the transition's fade visuals.
  SceneTemplateSource* Templates() { return &templateSource; }
  FadeVisualDriver* FadeVisuals() { return &fadeDriver; }

 private:
  void StartRenderSystem();
  void StartSoundSystem();
  void StartMusicSource();
  void StartSoundChannels();
  void StartResourceRegistry();
  void StartFrameDrawer();
  void AddResourceFoldersAndScan();
  void StartDebugText();
  void LoadBuiltInFonts();

  RenderSystem renderSystem;
  SoundSystem soundSystem;
  MusicPlayer musicPlayer;
  SoundEventPlayback soundEvents{soundSystem};
  RenderContext renderContext;
  RenderSystemFrameRenderer frameRenderer{renderSystem};
  RenderStatsReporter renderStats;
  ResourceTemplateSource templateSource;
  SceneFadeDriver fadeDriver;
  ResourceFolderList resourceFolders;
  CResourceFont* builtInFonts[DebugPrimitives::kDebugFontCount] = {};
  DebugTextRenderer debugText;  // the render system's debug text, over the built-in fonts
  bool hasGraphicsContext = false;
  bool frameDrawerStarted = false;
  bool resourcesStarted = false;
  bool renderStatsEnabled = false;
};
