#pragma once

#include "engine/flares/FlareClasses.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

// The sprite fixture with the flare classes registered and a square 16 x 16 test image.
class FlareTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), SceneClassProviders(),
                            SpriteClassProviders(), FlareClassProviders()});
  }
  // Draws entity once into slot 1 of the fixture's frame.
  void DrawOne(CEntity* entity) { entity->Draw(Rect(), DrawContext{&render, &context, 1}); }
  // A 16 x 16 region at (32, 64) of a 128 x 128 page.
  CResourceSprite* Square(const char* name) {
    SpriteImage image;
    image.name = name;
    image.texture = 1;
    image.textureWidth = image.textureHeight = 128;
    image.minX = 32;
    image.minY = 64;
    image.width = image.height = image.sourceWidth = image.sourceHeight = 16;
    return MakeSprite(image);
  }
};
