/*
 * Checks how the registry finds, names and counts resources. The registry tests start from an
 * empty registry at resource scale 2, create resources directly in its managers, and compare
 * lookups, counts and captured log text. The last test calls the name helpers alone and needs no
 * registry.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ResourceNames.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using RegistryTest = ResourceTest;

TEST_F(RegistryTest, ManagersInFixedOrderAndUnknownClassLogged) {
  const char* expected[] = {"CResourceTexture",  "CResourceSprite", "CResourceSpriteAnim",
                            "CResourceTemplate", "CResourceFont",   "CResourceSoundBuffer",
                            "CResourceSoundSet", "CResourceShape",  "CResourceSprite9"};
  ASSERT_EQ(registry().ManagerCount(), 9u);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_STREQ(registry().ManagerAt(i)->GetClassName(), expected[i]);
  LogCapture log;
  EXPECT_EQ(registry().FindManager("CResourceCurve"), nullptr);
  // Class names are matched with case. The log check below names only the other class, so it does
  // not cover this lookup.
  EXPECT_EQ(registry().FindManager("cresourcetexture"), nullptr);
  EXPECT_EQ(log.Count("Can't find resource manager for resource class \"CResourceCurve\"\n"), 1);
}

TEST_F(RegistryTest, FindPrefersTheVariantOfTheResourceScale) {
  ResourceManager* sprites = registry().Sprites();
  CResource* plain = sprites->Create("logo");
  EXPECT_EQ(sprites->Find("logo"), plain);
  CResource* half = sprites->Create("logo__0x");
  // At scale 2 the plain name still wins over "__0x", and it gives way only once "__2x" exists.
  EXPECT_EQ(sprites->Find("logo"), plain);
  CResource* twice = sprites->Create("logo__2x");
  EXPECT_EQ(sprites->Find("logo"), twice);
  // FindOrCreate goes by the exact name, so it returns the plain resource although Find now
  // prefers "logo__2x".
  EXPECT_EQ(sprites->FindOrCreate("logo"), plain);
  registry().SetResourceScale(0);
  EXPECT_EQ(sprites->Find("logo"), half);
  registry().SetResourceScale(1);
  EXPECT_EQ(sprites->Find("logo"), plain);
  // A name that already carries a suffix is found as written, whatever the scale.
  EXPECT_EQ(sprites->Find("logo__2x"), twice);
  EXPECT_EQ(sprites->Find("missing"), nullptr);
  // Only the half-resolution variant left to find.
  registry().SetResourceScale(2);
  CResource* only = sprites->Create("icon__0x");
  EXPECT_EQ(sprites->Find("icon"), only);
  // Byte order, case-sensitive: the table stays sorted whatever the insertion order.
  sprites->Create("Logo");
  sprites->Create("a");
  // Strictly less also rules out duplicates. The expected order is Logo, a, icon__0x, logo,
  // logo__0x, logo__2x, since capitals sort before small letters.
  for (uint32_t i = 1; i < sprites->Count(); ++i)
    EXPECT_LT(std::string(sprites->At(i - 1)->GetName()), std::string(sprites->At(i)->GetName()));
}

TEST_F(RegistryTest, CreatingATakenNameKeepsTheFirstAndLogs) {
  CResourceTexture* texture = registry().Textures()->CreateTyped("ship");
  // The file name appears in the duplicate message of the texture. The sprite has none, so its
  // message leaves out the brackets.
  texture->m_textureRawDataFilename.Set("textures/ship.png");
  CResource* sprite = registry().Sprites()->Create("ship");
  LogCapture log;
  EXPECT_EQ(registry().Textures()->Create("ship"), texture);
  // Names need to be unique only within one manager: the texture and the sprite are both called
  // "ship".
  EXPECT_EQ(registry().Sprites()->Create("ship"), sprite);
  EXPECT_EQ(log.Count("Resource 'ship' ('textures/ship.png') already exist\n"), 1);
  EXPECT_EQ(log.Count("Resource 'ship' already exist\n"), 1);
  EXPECT_EQ(registry().Textures()->Count(), 1u);
}

TEST_F(RegistryTest, ReloadKeepsCountsAndUnbalancedReferencesAreReportedAtShutdown) {
  CResource* shape = registry().Shapes()->Create("hit");
  shape->Load();
  shape->Load();
  shape->Upload();
  // The reload has to restore two loads and one upload, while the unused "idle" below must not
  // gain any reference from it.
  Reload(shape);
  EXPECT_EQ(shape->LoadCount(), 2);
  EXPECT_EQ(shape->UploadCount(), 1);
  CResource* idle = registry().Shapes()->Create("idle");
  Reload(idle);
  EXPECT_EQ(idle->LoadCount(), 0);
  EXPECT_EQ(idle->UploadCount(), 0);
  // A release without a matching take leaves the count at 0.
  LogCapture log;
  idle->Unload();
  EXPECT_EQ(idle->LoadCount(), 0);
  EXPECT_EQ(log.CountContaining("unloaded more often than loaded"), 1);

  // Called early to capture the report. The fixture's TearDown calls it again, so a second
  // Shutdown has to be harmless.
  registry().Shutdown();
  char expected[200];
  // Class and name are padded on the right and the counts on the left to three columns, which
  // gives "L:  2 / U:  1".
  snprintf(expected, sizeof(expected), "%-35s: %-45s Refs: L:%3d / U:%3d\n", "CResourceShape", "hit", 2, 1);
  EXPECT_EQ(log.Count(expected), 1);
  EXPECT_EQ(log.CountContaining("idle"), 1);  // only the warning above
  EXPECT_FALSE(registry().Started());
}

TEST(ResourceNamesTest, BaseNamesScalesAndWrittenForm) {
  struct Case {
    const char* file;
    const char* base;
    float scale;
  };
  // The base name loses its folder and everything from the first dot, so "arial.bold.fnt" becomes
  // "arial". A variant suffix stays in it. Two suffixes in a row, as in "a__2x__0x", give scale 1,
  // not the scale of the last one.
  const Case cases[] = {
      {"textures/menu/logo__2x.png", "logo__2x", 0.5f},
      {"textures/logo__0x.png", "logo__0x", 2.0f},
      {"textures/logo__4x.png", "logo__4x", 1.0f},
      {"fonts/arial.bold.fnt", "arial", 1.0f},
      {"atlas_ui__1x", "atlas_ui__1x", 1.0f},
      {"a__2x__0x", "a__2x__0x", 1.0f},
      {"plain", "plain", 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResourceBaseName(c.file), c.base) << c.file;
    EXPECT_EQ(ResourceSuffixScale(c.file), c.scale) << c.file;
  }
  EXPECT_EQ(ResourceNameWithoutVariant("logo__2x"), "logo");
  EXPECT_EQ(ResourceNameWithoutVariant("logo"), "logo");
}

}  // namespace
