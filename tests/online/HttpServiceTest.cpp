#include "online/HttpService.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "online/CurlLibrary.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/server/ServerTestSupport.h"

namespace {

struct Completion {
  intptr_t extra = 0;
  bool answered = false;
  int status = 0;
  std::string contentType;
};

void Record(void* user, const HttpResponse* response, intptr_t extra) {
  auto* completions = static_cast<std::vector<Completion>*>(user);
  Completion done;
  done.extra = extra;
  done.answered = response != nullptr;
  if (response) {
    done.status = response->status;
    done.contentType = response->Header("Content-Type");
  }
  completions->push_back(done);
}

}  // namespace

TEST(HttpServiceTest, QueuedRequestsRunInOrderEachWithItsOwnCallback) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port);
  HttpService http;
  std::vector<Completion> completions;
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "%s/global/1/%d.json", base.c_str(), kOpenLevel), 7,
               &completions, &Record);
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "%s/no/such/thing", base.c_str()), 8, &completions,
               &Record);
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", ClosedLoopbackPort()), 9,
               &completions, &Record);
  EXPECT_EQ(http.QueuedCount(), 3u);
  ASSERT_TRUE(StepUntil([&] { http.Update(); }, [&] { return completions.size() == 3; }));
  EXPECT_TRUE(http.Idle());
  EXPECT_EQ(completions[0].extra, 7);
  EXPECT_EQ(completions[0].status, 200);
  EXPECT_EQ(completions[0].contentType, "application/json");
  EXPECT_EQ(completions[1].extra, 8);
  EXPECT_TRUE(completions[1].answered);
  EXPECT_EQ(completions[1].status, 404);
  EXPECT_EQ(completions[2].extra, 9);
  EXPECT_FALSE(completions[2].answered);
}

TEST(HttpServiceTest, WithoutLibcurlRequestsWaitForTheLoadThenFailAsWhenOffline) {
  LogCapture log;
  CurlLibrary missing("libcurl-that-is-not-installed.so.4");
  HttpService http(&missing);
  std::vector<Completion> completions;
  // Nothing is opened before the first request.
  http.Update();
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kNotStarted);
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", ClosedLoopbackPort()), 4,
               &completions, &Record);
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", ClosedLoopbackPort()), 5,
               &completions, &Record);
  missing.WaitUntilLoaded();
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kFailed);
  EXPECT_EQ(missing.Functions(), nullptr);
  EXPECT_NE(log.All().find("libcurl-that-is-not-installed.so.4: cannot open"), std::string::npos) << log.All();
  http.Update();
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_EQ(completions[0].extra, 4);
  EXPECT_FALSE(completions[0].answered);
  EXPECT_EQ(completions[1].extra, 5);
  EXPECT_TRUE(http.Idle());
  // Later requests fail at once too.
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", ClosedLoopbackPort()), 6,
               &completions, &Record);
  http.Update();
  EXPECT_EQ(completions.size(), 3u);
}

TEST(HttpServiceTest, AUrlLongerThanItsBufferIsNotSent) {
  const std::string path(HttpRequest::kMaxUrlLength, 'a');
  EXPECT_EQ(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1/%s", path.c_str()), nullptr);
  const std::string fits(HttpRequest::kMaxUrlLength - strlen("http://127.0.0.1/"), 'a');
  EXPECT_NE(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1/%s", fits.c_str()), nullptr);
}

TEST(HttpServiceTest, LoggedUrlsLeaveOutTheQuery) {
  EXPECT_EQ(HttpService::UrlForLog("http://h:1/users/update?uid=a&sig=0123"), "http://h:1/users/update");
  EXPECT_EQ(HttpService::UrlForLog("https://h/p#frag?x"), "https://h/p");
}

TEST(HttpServiceTest, AServerThatNeverAnswersGivesNoResponseAndTheNextRequestGoesOn) {
  ServerTestFolder slowFolder;
  RunningServer slow(slowFolder, HostileSettings(HostileMode::Kind::Slow));
  ServerTestFolder folder;
  RunningServer server(folder);
  HttpService http;
  std::vector<Completion> completions;
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", slow.port), 1, &completions,
               &Record);
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", server.port), 2, &completions,
               &Record);
  // The transfer limit (10 s) ends the first long before the server's 30 s.
  ASSERT_TRUE(StepUntil([&] { http.Update(); }, [&] { return completions.size() == 2; }));
  EXPECT_FALSE(completions[0].answered);
  EXPECT_EQ(completions[1].status, 200);
}

TEST(HttpServiceTest, APostKeepsItsOwnHeadersAndGetsTheJsonTypeAfterThem) {
  httplib::Server peer;
  std::vector<std::string> contentTypes;
  std::string body;
  peer.Post("/replay", [&](const httplib::Request& request, httplib::Response& response) {
    auto [from, to] = request.headers.equal_range("Content-Type");
    for (auto header = from; header != to; ++header) contentTypes.push_back(header->second);
    body = request.body;
    response.set_content("{}", "application/json");
  });
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { peer.listen_after_bind(); });
  HttpService http;
  std::vector<HttpResponse> answers;
  auto request = HttpService::CreateRequest(HttpRequest::kPost, "http://127.0.0.1:%d/replay", port);
  request->headers.emplace_back("Content-Type", "application/octet-stream");
  request->body = {'V', 'G', 0, 1};
  http.Enqueue(std::move(request), 0, &answers, [](void* user, const HttpResponse* response, intptr_t) {
    static_cast<std::vector<HttpResponse>*>(user)->push_back(response ? *response : HttpResponse());
  });
  const bool done = StepUntil([&] { http.Update(); }, [&] { return !answers.empty(); });
  peer.stop();
  serving.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(contentTypes, (std::vector<std::string>{"application/octet-stream", "application/json"}));
  EXPECT_EQ(body, std::string("VG\0\1", 4));
  EXPECT_EQ(answers[0].status, 200);
  for (const auto& [name, value] : answers[0].headers) EXPECT_EQ(name.find("HTTP/"), std::string::npos) << name;
  EXPECT_FALSE(answers[0].headers.empty());
}

TEST(HttpServiceTest, AHeldLoadStartsWhenReleasedAndTheRequestsWaitMeanwhile) {
  LogCapture log;
  CurlLibrary missing("libcurl-that-is-not-installed.so.4");
  missing.HoldLoading();
  HttpService http(&missing);
  std::vector<Completion> completions;
  http.Enqueue(HttpService::CreateRequest(HttpRequest::kGet, "http://127.0.0.1:%d/uid", ClosedLoopbackPort()), 1,
               &completions, &Record);
  http.Update();
  http.Update();
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kNotStarted);
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(http.Idle());
  missing.ReleaseLoading();
  EXPECT_NE(missing.Current(), CurlLibrary::State::kNotStarted);
  missing.WaitUntilLoaded();
  http.Update();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_FALSE(completions[0].answered);
}

TEST(HttpServiceTest, WaitingForAHeldLoadOpensTheLibraryAnyway) {
  LogCapture log;
  CurlLibrary missing("libcurl-that-is-not-installed.so.4");
  missing.HoldLoading();
  missing.StartLoading();
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kNotStarted);
  missing.WaitUntilLoaded();
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kFailed);
  missing.ReleaseLoading();  // the load has run: nothing starts twice
  EXPECT_EQ(missing.Current(), CurlLibrary::State::kFailed);
}
