/*
 * Gives resource tests a running registry over a temporary folder. SetUp registers the classes and
 * connects the file system before Start, and TearDown undoes this in reverse, because the registry
 * is a singleton that outlives each fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"

// Runs before every test of the fixture, so registering the same classes repeatedly has to work.
inline void RegisterResourceClassesForTest() {
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          AnimationClassProviders(), StageClassProviders(), ShapeClassProviders()});
}

// A started registry over a fresh data folder of the test's own.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResourceClassesForTest();
    files.AddResourcePath(data.Path().c_str());
    registry().SetFileSystem(&files);
    // Scale 2 makes plain name lookups prefer "__2x" variants, which many expectations rely on.
    registry().SetResourceScale(2);
    registry().Start();
  }
  void TearDown() override {
    // Shutdown comes first, while the file system and any renderer are still connected.
    registry().Shutdown();
    registry().SetFileSystem(nullptr);
    registry().SetRenderSystem(nullptr);
    files.Shutdown();
  }
  static ResourceRegistry& registry() { return ResourceRegistry::Instance(); }
  void Write(const std::string& relative, const std::string& contents) { data.Write(relative, contents); }

  TempFolder data;
  FileSystem files;
};
