// Runs the real voidglide binary from a private folder of its own (the program
// makes its own folder the current directory and writes log.txt there).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "online/KeyValueStore.h"
#include "tests/platform/ProgramRunFolder.h"

namespace fs = std::filesystem;

namespace {

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leaks inside the system's display libraries are theirs, not the game's.
    std::ofstream(folder / "lsan.supp") << "leak:libdbus-1.so\nleak:__pthread_once_slow\n";
  }

  using RunResult = ProgramRunFolder::Result;
  RunResult Run(const std::string& arguments, const std::string& display = "", const std::string& extraEnvironment = "",
                bool ownUserDir = true) {
    std::string environment = extraEnvironment + " ";
    if (!display.empty()) environment += "DISPLAY='" + display + "' ";
    environment += "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("fast_unwind_on_malloc=0") + "' ";
    environment += "LSAN_OPTIONS='suppressions=" + (folder / "lsan.supp").string() + "'";
    return run.Run(arguments, environment, ownUserDir);
  }

  // Width and height from a PNG's header; 0x0 when the file is no PNG.
  std::pair<int, int> PictureSize(const std::string& name) {
    const std::string data = ReadWhole(folder / name);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto word = [&](size_t at) {
      return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
             (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    return {static_cast<int>(word(16)), static_cast<int>(word(20))};
  }

  // Checks that every expected text appears in the log, each after the one before.
  void ExpectInOrder(const std::string& log, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& text : expected) {
      const size_t found = log.find(text, at);
      ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << text << "\n" << log;
      at = found + text.size();
    }
  }

  // Files of dir whose names begin with prefix.
  static std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

}  // namespace

TEST_F(ProgramRunTest, WindowedRunWritesPictureAndOrderedLog) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const RunResult result = Run("--windowed --frames 3 --fixed-dt 0.02 --logs --screenshot shot.png");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PictureSize("shot.png"), std::make_pair(1680, 1050));
  EXPECT_TRUE(fs::is_directory(folder / "user" / "documents"));
  EXPECT_TRUE(fs::is_directory(folder / "user" / "cache"));
  EXPECT_FALSE(fs::exists(folder / "user" / "temp"));
  ExpectInOrder(ReadWhole(folder / "log.txt"),
                {"Screen Aspect: 1.78 (1920 x 1080)\n", "FindBestWindowedResolution:\n",
                 "... 1680 x 1050 found at 10\n", "FindBestFullScreenResolution:\n", "... 1920 x 1080 found at",
                 "GLEW ", " initialized\n", "... GL_ARB_multitexture = 1\n", "Switching to desktop resolution...\n",
                 "... succeeded\n", "... wglSwapIntervalEXT", "Game Voidglide: Init...\n", "... target: linux\n",
                 "... build: Final\n", "Screenshot written", "Game Voidglide: Shutdown...\n",
                 "RenderSystem: Shutdown...\n", "Platform Linux: Shutdown...\n", "LogSystem: Shutdown...\n"});
}

TEST_F(ProgramRunTest, ConfiguredSizeOpensThatWindow) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const RunResult result = Run("--res 800 600 --windowed --frames 2 --screenshot shot.png");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PictureSize("shot.png"), std::make_pair(800, 600));
}

TEST_F(ProgramRunTest, DefaultStartIsFullScreen) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const RunResult result = Run("--frames 2 --logs --screenshot shot.png");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PictureSize("shot.png"), std::make_pair(1920, 1080));
  ExpectInOrder(ReadWhole(folder / "log.txt"), {"Switching to 1920 x 1080...\n", "... succeeded (clip: "});
}

TEST_F(ProgramRunTest, NoDisplayEndsWithErrorFileAndExitCodeOne) {
  const RunResult result = Run("--frames 2", ":199");
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  const std::string error = ReadWhole(folder / "error.txt");
  EXPECT_EQ(error.rfind("Error: ", 0), 0u) << error;
  const std::string ending = "Please install the latest video drivers.\n";
  ASSERT_GE(error.size(), ending.size());
  EXPECT_EQ(error.substr(error.size() - ending.size()), ending);
}

