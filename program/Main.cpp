// The program's top: composes the layers into the game.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameWindowListener.h"
#include "app/MainLoop.h"
#include "app/ProgramOptions.h"
#include "core/ConVars.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/PlatformDescription.h"
#include "game/GameClasses.h"
#include "game/GameServices.h"
#include "game/VoidglideGame.h"
#include "game/play/AutomatedRun.h"
#include "online/CurlLibrary.h"
#include "online/SecretProtector.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PngWriter.h"
#include "platform/ProgramPaths.h"
#include "platform/SdlPlatform.h"
#include "platform/TerminationSignals.h"

namespace {

// Writes the last frame of a counted run (when a path is given) and the
// frames the game asks for as PNGs of the client area.
class ScreenshotCapture : public FrameCapture {
 public:
  explicit ScreenshotCapture(std::string path) : path(std::move(path)) {}
  void CaptureFrame(Platform& platform, int width, int height) override {
    if (!path.empty()) CaptureFrameTo(platform, width, height, path);
  }
  void CaptureFrameTo(Platform& platform, int width, int height, const std::string& file) override {
    std::vector<uint8_t> rgba;
    if (!platform.ReadBackBuffer(width, height, rgba)) {
      Log(kLogPlatform, kLogError, "Screenshot: unable to read the back buffer\n");
      return;
    }
    if (!WritePng(file.c_str(), width, height, rgba)) {
      Log(kLogPlatform, kLogError, "Screenshot: unable to write '%s'\n", file.c_str());
      return;
    }
    Log(kLogPlatform, kLogInfo, "Screenshot written to '%s' (%d x %d)\n", file.c_str(), width, height);
    if (file == path) written = true;
  }
  bool Written() const { return written; }

