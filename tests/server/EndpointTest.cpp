/*
 * Runs the real server in-process on its own folder and drives it over HTTP, then compares the
 * replies with what the store, the database or the log holds. The usual path is to register a
 * player for a uid and secret, sign a path and query with that secret, send it, and read back the
 * board, the store or the file served. Text to be signed has no leading slash, while the finished
 * request target does. The folder is declared before the server in these tests, so the server is
 * destroyed first and its files outlast it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <regex>

#include "core/KeyValues.h"
#include "core/TextFunctions.h"
#include "server/RequestSignature.h"
#include "server/SqlStatement.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A failed connection and a status other than 200 both collapse into "failed". That word is no
// JSON array, so a comparison with "[]" cannot pass by accident.
std::string BoardText(const RunningServer& server, int level) {
  httplib::Result result = server.Client().Get(("/global/1/" + std::to_string(level) + ".json").c_str());
  return result && result->status == 200 ? result->body : "failed";
}

TEST(ServerEndpoints, RegistrationGivesAFreshUidAndSecret) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer first = server.Register();
  const TestPlayer second = server.Register();
  // regex_match must cover the whole string, so a longer uid fails too. These characters need no
  // escaping in a query, which is why the tests paste uids straight into targets.
  EXPECT_TRUE(std::regex_match(first.uid, std::regex("[A-Za-z0-9_-]{16}"))) << first.uid;
  EXPECT_TRUE(std::regex_match(first.secret, std::regex("[0-9a-f]{64}"))) << first.secret;
  EXPECT_NE(first.uid, second.uid);
  EXPECT_NE(first.secret, second.secret);
  // The store hands back the plain secret even though its row holds a sealed form.
  EXPECT_EQ(server.store->UserSecret(first.uid), first.secret);
}

TEST(ServerEndpoints, SecretsAreSealedInTheDatabase) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  // Reads the column directly, because the store's own getter returns the secret unsealed. One
  // player is registered, so the first row is theirs.
  SqlStatement select(server.database.Handle(), "SELECT secret FROM users");
  ASSERT_TRUE(select.Step());
  EXPECT_EQ(select.Text(0).find(player.secret), std::string::npos);
  EXPECT_TRUE(SecretProtector::IsProtected(select.Text(0).c_str()));
}

// What each signed request changes when it is let through.
struct SignedCase {
  const char* name;
  // Builds the path and query to sign, with no leading slash, for the given player.
  std::function<std::string(const TestPlayer&)> signedText;
  std::string body;  // empty: GET
  // A number that differs once the request has taken effect. The test compares it only with its
  // earlier value, so the unit does not matter.
  std::function<int64_t(RunningServer&)> changes;
};

TEST(ServerEndpoints, BadlySignedRequestsAreRefusedAndChangeNothing) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  const TestPlayer other = server.Register();
  // Ties friend id 777 to the player. Without it the correctly signed upload to pictures/777.jpg
  // would also get 403, and the refusals would prove nothing about signatures.
  server.store->UpdateProfile(player.uid, std::nullopt, std::string("777"), std::nullopt, 0);
  const std::string blob = Encode(SpawnToTarget(), kOpenLevel);
  const std::string jpeg = "\xFF\xD8\xFF\xE0 picture";
  const std::vector<SignedCase> cases = {
      {"profile", [](const TestPlayer& p) { return "users/update?uid=" + p.uid + "&name=Changed"; }, "",
       [](RunningServer& s) {
         // A query that returns no row gives -1 both before and after, which makes the final
         // inequality check fail instead of hiding the problem.
         SqlStatement count(s.database.Handle(), "SELECT COUNT(*) FROM users WHERE name = 'Changed'");
         return count.Step() ? count.Int(0) : -1;
       }},
      {"replay", [](const TestPlayer& p) { return "replay?uid=" + p.uid + "&level=101"; }, blob,
       [](RunningServer& s) { return s.store->CountRuns(true) + s.store->CountRuns(false); }},
      {"picture", [](const TestPlayer& p) { return "pictures/777.jpg?uid=" + p.uid; }, jpeg,
       [](RunningServer& s) { return static_cast<int64_t>(s.store->Picture("777").has_value()); }},
  };
  for (const SignedCase& signedCase : cases) {
    SCOPED_TRACE(signedCase.name);
    const std::string text = signedCase.signedText(player);
    const std::string good = RunningServer::SignedTarget(text, player.secret);
    // Each target departs from the good one in a single respect. The last inserts x=1 right after
    // the uid and keeps the old signature; the uid has no character that is special in a regex, so
    // it can serve as the pattern.
    const std::vector<std::string> refused = {
        "/" + text,                                       // unsigned
        "/" + text + "&sig=" + std::string(40, '0'),      // wrong digits
        RunningServer::SignedTarget(text, other.secret),  // another player's secret
        good.substr(0, good.size() - 1),                  // a digit short
        std::regex_replace(good, std::regex("uid=" + player.uid),
                           "uid=" + player.uid + "&x=1"),  // changed after signing
    };
    // Taken once before the refused requests, so a change made by an earlier one still shows up
    // after the later ones.
    const int64_t before = signedCase.changes(server);
    for (const std::string& target : refused) {
      httplib::Client client = server.Client();
      httplib::Result result = signedCase.body.empty()
                                   ? client.Get(target.c_str())
                                   : client.Post(target.c_str(), signedCase.body, "application/octet-stream");
      ASSERT_TRUE(result) << target;
      EXPECT_EQ(result->status, 403) << target;
      EXPECT_EQ(signedCase.changes(server), before) << target;
    }
    // The good request goes last. Its 200 and the changed count show that the refusals above came
    // from the signature and not from a request that could never have worked.
    httplib::Client client = server.Client();
    httplib::Result result = signedCase.body.empty()
                                 ? client.Get(good.c_str())
                                 : client.Post(good.c_str(), signedCase.body, "application/octet-stream");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_NE(signedCase.changes(server), before);
  }
}

TEST(ServerEndpoints, SignatureCoversExactlyTheTextBeforeTheMarker) {
  const std::string secret = "s3cret";
  const std::string text = "users/update?uid=abc&name=A%20B";
  const std::string target = RunningServer::SignedTarget(text, secret);
  // The signed text is what is sent, with %20 still encoded, so both sides must sign before
  // decoding. The leading slash and the signature parameter are not part of it.
  EXPECT_EQ(RequestSignature::SignedText(target), text);
  EXPECT_TRUE(RequestSignature::IsValid(target, secret));
  // One extra digit at the end is enough to fail, so the signature's length counts as well as its
  // digits.
  EXPECT_FALSE(RequestSignature::IsValid(target + "0", secret));
  // Dropping the first character removes the leading slash, and a target without it is not
  // accepted.
  EXPECT_FALSE(RequestSignature::IsValid(target.substr(1), secret));
  EXPECT_FALSE(RequestSignature::IsValid(target, ""));
  EXPECT_FALSE(RequestSignature::IsValid("/users/update?uid=abc", secret));
}

TEST(ServerEndpoints, ProfileNameIsFilteredOnTheBoards) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  // Encoded because a raw space or # would break the query. Of the decoded name, the two bytes of
  // the UTF-8 letter, the angle brackets and the quotes disappear, while the slash, spaces and #
  // stay: "Jrgen bAce/b #1".
  const std::string name = UrlEncode("J\xC3\xBCrgen <b>\"Ace\"</b> #1");
  httplib::Result update = server.SignedGet(player, "users/update?uid=" + player.uid + "&name=" + name + "&sid=42");
  ASSERT_TRUE(update);
  ASSERT_EQ(update->status, 200);
  // A player appears on a board only through a run, so one is uploaded before the name can be read
  // there.
  ASSERT_EQ(server.Upload(player, kOpenLevel, Encode(SpawnToTarget(), kOpenLevel))->status, 200);
  const std::vector<BoardEntry> board = server.store->GlobalBoard(kOpenLevel, 10);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].name, "Jrgen bAce/b #1");
}

TEST(ServerEndpoints, AcceptedRunIsRankedAndItsReplayServed) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  const RunRecording run = SpawnToTarget();
  const std::string blob = Encode(run, kOpenLevel);
  httplib::Result upload = server.Upload(player, kOpenLevel, blob);
  ASSERT_TRUE(upload);
  ASSERT_EQ(upload->status, 200) << upload->body;

  CKeyValues* board = CKeyValues::ParseJson(BoardText(server, kOpenLevel).c_str(), 1 << 20);
  ASSERT_TRUE(board && board->Type() == KeyValueType::Array && board->ChildCount() == 1);
  const CKeyValues* entry = board->FirstChild();
  EXPECT_STREQ(entry->GetString("uid"), player.uid.c_str());
  // No profile update was sent, so the board falls back to this name.
  EXPECT_STREQ(entry->GetString("name"), "Anonymous");
  EXPECT_EQ(entry->GetInt("level"), kOpenLevel);
  // The ranked time is that of the recording's last sample, not a value sent beside the blob.
  EXPECT_EQ(entry->GetInt("time"), run.LastTime());
  // Seconds since the Unix epoch, with five seconds of slack between storing the run and this
  // check.
  EXPECT_NEAR(entry->GetInt("ts"), std::time(nullptr), 5);
  // The caller frees the parsed tree. The entry belongs to it, so this comes after the last use.
  CKeyValues::Destroy(board);

  // Replay paths write the level with four digits, so 101 becomes 0101.
  httplib::Result replay = server.Client().Get(("/" + player.uid + "/0101").c_str());
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 200);
  // The replay is served byte for byte as it was uploaded.
  EXPECT_EQ(replay->body, blob);
  EXPECT_EQ(server.Client().Get(("/" + player.uid + "/0102").c_str())->status, 404);
  EXPECT_EQ(server.Client().Get("/nobody/0101")->status, 404);
  // A level without runs gives an empty array with status 200, whereas level 100 below gives 404.
  EXPECT_EQ(BoardText(server, kDividedLevel), "[]");
  EXPECT_EQ(server.Client().Get("/global/1/100.json")->status, 404);
}

TEST(ServerEndpoints, OversizedAndCompressedBodiesAreRefused) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  // One byte past the limit, and correctly signed, so size alone accounts for the 413.
  httplib::Result huge = server.Upload(player, kOpenLevel, std::string(GameServer::kMaxReplayBytes + 1, 'x'));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);

  // This request is signed and only two bytes long, which leaves the Content-Encoding header as
  // the reason for the 415.
  httplib::Headers gzip = {{"Content-Encoding", "gzip"}};
  const std::string target = RunningServer::SignedTarget("replay?uid=" + player.uid + "&level=101", player.secret);
  httplib::Result compressed = server.Client().Post(target.c_str(), gzip, "\x1f\x8b", 2, "application/octet-stream");
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->status, 415);
  // The sum takes in accepted and rejected runs, so neither body reached the stage where a run is
  // recorded.
  EXPECT_EQ(server.store->CountRuns(true) + server.store->CountRuns(false), 0);
}

TEST(ServerEndpoints, FriendsBoardHoldsThePostedIdsOnly) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const std::string blob = Encode(SpawnToTarget(), kOpenLevel);
  // Gives three players one friend id and one run each. They share a blob, so the boards below
  // differ only by the ids posted.
  for (const char* sid : {"111", "222", "333"}) {
    const TestPlayer player = server.Register();
    ASSERT_EQ(server.SignedGet(player, "users/update?uid=" + player.uid + "&sid=" + sid)->status, 200);
    ASSERT_EQ(server.Upload(player, kOpenLevel, blob)->status, 200);
  }
  struct FriendsCase {
    std::string body;
    int status;
    size_t entries;
  };
  // 999 belongs to nobody, so three ids give two entries. The bare number 111 is skipped without
  // spoiling the list, leaving "222" alone. An empty list is a valid request, but a missing sids
  // key or text that is not JSON gets 400.
  const FriendsCase cases[] = {
      {"{ \"sids\": [\"111\",\"333\",\"999\"] }", 200, 2},
      {"{ \"sids\": [] }", 200, 0},
      {"{ \"sids\": [111, \"222\"] }", 200, 1},
      {"{ \"friends\": [\"111\"] }", 400, 0},
      {"not json", 400, 0},
  };
  for (const FriendsCase& friendsCase : cases) {
    httplib::Result result = server.Client().Post("/friends/1/101.json", friendsCase.body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, friendsCase.status) << friendsCase.body;
    // Error replies are checked by status only, since their bodies need not be a board.
    if (result->status != 200) continue;
    CKeyValues* board = CKeyValues::ParseJson(result->body.data(), result->body.size());
    ASSERT_TRUE(board) << result->body;
    EXPECT_EQ(static_cast<size_t>(board->ChildCount()), friendsCase.entries) << friendsCase.body;
    CKeyValues::Destroy(board);
  }
}

TEST(ServerEndpoints, AnalyticsHitsAreStoredAndListedOnThisMachine) {
  ServerTestFolder folder;
  RunningServer server(folder);
  // Two hits come from client abc and one from xyz. They are sent in this order, which the checks
  // on the stored list rely on.
  const char* hits[] = {
      "/collect?v=1&tid=VG-1&cid=abc&an=Voidglide&av=1.1&t=appview&cd=menu&qt=12",
      "/collect?v=1&tid=VG-1&cid=abc&an=Voidglide&av=1.1&t=event&ec=level&ea=0101&el=attempt&qt=3",
      "/collect?v=1&tid=VG-1&cid=xyz&an=Voidglide&av=1.1&t=timing&utc=level_0101&utv=best&utt=9000&qt=0"};
  for (const char* hit : hits) {
    httplib::Result result = server.Client().Get(hit);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/gif");
  }
  // Lacks v and t, which each hit above carries.
  EXPECT_EQ(server.Client().Get("/collect?tid=VG-1&cid=abc")->status, 400);

  const std::vector<AnalyticsHit> stored = server.store->Hits("abc", 10);
  ASSERT_EQ(stored.size(), 2u);
  // The newest hit comes first: of the two from abc, the event was sent after the appview.
  EXPECT_EQ(stored[0].hitType, "event");
  // Skips the nine characters of "/collect?", leaving the raw query, which is stored unchanged.
  EXPECT_EQ(stored[0].query, std::string(hits[1]).substr(9));
  httplib::Result listed = server.Client().Get("/collect/hits.json?cid=xyz");
  ASSERT_TRUE(listed);
  EXPECT_NE(listed->body.find("\"t\":\"timing\""), std::string::npos) << listed->body;
  // The appview belongs to abc, so its absence shows that the list is filtered by cid.
  EXPECT_EQ(listed->body.find("appview"), std::string::npos) << listed->body;
}

TEST(ServerEndpoints, PicturesAreServedByFriendIdAndKeptByTheirOwner) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer owner = server.Register();
  const TestPlayer stranger = server.Register();
  server.store->UpdateProfile(owner.uid, std::nullopt, std::string("4242"), std::nullopt, 0);
  const std::string jpeg = "\xFF\xD8\xFF\xE0 not much of a picture";

  // The stranger's signature is valid, but id 4242 is tied to the owner, so this is 403 for lack
  // of ownership.
  EXPECT_EQ(server.SignedPost(stranger, "pictures/4242.jpg?uid=" + stranger.uid, jpeg)->status, 403);
  // The .jpg name is not enough: the bytes must also look like a JPEG. The next request is the
  // reverse, JPEG bytes under a .png name, and is refused the same way.
  EXPECT_EQ(server.SignedPost(owner, "pictures/4242.jpg?uid=" + owner.uid, "GIF89a")->status, 415);
  EXPECT_EQ(server.SignedPost(owner, "pictures/4242.png?uid=" + owner.uid, jpeg)->status, 415);
  ASSERT_EQ(server.SignedPost(owner, "pictures/4242.jpg?uid=" + owner.uid, jpeg)->status, 200);

  httplib::Result picture = server.Client().Get("/pictures/4242.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, jpeg);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  // Sends back the ETag just received. An unchanged picture is then answered with 304 instead of
  // being sent again.
  httplib::Result again =
      server.Client().Get("/pictures/4242.jpg", {{"If-None-Match", picture->get_header_value("ETag")}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_EQ(server.Client().Get("/pictures/4242.png")->status, 404);
  EXPECT_EQ(server.Client().Get("/pictures/1.jpg")->status, 404);
}

TEST(ServerEndpoints, EachAddressIsRateLimited) {
  ServerTestFolder folder;
  ServerSettings settings;
  // At 0.01 a second, one request is regained in about 100 seconds, so nothing refills during the
  // test and the burst of 3 decides: three pass, two get 429.
  settings.requestsPerSecond = 0.01;
  settings.requestBurst = 3;
  RunningServer server(folder, settings);
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i) statuses.push_back(server.Client().Get("/global/1/101.json")->status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
  // A game sends its queued analytics hits one per frame once it is back online.
  int hitsTaken = 0;
  // The board allowance is already spent here, yet hits still pass, so they draw on an allowance
  // of their own. Each 200 adds one, and 30 of the 35 get through.
  for (int i = 0; i < 35; ++i) hitsTaken += server.Client().Get("/collect?v=1&t=event&cid=c")->status == 200;
  EXPECT_EQ(hitsTaken, 30);
}

TEST(ServerEndpoints, ConnectionThatSendsNothingIsClosed) {
  ServerTestFolder folder;
  ServerSettings settings = RunningServer::NoLimits();
  settings.timeoutSeconds = 1;
  RunningServer server(folder, settings);
  // A plain socket is used because the HTTP client would send a complete request.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server.port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The 19 bytes are the full request line, but the blank line that ends the headers never
  // follows, so the server is left waiting.
  ASSERT_EQ(send(socket, "GET /uid HTTP/1.1\r\n", 19, 0), 19);  // and never the rest
  // Keeps a server that never closes from hanging the test: recv gives up after 10 seconds, which
  // is past the 5 allowed below.
  timeval wait{10, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  const auto start = std::chrono::steady_clock::now();
  char byte;
  // The result is ignored, since an answer, a close and a reset are all acceptable. Only the time
  // taken counts.
  recv(socket, &byte, 1, 0);  // the server answers or closes
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  close(socket);
}

TEST(ServerEndpoints, RequestLogShowsPathsButNoQueriesOrSecrets) {
  // Declared before the server so that it captures from the first request to the shutdown.
  LogCapture log;
  ServerTestFolder folder;
  TestPlayer player;
  {
    // The inner block destroys the server before the lines are counted, so no request is still
    // being logged.
    RunningServer server(folder);
    player = server.Register();
    server.SignedGet(player, "users/update?uid=" + player.uid + "&name=Quiet");
    server.Upload(player, kOpenLevel, Encode(SpawnToTarget(), kOpenLevel));
  }
  EXPECT_EQ(log.CountContaining("GET /uid 200"), 1);
  EXPECT_EQ(log.CountContaining("GET /users/update 200"), 1);
  EXPECT_EQ(log.CountContaining("POST /replay 200"), 1);
  // The secret was sent to the player in the body of the /uid reply, so this also shows that reply
  // bodies stay out of the log.
  EXPECT_EQ(log.CountContaining(player.secret), 0);
  EXPECT_EQ(log.CountContaining("sig="), 0);
  EXPECT_EQ(log.CountContaining("Quiet"), 0);
}

}  // namespace