TEST_F(ProgramRunTest, HeadlessRunNeedsNoDisplay) {
  const RunResult result = Run("--headless --windowed --res 640 480 --frames 4", ":199");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(fs::exists(folder / "user" / "documents" / "voidglide.dat"));
}

TEST_F(ProgramRunTest, NoDisplayNamesTheCause) {
  const RunResult result = Run("--frames 2", "", "env -u DISPLAY");
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_NE(result.errors.find("No X display: set DISPLAY or start under xvfb-run\n"), std::string::npos)
      << result.errors;
  EXPECT_NE(ReadWhole(folder / "error.txt").find("Unable to register window class"), std::string::npos);
}

TEST_F(ProgramRunTest, StandardErrorIsQuietAndLogFileTellsTheWholeStart) {
  const std::string command = "cd '" + folder.string() + "' && DISPLAY=:199 ASAN_OPTIONS='" +
                              ProgramRunFolder::SanitizerOptions("") + "' ./voidglide --user-dir '" +
                              (folder / "user").string() + "' --headless --frames 2 --logs 2> quiet.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWhole(folder / "quiet.txt");
  const std::string errors = ReadWhole(folder / "quiet.txt");
  EXPECT_EQ(errors.find("[INF]"), std::string::npos) << errors;
  // The lines of the static start-up, logged long before --logs was read, open the file.
  const std::string log = ReadWhole(folder / "log.txt");
  ExpectInOrder(log, {"Log opened: ", "LogSystem: Init...\n", "BaseSystem: Init...\n", "Platform Linux: Init...\n",
                      "Game Voidglide: Init...\n", "Game Voidglide: Shutdown...\n", "LogSystem: Shutdown...\n"});
}

TEST_F(ProgramRunTest, ExtraDataFoldersByPathOrNameWarnWhenMissing) {
  fs::create_directories(folder / "extra");
  RunResult result = Run("--headless --frames 1 --data '" + (folder / "extra").string() + "' --data nowhere", ":199");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("no folder '" + (folder / "extra").string()), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("--data: no folder '"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("../nowhere/'"), std::string::npos) << result.errors;
}

TEST_F(ProgramRunTest, GamepadMappingsAreReadFromTheConfigurationFolder) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  fs::create_directories(folder / "user");
  std::ofstream(folder / "user" / "gamecontrollerdb.txt")
      << "# extra pads\n03000000aa550000bb66000000010000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
  const RunResult result = Run("--windowed --frames 1");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.errors.find("gamecontrollerdb.txt': 1\n"), std::string::npos) << result.errors;
}

TEST_F(ProgramRunTest, HelpVersionAndRefusedOptions) {
  RunResult result = Run("--help");
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option :
       {"--fullscreen", "--windowed", "--res", "--vsync", "--fps", "--clean", "--logs", "--data", "--user-dir",
        "--frames", "--fixed-dt", "--screenshot", "--version", "--verbose", "--level", "--input", "--replay"}) {
    EXPECT_NE(result.output.find(option), std::string::npos) << option;
  }
  result = Run("--version");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("Voidglide ", 0), 0u) << result.output;

  // Every refusal names its cause, shows the usage and exits 2 before anything starts.
  const std::pair<const char*, const char*> kRefused[] = {
      {"--frames many", "--frames: not a frame count"},
      {"--frames 0", "--frames: not a frame count"},
      {"--bogus", "unknown option '--bogus'"},
      {"-x", "unknown option '-x'"},
      {"stray", "unexpected argument 'stray'"},
      {"--res abc 600", "--res: not a size"},
      {"--res 800", "--res needs W H"},
      {"--res 800 -600", "--res: not a size"},
      {"--vsync x", "--vsync: not a swap interval"},
      {"--fps -3", "--fps: not a frame rate"},
      {"--fixed-dt 0", "--fixed-dt: not a duration"},
      {"--res=800", "'--res=800': give the value as the next word (--res 800)"},
      {"--windowed=yes", "'--windowed=yes': --windowed takes no value"},
      {"--logs --screenshot", "--screenshot needs FILE"},
      {"--headless --screenshot shot.png", "--screenshot needs a window"},
  };
  for (const auto& [arguments, message] : kRefused) {
    result = Run(arguments, ":199");
    EXPECT_EQ(result.exitCode, 2) << arguments;
    EXPECT_NE(result.errors.find(std::string("voidglide: ") + message), std::string::npos) << arguments << "\n"
                                                                                           << result.errors;
    EXPECT_NE(result.errors.find("Usage: voidglide"), std::string::npos) << arguments;
    EXPECT_FALSE(fs::exists(folder / "user")) << arguments;
  }
}

