/*
 * Checks the analytics queue against a real HTTP server running on the loopback address. Hits are
 * queued by the calls under test and leave only while Update is being called, so each test steps
 * Update until the queue reaches the wanted length. The server's store then shows what arrived. A
 * replaceable clock makes queue times and retries depend on the test and not on real time.
 */
#include "online/Analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/online/OnlineTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

std::string Collector(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }

// Gives the outcome of stepping Update until no hit is queued. An empty queue means that each hit
// was answered, not that it was accepted.
bool SendAll(Analytics& analytics) {
  return StepUntil([&] { analytics.Update(); }, [&] { return analytics.QueuedHits() == 0; });
}

}  // namespace

TEST(AnalyticsTest, HitsQueuedOfflineAreSentOldestFirstWithTheirQueueTime) {
  ServerTestFolder folder;
  RunningServer server(folder);
  Analytics analytics;
  int64_t nowMs = 1800000000000;
  analytics.SetClock([&] { return nowMs; });
  // Nothing listens on this port, so connections are refused and the hits stay queued.
  analytics.Configure(Collector(ClosedLoopbackPort()), "VG-TEST", "pilot-7");
  // Ten hits, the first two in the same millisecond.
  analytics.ScreenView("game");
  for (int hit = 1; hit < 10; ++hit) {
    analytics.Event("level", "0101", ("try " + std::to_string(hit) + "&x=y").c_str());
    // The clock does not move until try 2 is queued, so the screen view and tries 1 and 2 share
    // the start time. Try 3 comes 5 ms later, try 4 10 ms later, and so on. Order cannot rest on
    // the time alone.
    nowMs += hit == 1 ? 0 : 5;
  }
  // Long enough for several refused connections; the clock stands still, so one is tried.
  LogCapture log;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  StepUntil([&] { analytics.Update(); }, [&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_EQ(analytics.QueuedHits(), 10u) << "a transport failure keeps the hit";
  EXPECT_EQ(log.CountContaining("Req: GET"), 1);

  // Configuring again changes the address but keeps the ten queued hits. The clock must also move
  // on, since no further attempt was made while it stood still.
  analytics.Configure(Collector(server.port), "VG-TEST", "pilot-7");
  nowMs += 1000;
  ASSERT_TRUE(SendAll(analytics));
  std::vector<AnalyticsHit> hits = server.store->Hits("pilot-7", 20);
  ASSERT_EQ(hits.size(), 10u);
  std::reverse(hits.begin(), hits.end());  // listed newest first
  EXPECT_EQ(hits[0].hitType, "appview");
  EXPECT_NE(hits[0].query.find("cd=game"), std::string::npos) << hits[0].query;
  EXPECT_NE(hits[0].query.find("tid=VG-TEST"), std::string::npos) << hits[0].query;
  EXPECT_NE(hits[0].query.find("an=Voidglide"), std::string::npos) << hits[0].query;
  for (int hit = 1; hit < 10; ++hit) {
    EXPECT_EQ(hits[hit].hitType, "event");
    // The label "try 1&x=y" has to arrive as "try+1%26x%3dy". Unescaped, the & would end the label
    // and start a parameter x.
    EXPECT_NE(hits[hit].query.find("el=try+" + std::to_string(hit) + "%26x%3dy"), std::string::npos) << hits[hit].query;
    EXPECT_NE(hits[hit].query.find("qt="), std::string::npos) << hits[hit].query;
  }
}

TEST(AnalyticsTest, AnErrorAnswerStillRemovesTheHit) {
  ServerTestFolder folder;
  RunningServer server(folder, HostileSettings(HostileMode::Kind::ServerErrors));
  Analytics analytics;
  analytics.Configure(Collector(server.port), "VG-TEST", nullptr);
  // A null client id is sent as 0.
  EXPECT_NE(analytics.BaseQuery().find("&cid=0&"), std::string::npos) << analytics.BaseQuery();
  analytics.Timing("level_0101", "best", 8650);
  analytics.Timing("level_0101", nullptr, 9000);
  // The server answers with errors and the queue still empties, unlike a refused connection, which
  // keeps the hit.
  EXPECT_TRUE(SendAll(analytics));
}

TEST(AnalyticsTest, AFullQueueDropsItsOldestHits) {
  ServerTestFolder folder;
  RunningServer server(folder);
  Analytics analytics;
  int64_t nowMs = 1000;
  analytics.SetClock([&] { return nowMs; });
  analytics.Configure(Collector(server.port), "VG-TEST", "crowd");
  for (int hit = 0; hit < 600; ++hit) analytics.Event("menu", "open", std::to_string(hit).c_str());
  EXPECT_EQ(analytics.QueuedHits(), Analytics::kMaxQueuedHits);
  ASSERT_TRUE(
      StepUntil([&] { analytics.Update(); }, [&] { return analytics.QueuedHits() < Analytics::kMaxQueuedHits; }));
  const std::vector<AnalyticsHit> hits = server.store->Hits("crowd", 1);
  ASSERT_EQ(hits.size(), 1u);
  // Of the hits numbered 0 to 599, the first one sent is 100. So 0 to 99 were dropped and 500
  // remained.
  EXPECT_NE(hits[0].query.find("el=100&"), std::string::npos) << hits[0].query;
}
