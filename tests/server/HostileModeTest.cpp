/*
 * Starts the server in one hostile mode at a time and checks that its replies are broken in just
 * the way that mode promises, so that a game client can be tried against them. The servers sit in
 * unique_ptrs declared after the folder, so they stop before their files go. Where a test runs two
 * modes, the first server ends with its block before the second starts on the same folder.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>

#include "core/KeyValues.h"
#include "game/replay/ReplayBlob.h"
#include "server/HostileMode.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// The caller owns the returned server and must keep the folder alive longer. Limits are off so
// that repeated requests meet the hostile reply and not a 429.
RunningServer* StartHostile(const ServerTestFolder& folder, HostileMode::Kind kind) {
  ServerSettings settings = RunningServer::NoLimits();
  settings.hostile = kind;
  return new RunningServer(folder, settings);
}

// Bytes a gzip body inflates to, counted without keeping them.
size_t InflatedSize(const std::string& gzip) {
  z_stream stream{};
  // 15 selects the largest window, 32 KB, and adding 16 makes zlib expect a gzip header and
  // trailer instead of its own format.
  inflateInit2(&stream, 15 + 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  stream.avail_in = static_cast<uInt>(gzip.size());
  std::vector<Bytef> chunk(1 << 20);
  size_t total = 0;
  int status = Z_OK;
  // Z_OK means there is more to do. The end of the stream, damaged data or input that runs out
  // early all change the status and end the loop.
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // What inflate left unused is subtracted, so a partly filled last chunk counts exactly.
    total += chunk.size() - stream.avail_out;
  }
  inflateEnd(&stream);
  // A body that is cut short or damaged counts as 0, so it cannot match the expected size.
  return status == Z_STREAM_END ? total : 0;
}

TEST(ServerHostileModes, EveryNameParses) {
  for (const char* name : HostileMode::kNames) EXPECT_TRUE(HostileMode::Parse(name)) << name;
  EXPECT_FALSE(HostileMode::Parse("friendly"));
}

TEST(ServerHostileModes, WrongTypesKeepTheShapeButNotTheTypes) {
  ServerTestFolder folder;
  std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::WrongTypes));
  httplib::Result uid = server->Client().Get("/uid");
  ASSERT_TRUE(uid);
  CKeyValues* reply = CKeyValues::ParseJson(uid->body.data(), uid->body.size());
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->FindChild("uid") && reply->FindChild("secret"));
  // The key was found above, so a null here means that its value is not a string.
  EXPECT_EQ(reply->GetString("uid"), nullptr);
  EXPECT_EQ(reply->GetString("secret"), nullptr);
  CKeyValues::Destroy(reply);
  httplib::Result board = server->Client().Get("/global/1/101.json");
  ASSERT_TRUE(board);
  CKeyValues* entries = CKeyValues::ParseJson(board->body.data(), board->body.size());
  ASSERT_TRUE(entries && entries->Type() == KeyValueType::Array);
  EXPECT_EQ(entries->FirstChild()->GetString("uid"), nullptr);
  // The normal board gives time as a number; here it arrives as text.
  EXPECT_EQ(entries->FirstChild()->FindChild("time")->Type(), KeyValueType::String);
  CKeyValues::Destroy(entries);
}

TEST(ServerHostileModes, HugeBodiesAndGzipBombs) {
  ServerTestFolder folder;
  {
    std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::HugeBodies));
    size_t received = 0;
    httplib::Client client = server->Client();
    // Counts the body piece by piece without storing it. Returning true tells the client to go on.
    httplib::Result result = client.Get("/global/1/101.json", [&](const char*, size_t length) {
      received += length;
      return true;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(received, HostileMode::kHugeBodySize);
  }
  {
    std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::GzipBombs));
    httplib::Client client = server->Client();
    // Otherwise the client would inflate the body itself, and the size sent over the wire could
    // not be checked.
    client.set_decompress(false);
    httplib::Result result = client.Get("/uid");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Encoding"), "gzip");
    EXPECT_LT(result->body.size(), 1u << 20);
    EXPECT_EQ(InflatedSize(result->body), HostileMode::kBombInflatedSize);
  }
}

TEST(ServerHostileModes, GarbageReplaysNeverDecodeWhileBoardsStayGood) {
  ServerTestFolder folder;
  std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::GarbageReplays));
  httplib::Result board = server->Client().Get("/global/1/101.json");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->body, "[]");
  for (int i = 0; i < 4; ++i) {
    // No such player is registered, and the normal server answers 404 for that. This mode says
    // 200, so the client must find out from the bytes.
    httplib::Result replay = server->Client().Get("/someone/0101");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 200);
    RunRecording recording;
    EXPECT_FALSE(DecodeReplay(reinterpret_cast<const uint8_t*>(replay->body.data()), replay->body.size(), recording))
        << "answer " << i;
  }
}

TEST(ServerHostileModes, SlowRepliesOutlastTheClientAndStopPromptly) {
  ServerTestFolder folder;
  std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::Slow));
  httplib::Client client = server->Client();
  // The client gives up after one second while the server is still holding back its reply.
  client.set_read_timeout(1, 0);
  EXPECT_FALSE(client.Get("/global/1/101.json"));
  const auto stopStart = std::chrono::steady_clock::now();
  // Destroying the server has to cut short the delay still pending, since waiting it out would
  // take longer than the half of kSlowSeconds allowed.
  server.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(HostileMode::kSlowSeconds / 2));
}

TEST(ServerHostileModes, RedirectsAndServerErrors) {
  ServerTestFolder folder;
  {
    std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::Redirects));
    httplib::Result result = server->Client().Get("/global/1/101.json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 302);
    // The redirect points back at the path requested, so a client that follows it goes round until
    // its own limit stops it.
    EXPECT_EQ(result->get_header_value("Location"), "/global/1/101.json");
  }
  {
    std::unique_ptr<RunningServer> server(StartHostile(folder, HostileMode::Kind::ServerErrors));
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) statuses.push_back(server->Client().Get("/uid")->status);
    // The codes cycle through 500, 502 and 503. The fourth request shows the wrap back to 500, and
    // the server must be fresh for the cycle to begin there.
    EXPECT_EQ(statuses, (std::vector<int>{500, 502, 503, 500}));
  }
}

}  // namespace