TEST_F(ProgramRunTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const RunResult result = Run("--windowed --frames 2 --screenshot missing-folder/shot.png");
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  EXPECT_NE(result.errors.find("Screenshot: unable to write 'missing-folder/shot.png'"), std::string::npos)
      << result.errors;
}

TEST_F(ProgramRunTest, TerminationSignalsEndEveryModeCleanlyAndSaveTheStores) {
  struct SignalCase {
    const char* signal;
    const char* mode;
    bool needsDisplay;
  };
  const SignalCase kCases[] = {
      {"TERM", "--headless", false}, {"INT", "--headless", false}, {"TERM", "--windowed", true}};
  for (const SignalCase& c : kCases) {
    SCOPED_TRACE(std::string(c.signal) + " " + c.mode);
    if (c.needsDisplay && !HasDisplay()) continue;
    fs::remove_all(folder / "user");
    // The run has no frame count: only the signal, sent after two seconds, ends it.
    const RunResult result =
        Run(c.mode, c.needsDisplay ? "" : ":199", std::string("timeout --preserve-status -s ") + c.signal + " 2 env");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find(std::string("SIG") + c.signal + " received: shutting down"), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("Game Voidglide: Shutdown...\n"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(folder / "user" / "documents" / "voidglide.dat"));
  }
}

TEST_F(ProgramRunTest, FoldersFollowTheXdgVariablesAndTheOldCacheMovesOnce) {
  const fs::path home = folder / "home";
  const fs::path oldCache = home / ".local/share/Voidglide/cache";
  fs::create_directories(oldCache);
  std::ofstream(oldCache / "replays.cache") << "downloaded runs";
  const std::string environment =
      "env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME='" + home.string() + "'";
  RunResult result = Run("--headless --frames 2", ":199", environment, false);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(fs::exists(home / ".local/share/Voidglide/documents/voidglide.dat"));
  EXPECT_EQ(ReadWhole(home / ".cache/Voidglide/cache/replays.cache"), "downloaded runs");
  EXPECT_FALSE(fs::exists(oldCache));

  // Explicit XDG folders win over HOME; a read-only program folder sends log.txt
  // to the state folder. Root may write anywhere, so root runs the game as nobody.
  const fs::path xdg = folder / "xdg";
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  const std::string asOtherUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string explicitFolders = "HOME='" + home.string() + "' XDG_DATA_HOME='" + (xdg / "data").string() +
                                      "' XDG_CACHE_HOME='" + (xdg / "cache").string() + "' XDG_CONFIG_HOME='" +
                                      (xdg / "config").string() + "' XDG_STATE_HOME='" + (xdg / "state").string() + "'";
  const std::string command = "cd '" + folder.string() + "' && " + explicitFolders + " DISPLAY=:199 ASAN_OPTIONS='" +
                              ProgramRunFolder::SanitizerOptions("") + "' " + asOtherUser +
                              "./voidglide --headless --frames 2 --logs > '" + (xdg / "out.txt").string() + "' 2>&1";
  fs::create_directories(xdg);
  fs::permissions(xdg, fs::perms::all);
  const int status = std::system(command.c_str());
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWhole(xdg / "out.txt");
  EXPECT_TRUE(fs::exists(xdg / "data/Voidglide/documents/voidglide.dat"));
  EXPECT_TRUE(fs::is_directory(xdg / "cache/Voidglide/cache"));
  EXPECT_NE(ReadWhole(xdg / "state/Voidglide/log.txt").find("Game Voidglide: Init"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "log.txt"));
}

