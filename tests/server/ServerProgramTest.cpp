/*
 * Runs the server and the replay tool as separate processes, to cover what an in-process server
 * cannot: being killed in mid-upload, command line options, printed output and exit codes.
 * ChildProgram starts a program and reads its standard output; a test reads what it needs and then
 * waits for or kills the child. The database file is the link between processes: one run writes it
 * and another program, or the test itself, opens it afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>

#include "core/KeyValues.h"
#include "server/SqlStatement.h"
#include "tests/server/ServerTestSupport.h"

// Passed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace {

// A program run with its standard output read through a pipe.
class ChildProgram {
 public:
  // Taken by value because argv points into these strings, which must stay alive and writable
  // until the spawn has returned.
  explicit ChildProgram(std::vector<std::string> arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 puts on
    // standard output does not inherit the flag and stays open.
    EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // The argument list must end in a null pointer.
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or reading would never reach the end of the output,
    // even after the child has exited.
    close(pipeEnds[1]);
    output = fdopen(pipeEnds[0], "r");
  }
  ~ChildProgram() {
    // Wait sets pid to -1, so a child already collected is not signalled again under a number that
    // may since belong to another process.
    if (pid > 0) Kill(SIGKILL);
    if (output) fclose(output);
  }
  // Keeps the newline, so a blank line is "\n" and only the end of the output gives an empty
  // string. ReadAll relies on that to know when to stop. A line over 4095 characters arrives in
  // pieces.
  std::string ReadLine() {
    char line[4096];
    return output && fgets(line, sizeof(line), output) ? line : "";
  }
  std::string ReadAll() {
    std::string all;
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) all += line;
    return all;
  }
  // The exit status, or -signal.
  int Kill(int signal) {
    kill(pid, signal);
    return Wait();
  }
  // Call it at most once per child. Read long output first: a child blocked on a full pipe never
  // exits, and this would wait forever. Exit code 2 gives 2, and death by SIGKILL gives -9.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t pid = -1;
  FILE* output = nullptr;
};

// The caller's options go last, after the common ones. Rate 0 lets uploads follow one another
// without being refused.
std::vector<std::string> ServerCommand(const ServerTestFolder& folder, std::vector<std::string> extra) {
  std::vector<std::string> command = {VG_SERVER_PATH,   "--db",           folder.DatabasePath(),
                                      "--data",         folder.DataDir(), "--secret-key",
                                      folder.KeyPath(), "--rate",         "0"};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

TEST(ServerProgram, KilledDuringUploadsKeepsEveryAnsweredRun) {
  ServerTestFolder folder;
  // With port 0 the system picks a free port, which the server prints. Reading that line also
  // waits until it is listening.
  ChildProgram server(ServerCommand(folder, {"--listen", "127.0.0.1:0"}));
  const std::string listening = server.ReadLine();
  ASSERT_EQ(listening.rfind("listening on port ", 0), 0u) << listening;
  // "listening on port " is 18 characters long, so the number starts there.
  httplib::Client client("127.0.0.1", std::stoi(listening.substr(18)));
  // The signature covers the target as it was signed, so the client must not encode it again.
  client.set_url_encode(false);

  httplib::Result registration = client.Get("/uid");
  ASSERT_TRUE(registration && registration->status == 200);
  CKeyValues* reply = CKeyValues::ParseJson(registration->body.data(), registration->body.size());
  ASSERT_TRUE(reply && reply->GetString("uid") && reply->GetString("secret"));
  // The strings are copied into the player before the tree that holds them is destroyed.
  const TestPlayer player{reply->GetString("uid"), reply->GetString("secret")};
  CKeyValues::Destroy(reply);

  // Each run rests a little longer, so every run has its own time.
  std::vector<std::string> blobs;
  std::vector<int32_t> times;
  // The value passed runs from 3200 for the first run to 6384 for the last, so the first run is
  // the fastest.
  for (int k = 0; k < 200; ++k) {
    const RunRecording run = SpawnToTarget(3200 + 16 * k);
    blobs.push_back(Encode(run, kOpenLevel));
    times.push_back(run.LastTime());
  }
  std::atomic<int> answered{0};
  std::atomic<bool> uploading{true};
  std::set<int32_t> answeredTimes;
  // Only this thread writes answeredTimes, and the main thread reads it after the join. While both
  // run they share just the two atomics.
  std::thread uploads([&] {
    const std::string signedText = "replay?uid=" + player.uid + "&level=101";
    for (size_t k = 0; k < blobs.size(); ++k) {
      httplib::Result result = client.Post(RunningServer::SignedTarget(signedText, player.secret).c_str(), blobs[k],
                                           "application/octet-stream");
      // Once the server is killed the next request fails, which ends the loop.
      if (!result || result->status != 200) break;
      // Recorded only after a 200, as that answer is the promise that the run is stored.
      answeredTimes.insert(times[k]);
      ++answered;
    }
    uploading = false;
  });
  while (answered < 20 && uploading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // At least 20 runs are answered by now unless uploading stopped early, and another may be in
  // progress when the kill lands.
  EXPECT_EQ(server.Kill(SIGKILL), -SIGKILL);
  uploads.join();

  // Opens the files just as the killed process left them.
  Database database;
  ASSERT_TRUE(database.Open(folder.DatabasePath()));
  EXPECT_EQ(database.QueryText("PRAGMA integrity_check"), "ok");
  std::set<int32_t> storedTimes;
  SqlStatement select(database.Handle(), "SELECT time FROM runs WHERE accepted = 1");
  while (select.Step()) storedTimes.insert(static_cast<int32_t>(select.Int(0)));
  EXPECT_GE(answeredTimes.size(), 20u);
  // Checks one direction only. A run may have been stored just before the kill cut off its answer,
  // so the database can hold more than was answered.
  for (int32_t time : answeredTimes) EXPECT_TRUE(storedTimes.count(time)) << "run of " << time << " ms lost";
  SqlStatement best(database.Handle(), "SELECT time FROM bests WHERE level = 101");
  ASSERT_TRUE(best.Step());
  // The later runs are slower, so the first one must still be the best.
  EXPECT_EQ(best.Int(0), times[0]);
}

TEST(ServerProgram, ReplayEncodedByTheToolThroughAWallIsRejectedWithItsReason) {
  ServerTestFolder folder;
  const std::filesystem::path samples = folder.root / "samples.txt";
  const std::filesystem::path blobPath = folder.root / "run.blob";
  {
    // The inner block closes the file, and so flushes it, before the tool reads it.
    std::ofstream text(samples);
    const RunRecording run = SpawnToTarget();
    for (uint32_t i = 0; i < run.SampleCount(); ++i)
      text << run.TimeAt(i) << " " << run.PointAt(i).x << " " << run.PointAt(i).y << "\n";
  }
  const std::string level = folder.DataDir() + "/templates/level_0102.dat";
  ChildProgram tool({VGTOOL_PATH, "replay-encode", samples.string(), level, blobPath.string()});
  ASSERT_EQ(tool.Wait(), 0);
  std::ifstream file(blobPath, std::ios::binary);
  const std::string blob((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  // The same path is used twice: encoded by the tool for level 102 it is refused for crossing a
  // wall, and on level 101 it is accepted. The level makes the difference, not the path.
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  httplib::Result result = server.Upload(player, kDividedLevel, blob);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 422);
  EXPECT_NE(result->body.find("\"reason\":\"wall: "), std::string::npos) << result->body;
  EXPECT_EQ(server.Upload(player, kOpenLevel, Encode(SpawnToTarget(), kOpenLevel))->status, 200);
}

TEST(ServerProgram, ExportAndRejectedListPrintJson) {
  ServerTestFolder folder;
  TestPlayer player;
  {
    // The server is destroyed at the end of this block, before another process opens its database.
    RunningServer server(folder);
    player = server.Register();
    ASSERT_EQ(server.Upload(player, kOpenLevel, Encode(SpawnToTarget(), kOpenLevel))->status, 200);
    ASSERT_EQ(server.Upload(player, kDividedLevel, Encode(SpawnToTarget(), kDividedLevel))->status, 422);
  }
  ChildProgram exporting(ServerCommand(folder, {"--export"}));
  const std::string boards = exporting.ReadAll();
  EXPECT_EQ(exporting.Wait(), 0);
  EXPECT_NE(boards.find("\"101\":[{\"uid\":\"" + player.uid + "\""), std::string::npos) << boards;
  // The only run on level 102 was rejected, so the export leaves the level out entirely instead of
  // showing an empty board.
  EXPECT_EQ(boards.find("\"102\""), std::string::npos) << boards;

  // The refused run was kept with its reason, and this option lists it for one level.
  ChildProgram rejected(ServerCommand(folder, {"--rejected", "102"}));
  const std::string runs = rejected.ReadAll();
  EXPECT_EQ(rejected.Wait(), 0);
  EXPECT_NE(runs.find("\"level\":102"), std::string::npos) << runs;
  EXPECT_NE(runs.find("\"reason\":\"wall: "), std::string::npos) << runs;
}

TEST(ServerProgram, HelpNamesTheOptionsAndBadOptionsFail) {
  ChildProgram help({VG_SERVER_PATH, "--help"});
  const std::string text = help.ReadAll();
  EXPECT_EQ(help.Wait(), 0);
  for (const char* option : {"--listen", "--db", "--data", "--cert", "--key", "--hostile", "--export", "47615"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
  // Walks the server's own list of names, so a mode added there must also appear in the help text.
  for (const char* mode : HostileMode::kNames) EXPECT_NE(text.find(mode), std::string::npos) << mode;
  // An unknown mode, a listening address without a port, and a certificate without its key. Each
  // must end the program with 2 before it starts serving, or Wait would not return.
  for (std::vector<std::string> bad : {std::vector<std::string>{VG_SERVER_PATH, "--hostile", "kind"},
                                       {VG_SERVER_PATH, "--listen", "nowhere"},
                                       {VG_SERVER_PATH, "--cert", "a.pem"}}) {
    ChildProgram run(bad);
    EXPECT_EQ(run.Wait(), 2) << bad[1];
  }
}

}  // namespace
