#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "app/SceneTemplateSource.h"
#include "app/TemplatePreload.h"

namespace {

// Counts the loads each template holds and the threads that loaded them.
class CountingTemplates : public SceneTemplateSource {
 public:
  void Load(const char* name) override {
    ++loads[name];
    loadedOnCaller = loadedOnCaller || std::this_thread::get_id() == caller;
  }
  void Unload(const char* name) override { --loads[name]; }
  void Upload(const char*) override { ++uploads; }
  void Unupload(const char*) override {}
  CEntity* Instantiate(const char*) override { return nullptr; }

  std::map<std::string, int> loads;
  int uploads = 0;
  bool loadedOnCaller = false;
  std::thread::id caller = std::this_thread::get_id();
};

}  // namespace

TEST(TemplatePreloadTest, LoadsOnAWorkerAndHoldsTheLoadsUntilReleased) {
  CountingTemplates templates;
  TemplatePreload preload(templates);
  preload.Start({"intro", "black"});
  preload.Wait();
  EXPECT_FALSE(templates.loadedOnCaller);
  EXPECT_EQ(templates.loads["intro"], 1);
  EXPECT_EQ(templates.loads["black"], 1);
  EXPECT_EQ(templates.uploads, 0);  // uploads are the main thread's
  // A use meanwhile takes and gives back its own load; the preload's stays.
  templates.Load("intro");
  templates.Unload("intro");
  EXPECT_EQ(templates.loads["intro"], 1);
  preload.Release();
  EXPECT_EQ(templates.loads["intro"], 0);
  EXPECT_EQ(templates.loads["black"], 0);
  preload.Release();  // nothing more to give back
  EXPECT_EQ(templates.loads["intro"], 0);
}

TEST(TemplatePreloadTest, EndingWithoutWaitingStillBalancesTheLoads) {
  CountingTemplates templates;
  {
    TemplatePreload preload(templates);
    preload.Start({"intro"});
    preload.Start({"menu"});  // the first preload is released before the next
    EXPECT_EQ(templates.loads["intro"], 0);
  }
  EXPECT_EQ(templates.loads["menu"], 0);
  EXPECT_EQ(templates.loads.size(), 2u);
}

TEST(TemplatePreloadTest, ThePreparationRunsOnTheWorkerBeforeTheLoads) {
  CountingTemplates templates;
  TemplatePreload preload(templates);
  std::thread::id preparedOn;
  size_t loadsWhenPrepared = 99;
  preload.Start({"intro"}, [&] {
    preparedOn = std::this_thread::get_id();
    loadsWhenPrepared = templates.loads.size();
  });
  preload.WaitPrepared();
  EXPECT_NE(preparedOn, std::this_thread::get_id());
  EXPECT_EQ(loadsWhenPrepared, 0u);
  preload.Wait();
  EXPECT_EQ(templates.loads["intro"], 1);
  preload.WaitPrepared();  // once prepared, it returns at once
}