TEST_F(ProgramRunTest, HandEditedStoreSurvivesAStartCountedKeptAsideAndProtected) {
  const fs::path documents = folder / "user" / "documents";
  const fs::path cache = folder / "user" / "cache";
  fs::create_directories(documents);
  fs::create_directories(cache);
  const std::string secret = "clear-secret-4f2a";
  const std::string handWritten = "{\"config\": {\"secret\": \"" + secret +
                                  "\", \"uid\": \"u-7\", \"intro\": 1}, \"level\": {\"304\": {\"best_time\": 61234}},"
                                  " \"stats\": {\"count\": 4, \"first_ts\": 1000}, \"checksum\": 12345}";
  FileSystem fileSystem;
  const std::string storePath = (documents / "voidglide.dat").string();
  ASSERT_TRUE(fileSystem.WriteToArchive(FolderNone, storePath.c_str(), "voidglide.dat", handWritten.data(),
                                        handWritten.size(), true));
  std::ofstream(cache / "voidglide.cache", std::ios::binary) << "garbage bytes";

  RunResult result = Run("--headless --windowed --frames 3", ":199");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.errors.find("Checksum failed in KeyValueStore 'voidglide.dat'\n"), std::string::npos);
  EXPECT_EQ(result.errors.find(secret), std::string::npos);

  // The edited store was kept aside with the player's data but its secret
  // protected; the garbage was kept aside byte for byte.
  const std::vector<fs::path> storeCopies = FilesStartingWith(documents, "voidglide.dat.bad-");
  ASSERT_EQ(storeCopies.size(), 1u);
  std::vector<uint8_t> copyBytes;
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, storeCopies[0].c_str(), "voidglide.dat", copyBytes, 1 << 20));
  const std::string copyEntry(copyBytes.begin(), copyBytes.end());
  EXPECT_EQ(copyEntry.find(secret), std::string::npos) << copyEntry;
  EXPECT_NE(copyEntry.find("61234"), std::string::npos) << copyEntry;
  EXPECT_EQ(ReadWhole(storeCopies[0]).find(secret), std::string::npos);
  const std::vector<fs::path> cacheCopies = FilesStartingWith(cache, "voidglide.cache.bad-");
  ASSERT_EQ(cacheCopies.size(), 1u);
  EXPECT_EQ(ReadWhole(cacheCopies[0]), "garbage bytes");

  // Saved again: a checksum that matches, the player's data, the count, the secret protected.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, storePath.c_str(), "voidglide.dat", bytes, 1 << 20));
  const std::string entry(bytes.begin(), bytes.end());
  EXPECT_EQ(entry.find(secret), std::string::npos);
  bool checksumMatches = false;
  CKeyValues* tree = KeyValueStore::ParseStoreText(entry.data(), entry.size(), checksumMatches);
  ASSERT_NE(tree, nullptr) << entry;
  EXPECT_TRUE(checksumMatches);
  EXPECT_EQ(tree->GetInt("level/304/best_time"), 61234);
  EXPECT_STREQ(tree->GetString("config/uid"), "u-7");
  EXPECT_EQ(tree->GetInt("config/checksum_failed"), 1);
  EXPECT_EQ(tree->GetInt("stats/count"), 5);
  EXPECT_EQ(tree->GetInt("stats/first_ts"), 1000);
  ASSERT_NE(tree->GetString("config/secret"), nullptr);
  EXPECT_EQ(std::string(tree->GetString("config/secret")).rfind("enc1:", 0), 0u);
  CKeyValues::Destroy(tree);
  struct stat info;
  ASSERT_EQ(stat((folder / "user" / "key").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(fs::exists(cache / "voidglide.cache"));

  // The next start finds everything in order and counts itself.
  result = Run("--headless --windowed --frames 2", ":199");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors.find("Checksum failed"), std::string::npos);
  EXPECT_EQ(FilesStartingWith(documents, "voidglide.dat.bad-").size(), 1u);
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, storePath.c_str(), "voidglide.dat", bytes, 1 << 20));
  tree = CKeyValues::ParseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetInt("stats/count"), 6);
  CKeyValues::Destroy(tree);
}

