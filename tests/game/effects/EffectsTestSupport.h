#pragma once

#include "game/GameClasses.h"
#include "tests/engine/sprites/SpriteTestSupport.h"
#include "tests/support/TemplateText.h"

// The sprite fixture with every class of the game registered: effects entities
// drawn into a headless frame with test sprites.
class EffectsTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    RegisterGameClasses();
  }

  // Draws entity once into slot 1 of the fixture's frame.
  void DrawOne(CEntity* entity) { entity->Draw(Rect(), DrawContext{&render, &context, 1}); }
  // A 64 x 64 whole-page sprite, uploaded.
  CResourceSprite* WholePage(const char* name = "page") {
    SpriteImage image;
    image.name = name;
    image.texture = 1;
    image.textureWidth = image.textureHeight = 64;
    image.width = image.height = image.sourceWidth = image.sourceHeight = 64;
    return MakeSprite(image);
  }
  // A 20 x 10 region at (40, 30) of a 256 x 128 page.
  CResourceSprite* Region() { return MakeSprite(TrimmedImage()); }

  // A template written in the test, instanced and attached below the fixture's root.
  CEntity* Instance(const char* text) {
    CEntity* instance = InstanceFromTemplateText(text);
    if (instance) instance->AttachTo(Root());
    return instance;
  }
};