 private:
  std::string path;
  bool written = false;
};

std::unique_ptr<Platform> CreatePlatform(const ProgramOptions& options, const ProgramPaths& paths) {
  const std::string errorFile = paths.outputDir + "error.txt";
  if (options.headless) return std::make_unique<HeadlessPlatform>(errorFile);
  // Counted runs are unattended: a fatal error must not wait for a click.
  auto sdl = std::make_unique<SdlPlatform>(errorFile, paths.dataDir, options.frames == 0);
  sdl->SetControllerMappingFile(paths.configDir + "gamecontrollerdb.txt");
  // SDL starts with the window, so that the game's start-up work before it
  // can run beside SDL's.
  return sdl;
}

// The key that protects the stored credentials lives outside the documents
// folder: in the user's configuration folder, or inside a folder given with
// --user-dir, so such runs never touch the real one.
std::string SecretKeyPath(const ProgramOptions& options, const ProgramPaths& paths) {
  if (!options.userDir.empty()) return paths.configDir + "key";
  return SecretProtector::DefaultKeyPath();
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write must fail with EFBIG and take the store's
  // failure path, not kill the game in the middle of a save.
  signal(SIGXFSZ, SIG_IGN);
  // Decoded pictures and their mip-map levels are large buffers that live from
  // a load to an upload. Given by mmap at every size from 1 MB they go back to
  // the system when freed; with the allocator's own threshold, which rises to
  // the largest block freed so far, they would stay in the heap afterwards.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  TerminationSignals::Install();
  const ProgramOptions options = ParseProgramOptions(argc, argv);
  // Standard error: warnings and errors, or with --verbose every line (also
  // those of the static start-up, which the log system held).
  LogSystem::Instance().ShowEverythingOnStandardError(options.verbose);
  if (!options.error.empty()) {
    fprintf(stderr, "voidglide: %s\n%s", options.error.c_str(), ProgramUsage().c_str());
    return 2;
  }
  if (options.showVersion) {
    printf("Voidglide %s\n", VG_VERSION);
    return 0;
  }
  if (options.showHelp) {
    fputs(ProgramUsage().c_str(), stdout);
    return 0;
  }
  // Read before the program's folder becomes the current directory: paths are the caller's.
  AutomatedRun automatedRun;
  std::string automationError;
  if (!LoadAutomatedRun(options, automatedRun, automationError)) {
    fprintf(stderr, "voidglide: %s\n", automationError.c_str());
    return kExitRefused;
  }

  // 1-4. The program's folder becomes the current directory; the user folders exist.
  const ProgramPaths paths = FindProgramPaths(options.userDir);
  CreateUserFolders(paths);
  // 5. The reflected classes, in the one registration order (each layer adds its list).
  RegisterGameClasses();
  // 6. The platform's first log line.
  Log(kLogPlatform, kLogVerbose, "Platform Linux: Init...\n");
  // 7. The file system over the user folders, reading the data folder.
  FileSystem& fileSystem = FileSystem::Instance();
  fileSystem.Init(paths.documentsDir.c_str(), paths.cacheDir.c_str(), paths.tempDir.c_str());
  fileSystem.AddResourcePath(paths.dataDir.c_str());
  // 8. What the program runs on.
  LogPlatformDescription(ThisPlatform());

  // Transfers and saves asked for before the first frame is on the screen
  // wait for it (the saves are held below, once the game exists).
  CurlLibrary::Instance().HoldLoading();
  // 9. The platform and the game object.
  std::unique_ptr<Platform> platform = CreatePlatform(options, paths);
  GameWindowListener listener;
  platform->SetListener(&listener);
  GameServices services;
  if (options.stats) services.EnableRenderStats();
  if (options.debugDraw) services.EnableDebugDraw();
  const VoidglideGame::Folders folders{paths.dataDir, paths.outputDir + "log.txt", SecretKeyPath(options, paths)};
  // A run with fixed frame times repeats exactly only when every state enters on the same
  // frame: a switch still loads on the worker, but the frame waits for it.
  if (options.fixedDt > 0.0f && fs_async.intValue == 1) fs_async.SetFromText("2");
  auto* game = new VoidglideGame(*platform, services, fileSystem, folders);
  g_game = game;
  game->HoldSaves(true);
  game->SetAutomatedRun(std::move(automatedRun));
  game->Init(options.gameCommandLine.c_str());
  // --logs has opened log.txt with the held start-up lines by now.
  LogSystem::Instance().StopHoldingLines();

  // 10. The main loop, writing the last frame as a picture when asked.
  ScreenshotCapture screenshot(options.screenshotPath);
  MainLoopSettings settings;
  settings.maxFrames = options.frames;
  settings.fixedDt = options.fixedDt;
  settings.services = &services;
  // Every run may write pictures: the last frame of a counted run with
  // --screenshot, and those a scripted input asks for.
  settings.capture = &screenshot;
  // Counted, headless and scripted runs go as fast as they can unless --fps says otherwise.
  const bool automated = options.frames != 0 || options.headless || !options.inputPath.empty();
  settings.frameRate = {options.fps, automated};
  FramePacer pacer;
  settings.pacer = &pacer;
  // What the first frame does not wait for starts once it is on the screen.
  settings.afterFirstPresent = [&platform, game] {
    platform->StartGameControllers();
    CurlLibrary::Instance().ReleaseLoading();
    game->HoldSaves(false);
  };
  // A refused automated run ends before its first frame.
  if (!game->quit) RunMainLoop(*platform, settings);

  // 11. The game, then the file system, then the platform.
  const int exitCode = game->ExitCode();
  game->Shutdown();
  delete game;
  g_game = nullptr;
  fileSystem.Shutdown();
  platform->SetListener(nullptr);
  platform->Shutdown();
  Log(kLogPlatform, kLogVerbose, "Platform Linux: Shutdown...\n");
  // A picture that was asked for and not written fails the run.
  if (exitCode == 0 && !options.screenshotPath.empty() && !screenshot.Written()) return 1;
  return exitCode;
}