TEST_F(ProgramRunTest, UserFoldersAreCreatedPrivate) {
  RunResult result = Run("--headless --windowed --frames 1", ":199");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  for (const fs::path& created : {folder / "user", folder / "user" / "documents", folder / "user" / "cache"}) {
    struct stat info;
    ASSERT_EQ(stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
  }
  for (const fs::path& store : {folder / "user" / "documents" / "voidglide.dat"}) {
    struct stat info;
    ASSERT_EQ(stat(store.c_str(), &info), 0) << store;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << store;
  }
}

TEST_F(ProgramRunTest, KillsDuringSavesNeverDamageTheStoreOrLeaveFilesBehind) {
  // A large store of text that does not compress, so that writing it takes
  // long enough to be cut often.
  const fs::path documents = folder / "user" / "documents";
  fs::create_directories(documents);
  CKeyValues tree;
  tree.SetObject();
  std::string noise;
  srand(1234);
  for (int i = 0; i < (1 << 20); ++i) noise += static_cast<char>('a' + rand() % 26);
  tree.SetStringAt("stats/noise", noise.c_str());
  tree.SetIntAt("level/304/best_time", 61234);
  const std::string text = KeyValueStore::BuildStoreText(&tree);
  FileSystem fileSystem;
  const std::string storePath = (documents / "voidglide.dat").string();
  ASSERT_TRUE(
      fileSystem.WriteToArchive(FolderNone, storePath.c_str(), "voidglide.dat", text.data(), text.size(), true));

  // A writer process saves the store again and again through the game's
  // archive writer, and is killed at a random moment each time.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileSystem writerFiles;
      for (;;)
        writerFiles.WriteToArchive(FolderNone, storePath.c_str(), "voidglide.dat", text.data(), text.size(), true);
    }
    usleep(static_cast<useconds_t>(20000 + rand() % 200000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Whatever the moment, the store on disk is whole: it reads with a matching checksum.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, storePath.c_str(), "voidglide.dat", bytes, 64u << 20))
        << "attempt " << attempt;
    bool matches = false;
    CKeyValues* loaded =
        KeyValueStore::ParseStoreText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), matches);
    ASSERT_NE(loaded, nullptr) << "attempt " << attempt;
    EXPECT_TRUE(matches) << "attempt " << attempt;
    EXPECT_EQ(loaded->GetInt("level/304/best_time"), 61234) << "attempt " << attempt;
    CKeyValues::Destroy(loaded);
  }
  int cutWrites = 0;  // kills that left a temporary behind: they landed inside a write
  for (const auto& entry : fs::directory_iterator(documents))
    cutWrites += entry.path().filename().string().rfind("voidglide.dat.tmp-", 0) == 0;
  RecordProperty("cut_writes", cutWrites);
  // A start after the kills removes what they left and keeps nothing aside.
  const RunResult result = Run("--headless --frames 2");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  for (const auto& entry : fs::directory_iterator(documents)) EXPECT_EQ(entry.path().filename(), "voidglide.dat");
}

TEST_F(ProgramRunTest, StoresThatAreAFifoOrADeviceNeitherHangNorFillTheDisk) {
  const fs::path documents = folder / "user" / "documents";
  const fs::path cache = folder / "user" / "cache";
  fs::create_directories(documents);
  fs::create_directories(cache);
  ASSERT_EQ(mkfifo((documents / "voidglide.dat").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", cache / "voidglide.cache");
  // A start that blocked on the FIFO would be stopped here and fail.
  const RunResult result = run.Run("--headless --frames 3", "ASAN_OPTIONS='detect_leaks=0' timeout 60");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.errors.find("not a regular file"), std::string::npos) << result.errors;
  // Both were replaced by real stores; nothing was copied aside.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(documents / "voidglide.dat")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache / "voidglide.cache")));
  EXPECT_TRUE(FilesStartingWith(documents, "voidglide.dat.bad-").empty());
  EXPECT_TRUE(FilesStartingWith(cache, "voidglide.cache.bad-").empty());
}
