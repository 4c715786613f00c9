// voidglide-server: the game's own server, for one player or a group of friends.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "core/LogSystem.h"
#include "online/SecretProtector.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/JsonReplies.h"
#include "server/LevelCatalog.h"
#include "server/ServerOptions.h"
#include "server/ServerStore.h"

namespace {

int PrintJson(const std::string& json) {
  std::printf("%s\n", json.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Serves until SIGINT or SIGTERM. The signals are taken by a thread of their
// own with sigwait, so stopping runs outside any signal handler.
int Serve(GameServer& server) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any other thread exists
  // A client that hangs up during a TLS write must cost its connection, not the server.
  signal(SIGPIPE, SIG_IGN);
  const int port = server.Bind();
  if (port < 0) return 1;
  std::printf("listening on port %d\n", port);
  std::fflush(stdout);
  std::thread stopper([&] {
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  });
  const bool served = server.Serve();
  kill(getpid(), SIGTERM);  // wakes the stopper when serving ended by itself
  stopper.join();
  Log(kLogNet, kLogInfo, "Server: Shutdown...\n");
  return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  std::string error;
  if (!ServerOptions::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "voidglide-server: %s\n\n%s", error.c_str(), ServerOptions::Usage());
    return 2;
  }
  if (options.action == ServerOptions::Action::Help) {
    std::printf("%s", ServerOptions::Usage());
    return 0;
  }
  if (options.action == ServerOptions::Action::Version) {
    std::printf("voidglide-server %s\n", VG_VERSION);
    return 0;
  }

  // A server's log is its record of requests: every line goes to standard error.
  LogSystem::Instance().ShowEverythingOnStandardError(true);
  LogSystem::Instance().StopHoldingLines();
  Log(kLogNet, kLogInfo, "Server: Init...\n");
  Database database;
  if (!database.Open(options.databaseFile)) return 1;
  SecretProtector protector(options.SecretKeyPath());
  ServerStore store(database, protector);
  switch (options.action) {
    case ServerOptions::Action::ExportBoards: return PrintJson(ExportBoardsJson(store, GameServer::kBoardSize));
    case ServerOptions::Action::ListRejected:
      return PrintJson(RejectedRunsJson(store.RejectedRuns(options.level, 1000000)));
    case ServerOptions::Action::ListHits: return PrintJson(HitsJson(store.Hits({}, 1000000)));
    default: break;
  }
  LevelCatalog levels(options.dataDir);
  GameServer server(store, levels, options.settings);
  return Serve(server);
}
