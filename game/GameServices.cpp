#include "game/GameServices.h"

#include "app/FrameClock.h"
#include "core/BaseSystem.h"
#include "core/LogSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/EntityPlacable.h"

const GameServices::ResourceFolder GameServices::kResourceFolders[kResourceFolderCount] = {
    {"textures", {"*.png", "*.jpg", "*.psd", "*.pvr"}, ResourceLoader::kTexture, 0.5f},
    {"cache/textures", {"*.png", "*.jpg", "*.psd", "*.pvr"}, ResourceLoader::kTexture, 2.0f},
    {"resources", {"*.atlas", nullptr, nullptr, nullptr}, ResourceLoader::kAtlas, 5.0f},
    {"fonts", {"*.fnt", nullptr, nullptr, nullptr}, ResourceLoader::kFont, 10.0f},
    {"sounds", {"*.wav", "*.ogg", nullptr, nullptr}, ResourceLoader::kSound, 15.0f},
    {"templates", {"*.dat", nullptr, nullptr, nullptr}, ResourceLoader::kTemplate, 5.0f},
    {"resources", {"*.params", "*.shape", nullptr, nullptr}, ResourceLoader::kDescription, 10.0f},
};

void GameServices::Start(bool graphicsContext) {
  hasGraphicsContext = graphicsContext;
  StartRenderSystem();
  StartSoundSystem();
  StartMusicSource();
  StartSoundChannels();
  StartResources();
  StartFrameDrawer();
  StartDebugText();
}

void GameServices::StartBeforeWindow() {
  StartResources();
  soundSystem.OpenDevice();
  renderSystem.PrepareStaticBuffers();
}

void GameServices::StartResources() {
  if (resourcesStarted) return;
  StartResourceRegistry();
  AddResourceFoldersAndScan();
  resourcesStarted = true;
}

void GameServices::StartRenderSystem() {
  if (hasGraphicsContext) {
    if (!renderSystem.Init()) Log(kLogRender, kLogError, "RenderSystem: Init failed\n");
  } else {
    renderSystem.InitHeadless();
  }
}

// The music player reads its tracks through the resources' file system. A
// device that does not open leaves the sound silent and everything else as it is.
void GameServices::StartSoundSystem() {
  musicPlayer.Init(ResourceRegistry::Instance().Files());
  soundSystem.Init();
  ResourceRegistry::Instance().SetSoundSystem(&soundSystem);
  SetSoundEventPlayer(&soundEvents);
}

void GameServices::StartMusicSource() { musicPlayer.CreateSource(); }

void GameServices::StartSoundChannels() { soundSystem.SetupChannels(); }

// The nine managers, after the renderer (textures upload through it) and
// before the folders. The desktop uses the double-resolution variants.
void GameServices::StartResourceRegistry() {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.SetRenderSystem(&renderSystem);
  registry.SetResourceScale(2);
  registry.Start();
}

void GameServices::EnableDebugDraw() { frameRenderer.EnableDebugDraw(kDebugDrawAxes | kDebugDrawWorldBounds); }

// The game object reaches the frame drawer through Game::SetFrameRenderer.
void GameServices::StartFrameDrawer() {
  renderSystem.Device().CreateContext(renderContext);
  frameDrawerStarted = true;
}

// Each entry of kResourceFolders is added with its masks and rescan interval,
// then all of them are scanned once.
void GameServices::AddResourceFoldersAndScan() {
  resourceFolders.Clear();
  for (const ResourceFolder& folder : kResourceFolders) {
    std::vector<std::string> masks;
    for (const char* mask : folder.masks)
      if (mask) masks.emplace_back(mask);
    resourceFolders.RegisterFolder(folder.folder, std::move(masks), folder.loader, folder.rescanSeconds);
  }
  resourceFolders.ScanAll();
}

// The debug text draws through the built-in fonts, which load with its first text.
void GameServices::StartDebugText() {
  debugText.SetRenderSystem(&renderSystem);
  debugText.LoadFontsOnFirstUse([this] { LoadBuiltInFonts(); });
  renderSystem.Debug().SetDebugTextDrawer(&debugText);
}

// The debug text fonts, once loaded, stay loaded and uploaded while the game runs.
void GameServices::LoadBuiltInFonts() {
  TResourceManager<CResourceFont>* fonts = ResourceRegistry::Instance().Fonts();
  for (uint32_t i = 0; i < DebugPrimitives::kDebugFontCount; ++i) {
    builtInFonts[i] = fonts ? fonts->FindTyped(DebugPrimitives::kDebugFontNames[i]) : nullptr;
    if (!builtInFonts[i]) {
      Log(kLogResource, kLogWarning, "Built-in font '%s' not found\n", DebugPrimitives::kDebugFontNames[i]);
      continue;
    }
    builtInFonts[i]->Load();
    builtInFonts[i]->Upload();
  }
  for (uint32_t i = 0; i < DebugPrimitives::kDebugFontCount; ++i) debugText.UseHeldFont(i, builtInFonts[i]);
}

void GameServices::RescanResources(float dt) { resourceFolders.Rescan(dt); }

void GameServices::StopMusicSource() { musicPlayer.Stop(); }

void GameServices::ShutdownAfterStates() {
  // In order: the frame drawer, the built-in fonts (Unupload, then Unload), the
  // sound sources still in use, the music source, the sound system, the render
  // system, the resource folders, every resource.
  if (frameDrawerStarted) renderSystem.Device().DestroyContext(renderContext);
  frameDrawerStarted = false;
  renderSystem.Debug().SetDebugTextDrawer(nullptr);
  debugText.ReleaseFonts();
  for (CResourceFont*& font : builtInFonts) {
    if (!font) continue;
    font->Unupload();
    font->Unload();
    font = nullptr;
  }
  soundSystem.StopAll();
  musicPlayer.DeleteSource();
  SetSoundEventPlayer(nullptr);
  soundSystem.Shutdown();
  musicPlayer.Shutdown();
  renderSystem.Shutdown();  // logs "RenderSystem: Shutdown..." once it was started
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.SetRenderSystem(nullptr);
  registry.SetSoundSystem(nullptr);
  resourceFolders.Clear();
  registry.Shutdown();  // reports what is still referenced
  resourcesStarted = false;
}

void GameServices::UpdateMusic() { musicPlayer.Update(g_frameClock.dt); }

void GameServices::UpdateSound() { soundSystem.Update(g_frameClock.dt); }

void GameServices::AfterFrameDrawn() {
  if (renderStatsEnabled && frameDrawerStarted)
    renderStats.AddFrame(renderContext.counters, MillisecondsSinceStart() / 1000.0);
}
