#include "tests/server/ServerTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "core/Digest.h"
#include "core/KeyValues.h"
#include "game/replay/ReplayBlob.h"
#include "server/RequestSignature.h"

namespace {

const char* const kBoxLevel =
    "\"root\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"1\" \"m_layer\" = \"100\" }\n"
    "\"main\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_name\" = \"main\"\n"
    "  \"m_propertyController\" = { \"className\" = \"CPropertyController\" \"m_timeTotal\" = \"10\" } }\n"
    "\"spawn\" = { \"className\" = \"CEntityPlacable\" \"m_uid\" = \"3\" \"m_parent\" = \"0.2\" \"m_name\" = "
    "\"spawn\"\n"
    "  \"m_position\" = \"-300;0\" }\n"
    "\"bounds\" = { \"className\" = \"CEntityZoneWall\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\"\n"
    "  \"m_verts\" = { \"0\" = \"-500;-300\" \"1\" = \"500;-300\" \"2\" = \"500;300\" \"3\" = \"-500;300\" } }\n"
    "\"target\" = { \"className\" = \"CEntityZoneTarget\" \"m_uid\" = \"5\" \"m_parent\" = \"0.2\"\n"
    "  \"m_position\" = \"350;0\" \"m_triggerTime\" = \"3\" \"m_triggerCommand\" = \"succeeded\"\n"
    "  \"m_verts\" = { \"0\" = \"-40;-40\" \"1\" = \"40;-40\" \"2\" = \"40;40\" \"3\" = \"-40;40\" } }\n"
    "\"well\" = { \"className\" = \"CEntityPointAttractor\" \"m_uid\" = \"7\" \"m_parent\" = \"0.2\"\n"
    "  \"m_position\" = \"0;120\" \"m_enabled\" = \"true\" \"m_radius\" = \"160\" \"m_force\" = \"80\" }\n";

const char* const kMiddleWall =
    "\"divider\" = { \"className\" = \"CEntityZoneWall\" \"m_uid\" = \"8\" \"m_parent\" = \"0.2\"\n"
    "  \"m_verts\" = { \"0\" = \"-1;-300\" \"1\" = \"1;-300\" \"2\" = \"1;200\" \"3\" = \"-1;200\" } }\n";

}  // namespace

std::string LevelText(int level) { return std::string(kBoxLevel) + (level == kDividedLevel ? kMiddleWall : ""); }

RunRecording FlightPath(Vector2 from, Vector2 to, float acceleration, int restMs, int intervalMs) {
  const Vector2 offset = to - from;
  const float distance = offset.Length();
  const Vector2 direction = offset / distance;
  const double half = std::sqrt(distance / acceleration);  // seconds to the midpoint
  RunRecording recording;
  const int flightMs = static_cast<int>(std::ceil(2.0 * half * 1000.0));
  for (int ms = intervalMs; ms <= flightMs + restMs; ms += intervalMs) {
    const double t = std::min(ms / 1000.0, 2.0 * half);
    const double travelled =
        t <= half ? 0.5 * acceleration * t * t : distance - 0.5 * acceleration * (2.0 * half - t) * (2.0 * half - t);
    const Vector2 at = from + direction * static_cast<float>(travelled);
    recording.AppendRaw(ms, {static_cast<int32_t>(at.x * 16.0f), static_cast<int32_t>(at.y * 16.0f)});
  }
  return recording;
}

void AppendLeg(RunRecording& run, const RunRecording& leg) {
  const int32_t offset = run.LastTime();
  for (uint32_t i = 0; i < leg.SampleCount(); ++i) run.AppendRaw(offset + leg.TimeAt(i), leg.PointAt(i));
}

RunRecording SpawnToTarget(int restMs) { return FlightPath({-300, 0}, {350, 0}, 40.0f, restMs); }

std::string Encode(const RunRecording& recording, int digestLevel) {
  const std::string level = LevelText(digestLevel);
  ReplayBlob blob;
  EXPECT_TRUE(EncodeReplay(recording, Sha1(level.data(), level.size()), blob));
  return std::string(blob.bytes.begin(), blob.bytes.end());
}

ServerTestFolder::ServerTestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  root = std::filesystem::temp_directory_path() /
         ("vg_server_" + std::string(test->name()) + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data" / "templates");
  for (int level : {kOpenLevel, kDividedLevel}) {
    std::ofstream file(root / "data" / "templates" / ("level_0" + std::to_string(level) + ".dat"), std::ios::binary);
    file << LevelText(level);
  }
}

ServerTestFolder::~ServerTestFolder() {
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(root);
}

RunningServer::RunningServer(const ServerTestFolder& folder, ServerSettings settings) {
  settings.host = "127.0.0.1";
  settings.port = 0;
  EXPECT_TRUE(database.Open(folder.DatabasePath()));
  protector = std::make_unique<SecretProtector>(folder.KeyPath());
  store = std::make_unique<ServerStore>(database, *protector);
  levels = std::make_unique<LevelCatalog>(folder.DataDir());
  server = std::make_unique<GameServer>(*store, *levels, settings);
  port = server->Bind();
  EXPECT_GT(port, 0);
  serving = std::thread([this] { server->Serve(); });
}

RunningServer::~RunningServer() {
  server->Stop();
  serving.join();
}

ServerSettings RunningServer::NoLimits() {
  ServerSettings settings;
  settings.requestsPerSecond = 0;
  return settings;
}

httplib::Client RunningServer::Client() const {
  httplib::Client client("127.0.0.1", port);
  client.set_url_encode(false);
  client.set_read_timeout(20, 0);
  return client;
}

TestPlayer RunningServer::Register() const {
  httplib::Result result = Client().Get("/uid");
  TestPlayer player;
  if (!result || result->status != 200) {
    ADD_FAILURE() << "registration failed";
    return player;
  }
  CKeyValues* reply = CKeyValues::ParseJson(result->body.data(), result->body.size());
  if (reply && reply->GetString("uid") && reply->GetString("secret"))
    player = {reply->GetString("uid"), reply->GetString("secret")};
  CKeyValues::Destroy(reply);
  return player;
}

std::string RunningServer::SignedTarget(const std::string& signedText, const std::string& secret) {
  return "/" + signedText + RequestSignature::kMarker + RequestSignature::Sign(signedText, secret);
}

httplib::Result RunningServer::SignedGet(const TestPlayer& player, const std::string& signedText) const {
  return Client().Get(SignedTarget(signedText, player.secret).c_str());
}

httplib::Result RunningServer::SignedPost(const TestPlayer& player, const std::string& signedText,
                                          const std::string& body, const char* contentType) const {
  return Client().Post(SignedTarget(signedText, player.secret).c_str(), body, contentType);
}

httplib::Result RunningServer::Upload(const TestPlayer& player, int level, const std::string& blob) const {
  return SignedPost(player, "replay?uid=" + player.uid + "&level=" + std::to_string(level), blob);
}
