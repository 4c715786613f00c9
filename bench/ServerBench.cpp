// The server's two hot paths: checking an uploaded run against its level
// (once per upload) and answering a board (on every board view of every
// player). Run from a release build; the figures are in bench/README.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Digest.h"
#include "game/replay/ReplayBlob.h"
#include "online/SecretProtector.h"
#include "server/Database.h"
#include "server/LevelCatalog.h"
#include "server/ReplayVerifier.h"
#include "server/ServerStore.h"

namespace {

// A large level: 4000 x 2000 units walled in, 2 rows of 100 octagonal rocks
// above and below a corridor along y = 0, attractors along the corridor, the
// spawn at its left end and the target at its right end.
std::string LargeLevelText() {
  std::string text =
      "\"root\" = { \"className\" = \"CEntityScene\" }\n"
      "\"main\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_name\" = \"main\" }\n"
      "\"spawn\" = { \"className\" = \"CEntityPlacable\" \"m_uid\" = \"3\" \"m_parent\" = \"0.2\" \"m_name\" = "
      "\"spawn\""
      " \"m_position\" = \"-1900;0\" }\n"
      "\"bounds\" = { \"className\" = \"CEntityZoneWall\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\" \"m_verts\" = {"
      " \"0\" = \"-2000;-1000\" \"1\" = \"2000;-1000\" \"2\" = \"2000;1000\" \"3\" = \"-2000;1000\" } }\n"
      "\"target\" = { \"className\" = \"CEntityZoneTarget\" \"m_uid\" = \"5\" \"m_parent\" = \"0.2\""
      " \"m_position\" = \"1850;0\" \"m_triggerTime\" = \"3\" \"m_verts\" = {"
      " \"0\" = \"-40;-40\" \"1\" = \"40;-40\" \"2\" = \"40;40\" \"3\" = \"-40;40\" } }\n";
  int uid = 10;
  for (int column = 0; column < 100; ++column) {
    for (int side : {-1, 1}) {
      text += "\"rock\" = { \"className\" = \"CEntityZoneWall\" \"m_uid\" = \"" + std::to_string(uid++) +
              "\" \"m_parent\" = \"0.2\" \"m_position\" = \"" + std::to_string(-1980 + column * 40) + ";" +
              std::to_string(side * 160) + "\" \"m_verts\" = {";
      for (int corner = 0; corner < 8; ++corner) {
        const double angle = corner * M_PI / 4.0;
        text += " \"" + std::to_string(corner) + "\" = \"" + std::to_string(15 * std::cos(angle)) + ";" +
                std::to_string(15 * std::sin(angle)) + "\"";
      }
      text += " } }\n";
    }
  }
  for (int i = 0; i < 10; ++i)
    text += "\"well\" = { \"className\" = \"CEntityPointAttractor\" \"m_uid\" = \"" + std::to_string(uid++) +
            "\" \"m_parent\" = \"0.2\" \"m_position\" = \"" + std::to_string(-1800 + i * 400) +
            ";0\" \"m_enabled\" = \"true\" \"m_radius\" = \"100\" \"m_force\" = \"20\" }\n";
  return text;
}

// A minute's run along the corridor: from rest, speeding up and slowing down
// to rest in the target, then resting there 3.2 s; a sample every 16 ms.
RunRecording MinuteRun() {
  const double distance = 3750.0;
  const double half = 28.4;  // seconds to the midpoint
  const double acceleration = distance / (half * half);
  RunRecording run;
  for (int ms = 16; ms <= 60000; ms += 16) {
    const double t = std::min(ms / 1000.0, 2 * half);
    const double travelled =
        t <= half ? 0.5 * acceleration * t * t : distance - 0.5 * acceleration * (2 * half - t) * (2 * half - t);
    run.AppendRaw(ms, {static_cast<int32_t>((-1900.0 + travelled) * 16.0), 0});
  }
  return run;
}

std::filesystem::path BenchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / ("vg_server_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "templates");
  return folder;
}

void BM_VerifyMinuteRunOnLargeLevel(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder();
  const std::string level = LargeLevelText();
  std::ofstream(folder / "templates" / "level_0808.dat", std::ios::binary) << level;
  LevelCatalog levels(folder.string());
  const auto catalogLevel = levels.Find(808);
  ReplayBlob blob;
  if (!catalogLevel || !EncodeReplay(MinuteRun(), Sha1(level.data(), level.size()), blob)) {
    state.SkipWithError("fixture");
    return;
  }
  for (auto _ : state) {
    const VerifyResult result = ReplayVerifier::Verify(*catalogLevel, blob.bytes.data(), blob.bytes.size());
    if (!result.Accepted()) state.SkipWithError(result.Reason().c_str());
    benchmark::DoNotOptimize(result.timeMs);
  }
  state.counters["uploads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["walls"] = static_cast<double>(catalogLevel->geometry.walls.size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_VerifyMinuteRunOnLargeLevel)->Unit(benchmark::kMillisecond);

// 100 000 ranked runs, one per player, all on one level: the largest board there can be.
class StoredBoards {
 public:
  static constexpr int kRuns = 100000;
  StoredBoards() : folder(BenchFolder()), protector((folder / "key").string()), store(database, protector) {
    database.Open((folder / "server.db").string());
    database.Execute("PRAGMA synchronous=OFF");  // filling only; the server commits durably
    for (int i = 0; i < kRuns; ++i) {
      const std::string uid = "player" + std::to_string(i);
      store.CreateUser(uid, "secret", 0);
      if (i % 100 == 0) store.UpdateProfile(uid, std::nullopt, std::nullopt, std::to_string(i), 0);
      store.AddRun(uid, 101, 20000 + (i * 7919) % 100000, 1700000000 + i, "blob", "");
    }
  }
  ~StoredBoards() { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  Database database;
  SecretProtector protector;
  ServerStore store;
};

StoredBoards& Boards() {
  static StoredBoards boards;
  return boards;
}

void BM_GlobalBoardOf100000Runs(benchmark::State& state) {
  ServerStore& store = Boards().store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GlobalBoard(101, 100).size());
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlobalBoardOf100000Runs)->Unit(benchmark::kMicrosecond);

void BM_FriendsBoardOf100000Runs(benchmark::State& state) {
  ServerStore& store = Boards().store;
  std::vector<std::string> sids;
  for (int i = 0; i < 200; ++i) sids.push_back(std::to_string(i * 500));  // every second one has played
  for (auto _ : state) benchmark::DoNotOptimize(store.FriendsBoard(101, sids, 100).size());
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FriendsBoardOf100000Runs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
