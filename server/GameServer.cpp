/*
 * Answers the game's HTTP requests from the store and the level catalog. The constructor sets up
 * the library's server and its routes; Bind has to succeed before Serve, and Stop ends Serve from
 * another thread. A request passes PreRoute first, which may answer it itself, and then reaches
 * the handler its path selects. UpdateProfile, UploadReplay and UploadPicture begin with SignedBy
 * and return at once when it gives none, since the reply is then already filled in. Worker threads
 * share the store, the catalog and the two limiters.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "server/DisplayName.h"
#include "server/JsonReplies.h"
#include "server/LevelCatalog.h"
#include "server/ReplayVerifier.h"
#include "server/RequestSignature.h"
#include "server/ServerStore.h"

namespace {

constexpr size_t kUidLength = 16;  // characters of 6 random bits each
constexpr size_t kSecretBytes = 32;
constexpr size_t kMaxProfileValueLength = 64;
constexpr int kMaxHitsListed = 1000;
constexpr const char* kJson = "application/json";
// The collector answers every hit with a transparent 1 x 1 GIF.
constexpr unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Fills all count bytes or returns false. getrandom may deliver fewer bytes than asked or be
// interrupted by a signal, so the loop resumes behind what is already filled.
bool RandomBytes(uint8_t* bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    const ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<size_t>(got);
  }
  return true;
}

// count random characters of [A-Za-z0-9_-].
std::optional<std::string> RandomUid(size_t count) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<uint8_t> bytes(count);
  if (!RandomBytes(bytes.data(), count)) return std::nullopt;
  std::string uid;
  // The alphabet has 64 characters and 256 is a multiple of 64, so the mask favours none of them:
  // byte 200 gives index 8, an 'I'. Sixteen characters carry 96 random bits.
  for (uint8_t byte : bytes) uid += kAlphabet[byte & 63];
  return uid;
}

std::optional<std::string> RandomSecret() {
  uint8_t bytes[kSecretBytes];
  if (!RandomBytes(bytes, sizeof(bytes))) return std::nullopt;
  static const char kHex[] = "0123456789abcdef";
  std::string secret;
  for (uint8_t byte : bytes) {
    secret += kHex[byte >> 4];
    secret += kHex[byte & 15];
  }
  return secret;
}

void Reply(httplib::Response& res, int status, const std::string& json) {
  res.status = status;
  res.set_content(json, kJson);
}

// The message goes through WriteJson to be quoted and escaped, which FriendsBoard's needs, as it
// holds quotation marks itself. WriteJson appends to json, so just the closing brace is left to
// add.
void ReplyError(httplib::Response& res, int status, const char* message) {
  std::string json = "{\"error\":";
  CKeyValues text;
  text.SetString(message);
  CKeyValues::WriteJson(json, &text, true);
  Reply(res, status, json + "}");
}

// A level number given as decimal digits; none for anything else.
std::optional<int> ParseLevel(const std::string& text) {
  // The limit of four digits also keeps std::stoi from throwing on a number too large for int.
  // Leading zeros are fine: "0101" gives 101, while "0100" gives 100, which is no level number.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int number = std::stoi(text);
  if (!LevelCatalog::IsLevelNumber(number)) return std::nullopt;
  return number;
}

std::optional<std::string> ProfileValue(const httplib::Request& req, const char* key) {
  if (!req.has_param(key)) return std::nullopt;
  std::string value = req.get_param_value(key);
  if (value.size() > kMaxProfileValueLength) value.resize(kMaxProfileValueLength);
  return value;
}

// Compares address text: the IPv6 loopback, the 127.x.x.x range, and that range as an IPv6 socket
// reports IPv4 peers. rfind from position 0 tests for a prefix.
bool IsLoopback(const std::string& address) {
  return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

// Any extension but "jpg" is taken as PNG, which holds because the picture routes match just these
// two. The size tests keep memcmp inside the body and ask for at least one byte after the
// signature.
bool HasPictureMagic(const std::string& bytes, const std::string& extension) {
  if (extension == "jpg") return bytes.size() > 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0;
  return bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

}  // namespace

// The parameter settings is moved from before the limiters are built, so later code reads
// this->settings; that member is declared ahead of the limiters and thus ready for them. By
// default an address gets 20 requests a second with bursts of 60, and 200 hits with bursts of 600.
GameServer::GameServer(ServerStore& store, LevelCatalog& levels, ServerSettings settings)
    : store(store),
      levels(levels),
      settings(std::move(settings)),
      limiter(this->settings.requestsPerSecond, this->settings.requestBurst),
      hitLimiter(this->settings.requestsPerSecond * kHitRateFactor, this->settings.requestBurst * kHitRateFactor) {
  if (IsHttps())
    http = std::make_unique<httplib::SSLServer>(this->settings.certFile.c_str(), this->settings.keyFile.c_str());
  else
    http = std::make_unique<httplib::Server>();
  // HostileMode keeps a reference to stopping, which is declared before hostile and so outlives
  // it.
  if (this->settings.hostile) hostile = std::make_unique<HostileMode>(*this->settings.hostile, stopping);
  Route();
}

// Stop does not wait for Serve, so a thread inside Serve must have returned from it before the
// object is destroyed.
GameServer::~GameServer() { Stop(); }

int GameServer::Bind() {
  if (!http->is_valid()) {
    Log(kLogNet, kLogError, "Server: unable to set up HTTPS with '%s' and '%s'\n", settings.certFile.c_str(),
        settings.keyFile.c_str());
    return -1;
  }
  int port = settings.port;
  if (port == 0)
    port = http->bind_to_any_port(settings.host);
  else if (!http->bind_to_port(settings.host, port))
    port = -1;
  if (port < 0) {
    Log(kLogNet, kLogError, "Server: unable to listen on %s:%d\n", settings.host.c_str(), settings.port);
    return -1;
  }
  Log(kLogNet, kLogInfo, "Server: listening on %s://%s:%d%s\n", IsHttps() ? "https" : "http", settings.host.c_str(),
      port,
      hostile ? (std::string(" (hostile: ") + HostileMode::kNames[static_cast<int>(hostile->GetKind())] + ")").c_str()
              : "");
  return port;
}

// A false result from the library after Stop still counts as a regular end.
bool GameServer::Serve() { return http->listen_after_bind() || stopping; }

void GameServer::Stop() {
  // Raised first, so that Serve already sees it when the library's loop ends, and a slow hostile
  // answer gives up its wait instead of holding a worker thread.
  stopping = true;
  if (http) http->stop();
}

void GameServer::Route() {
  const time_t timeout = settings.timeoutSeconds;
  http->set_read_timeout(timeout, 0);
  http->set_write_timeout(timeout, 0);
  http->set_keep_alive_timeout(timeout);
  // One limit for all routes, set to the largest body accepted, 1 MiB; FriendsBoard and
  // UploadPicture apply their lower limits themselves.
  http->set_payload_max_length(kMaxReplayBytes);
  http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return PreRoute(req, res) ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
  });
  http->set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogRequest(req, res); });
  http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    ReplyError(res, 500, "internal error");
  });

  auto bind = [this](void (GameServer::*handler)(const httplib::Request&, httplib::Response&)) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) { (this->*handler)(req, res); };
  };
  http->Get("/uid", bind(&GameServer::Register));
  http->Get("/users/update", bind(&GameServer::UpdateProfile));
  http->Post("/replay", bind(&GameServer::UploadReplay));
  http->Get(R"(/global/1/(\d+)\.json)", bind(&GameServer::GlobalBoard));
  http->Post(R"(/friends/1/(\d+)\.json)", bind(&GameServer::FriendsBoard));
  http->Get("/collect", bind(&GameServer::CollectHit));
  http->Post("/collect", bind(&GameServer::CollectHit));
  http->Get("/collect/hits.json", bind(&GameServer::ListHits));
  http->Get(R"(/pictures/([A-Za-z0-9_-]{1,64})\.(jpg|png))", bind(&GameServer::ServePicture));
  http->Post(R"(/pictures/([A-Za-z0-9_-]{1,64})\.(jpg|png))", bind(&GameServer::UploadPicture));
  http->Get(R"(/([A-Za-z0-9_-]{1,64})/(\d{4}))", bind(&GameServer::ReplayData));
}

bool GameServer::PreRoute(const httplib::Request& req, httplib::Response& res) {
  // The exact path /collect alone draws on the larger bucket; /collect/hits.json counts as an
  // ordinary request.
  RateLimiter& bucket = req.path == "/collect" ? hitLimiter : limiter;
  // The limit comes first so that unknown paths, refused bodies and hostile answers use it up too.
  if (!bucket.Allow(req.remote_addr, SteadySeconds())) {
    res.set_header("Retry-After", "1");
    ReplyError(res, 429, "too many requests");
    return true;
  }
  // Bodies are never compressed by the game; a compressed one could inflate
  // without bound before any size check.
  const std::string encoding = req.get_header_value("Content-Encoding");
  if (!encoding.empty() && encoding != "identity") {
    ReplyError(res, 415, "compressed bodies are not accepted");
    return true;
  }
  return hostile && hostile->Answer(req, res);
}

void GameServer::LogRequest(const httplib::Request& req, const httplib::Response& res) const {
  // The path only: queries carry signatures and profile values.
  Log(kLogNet, kLogInfo, "%s %s %s %d %zu\n", req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(), res.status,
      res.body.size());
}

// An unknown uid and a bad signature get the same answer, so the reply does not tell which uids
// exist. The signature is checked against the raw request target, not the decoded parameters.
std::optional<std::string> GameServer::SignedBy(const httplib::Request& req, httplib::Response& res) {
  const std::string uid = req.get_param_value("uid");
  const std::optional<std::string> secret = uid.empty() ? std::nullopt : store.UserSecret(uid);
  if (!secret || !RequestSignature::IsValid(req.target, *secret)) {
    ReplyError(res, 403, "missing or wrong signature");
    return std::nullopt;
  }
  return uid;
}

// Draws one secret and up to four uids: when a uid cannot be drawn or the store does not create
// the user, the next turn tries a fresh one. Without a secret the loop is skipped and the answer
// is 503.
void GameServer::Register(const httplib::Request&, httplib::Response& res) {
  const std::optional<std::string> secret = RandomSecret();
  for (int attempt = 0; secret && attempt < 4; ++attempt) {
    const std::optional<std::string> uid = RandomUid(kUidLength);
    if (!uid || !store.CreateUser(*uid, *secret, Now())) continue;
    CKeyValues reply;
    reply.SetStringAt("uid", uid->c_str());
    reply.SetStringAt("secret", secret->c_str());
    std::string json;
    CKeyValues::WriteJson(json, &reply, true);
    // The reply carries the player's secret, so no cache may keep it.
    res.set_header("Cache-Control", "no-store");
    Reply(res, 200, json);
    return;
  }
  ReplyError(res, 503, "unable to register now");
}

void GameServer::UpdateProfile(const httplib::Request& req, httplib::Response& res) {
  const std::optional<std::string> uid = SignedBy(req, res);
  if (!uid) return;
  std::optional<std::string> name = ProfileValue(req, "name");
  // A name that was sent but filters down to nothing becomes "Anonymous", while an absent one
  // stays none. ProfileValue has cut it to 64 bytes before the filter runs.
  if (name) name = FilterDisplayName(*name);
  if (!store.UpdateProfile(*uid, name, ProfileValue(req, "fbid"), ProfileValue(req, "sid"), Now())) {
    ReplyError(res, 503, "unable to store the profile now");
    return;
  }
  Reply(res, 200, "{\"ok\":true}");
}

// Judges the run, stores it whatever the verdict, and then answers: 200 with the verified time,
// 422 with the reason, or 503 when storing fails, even for an accepted run.
void GameServer::UploadReplay(const httplib::Request& req, httplib::Response& res) {
  const std::optional<std::string> uid = SignedBy(req, res);
  if (!uid) return;
  const std::optional<int> level = ParseLevel(req.get_param_value("level"));
  if (!level) {
    ReplyError(res, 400, "no level number");
    return;
  }
  const auto* blob = reinterpret_cast<const uint8_t*>(req.body.data());
  VerifyResult result;
  // The shared pointer keeps this level alive through the check even if another request makes the
  // catalog reload it.
  if (const std::shared_ptr<const CatalogLevel> catalogLevel = levels.Find(*level))
    result = ReplayVerifier::Verify(*catalogLevel, blob, req.body.size());
  else
    result = {RunVerdict::UnknownLevel, 0, {}};

  // Accepted runs go to the store with an empty reason and their full body. A rejected body of 100
  // KiB is over the 64 KiB limit, so its run is stored with an empty blob.
  const std::string reason = result.Accepted() ? std::string() : result.Reason();
  const bool keepBlob = result.Accepted() || req.body.size() <= kMaxRejectedBlobBytes;
  const int64_t runId = store.AddRun(*uid, *level, result.timeMs, Now(), keepBlob ? req.body : std::string(), reason);
  if (runId == 0) {
    ReplyError(res, 503, "unable to store the run now");
    return;
  }
  if (!result.Accepted()) {
    CKeyValues reply;
    reply.SetBoolAt("accepted", false);
    reply.SetStringAt("reason", reason.c_str());
    std::string json;
    CKeyValues::WriteJson(json, &reply, true);
    Reply(res, 422, json);
    return;
  }
  Reply(res, 200, "{\"accepted\":true,\"time\":" + std::to_string(result.timeMs) + "}");
}

void GameServer::GlobalBoard(const httplib::Request& req, httplib::Response& res) {
  const std::optional<int> level = ParseLevel(req.matches[1]);
  if (!level) {
    ReplyError(res, 404, "no such level");
    return;
  }
  Reply(res, 200, BoardJson(store.GlobalBoard(*level, kBoardSize)));
}

void GameServer::FriendsBoard(const httplib::Request& req, httplib::Response& res) {
  const std::optional<int> level = ParseLevel(req.matches[1]);
  if (!level) {
    ReplyError(res, 404, "no such level");
    return;
  }
  if (req.body.size() > kMaxFriendsBodyBytes) {
    ReplyError(res, 413, "too many friends");
    return;
  }
  // The tree has to be destroyed on both ways out, and sidList points into it, so the ids are
  // copied into sids first.
  CKeyValues* parsed = CKeyValues::ParseJson(req.body.data(), req.body.size());
  const CKeyValues* sidList = parsed ? parsed->FindChild("sids") : nullptr;
  if (!sidList || sidList->Type() != KeyValueType::Array) {
    CKeyValues::Destroy(parsed);
    ReplyError(res, 400, "expected {\"sids\": [...]}");
    return;
  }
  std::vector<std::string> sids;
  // Entries without a string value are skipped and do not count towards the 1000 ids; those past
  // the limit are ignored without an error.
  for (const CKeyValues* sid = sidList->FirstChild(); sid && sids.size() < kMaxFriendIds; sid = sid->Next())
    if (sid->StringValue()) sids.emplace_back(sid->StringValue());
  CKeyValues::Destroy(parsed);
  Reply(res, 200, BoardJson(store.FriendsBoard(*level, sids, kBoardSize)));
}

void GameServer::ReplayData(const httplib::Request& req, httplib::Response& res) {
  const std::optional<int> level = ParseLevel(req.matches[2]);
  const std::optional<std::string> blob = level ? store.BestReplay(req.matches[1], *level) : std::nullopt;
  if (!blob) {
    ReplyError(res, 404, "no such replay");
    return;
  }
  res.status = 200;
  res.set_content(*blob, "application/octet-stream");
}

void GameServer::CollectHit(const httplib::Request& req, httplib::Response& res) {
  // A hit's parameters come in the query (GET) or as the body (POST).
  const size_t mark = req.target.find('?');
  // Taken undecoded from the target because AddHit is given this text as it came; the decoded
  // parameters serve for the check and the two values passed beside it.
  std::string query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
  if (req.method == "POST") query = req.body;
  httplib::Params params;
  httplib::detail::parse_query_text(query, params);
  auto value = [&](const char* key) {
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
  };
  if (value("v") != "1" || value("t").empty()) {
    ReplyError(res, 400, "not a measurement hit");
    return;
  }
  if (!store.AddHit(Now(), value("cid"), value("t"), query)) {
    ReplyError(res, 503, "unable to store the hit now");
    return;
  }
  res.status = 200;
  res.set_header("Cache-Control", "no-cache");
  res.set_content(std::string(reinterpret_cast<const char*>(kPixelGif), sizeof(kPixelGif)), "image/gif");
}

void GameServer::ListHits(const httplib::Request& req, httplib::Response& res) {
  // Hits tell what each player did: only the machine the server runs on may list them.
  if (!IsLoopback(req.remote_addr)) {
    ReplyError(res, 403, "hits are listed on the server's own machine only");
    return;
  }
  int limit = kMaxHitsListed;
  // Text that is no number reads as 0 and is raised to 1, and 5000 is lowered to 1000; without the
  // parameter 1000 is used.
  if (req.has_param("limit")) limit = std::clamp(std::atoi(req.get_param_value("limit").c_str()), 1, kMaxHitsListed);
  Reply(res, 200, HitsJson(store.Hits(req.get_param_value("cid"), limit)));
}

void GameServer::ServePicture(const httplib::Request& req, httplib::Response& res) {
  const std::optional<StoredPicture> picture = store.Picture(req.matches[1]);
  const char* type = std::string(req.matches[2]) == "jpg" ? "image/jpeg" : "image/png";
  if (!picture || picture->contentType != type) {
    ReplyError(res, 404, "no such picture");
    return;
  }
  // Set before the comparison so that a 304 carries the tag too. If-None-Match is compared as a
  // whole, so a list of tags gets the full picture.
  res.set_header("ETag", picture->etag);
  if (req.get_header_value("If-None-Match") == picture->etag) {
    res.status = 304;
    return;
  }
  res.status = 200;
  res.set_content(picture->bytes, type);
}

void GameServer::UploadPicture(const httplib::Request& req, httplib::Response& res) {
  const std::optional<std::string> uid = SignedBy(req, res);
  if (!uid) return;
  // The route guarantees at least one character here, so a player whose stored id is empty matches
  // no picture.
  const std::string fbid = req.matches[1];
  const std::string extension = req.matches[2];
  // A player may only set the picture of the picture-service id in their own profile.
  if (store.UserPictureId(*uid) != fbid) {
    ReplyError(res, 403, "not this player's picture");
    return;
  }
  if (req.body.size() > kMaxPictureBytes) {
    ReplyError(res, 413, "picture too large");
    return;
  }
  if (!HasPictureMagic(req.body, extension)) {
    ReplyError(res, 415, "not a picture of that type");
    return;
  }
  if (!store.StorePicture(fbid, extension == "jpg" ? "image/jpeg" : "image/png", req.body, Now())) {
    ReplyError(res, 503, "unable to store the picture now");
    return;
  }
  Reply(res, 200, "{\"ok\":true}");
}
