#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceTexture.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/sprites/SpriteClasses.h"
#include "tests/engine/scene/SceneTestSupport.h"

// A render system with a frame context (headless unless a subclass makes it
// live), sprite resources over white pages created on it, and an entity tree
// whose sprites draw into the context; the vertex stream is read back from it.
class SpriteTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(),
                            SceneClassProviders(), AnimationClassProviders(), StageClassProviders(),
                            ShapeClassProviders(), SpriteClassProviders()});
    if (!render.Live()) render.InitHeadless();
    ResourceRegistry::Instance().SetRenderSystem(&render);
    render.Device().CreateContext(context);
    render.Recorder().BeginFrame(context, 256, 256);
  }
  void TearDown() override {
    // Entities first: they only point at the test's resources.
    SceneTest::TearDown();
    root = nullptr;
    for (const auto& sprite : sprites)
      if (sprite->UploadCount() > 0) sprite->Unupload();
    for (const auto& texture : textures)
      while (texture->UploadCount() > 0) texture->Unupload();
    sprites.clear();
    textures.clear();
    ResourceRegistry::Instance().SetRenderSystem(nullptr);
    render.Device().DestroyContext(context);
  }

  // A sprite resource as image describes it: a page of the image's texture size
  // (white, uploaded, unless image.texture is 0: no page), the region and pivot
  // data, and uploaded unless image.uploaded is false. The entity does not take
  // references on it, so the test's pages are never decoded from files.
  // pixels, when given, are the page's RGBA bytes instead of white.
  CResourceSprite* MakeSprite(const SpriteImage& image, const std::vector<uint8_t>* pixels = nullptr) {
    auto sprite = std::make_unique<CResourceSprite>();
    sprite->SetName(image.name);
    if (image.texture) {
      auto page = std::make_unique<CResourceTexture>();
      page->m_width = image.textureWidth;
      page->m_height = image.textureHeight;
      page->m_channels = 4;
      DecodedImage& decoded = page->Image();
      decoded.width = image.textureWidth;
      decoded.height = image.textureHeight;
      decoded.channels = 4;
      decoded.bitsPerPixel = 32;
      if (image.textureWidth > 0 && image.textureHeight > 0) {
        if (pixels)
          page->Image().pixels = *pixels;
        else
          page->Image().pixels.assign(static_cast<size_t>(image.textureWidth * image.textureHeight * 4), 255);
        page->Upload();
      }
      sprite->m_texture[0].Set(page.get());
      textures.push_back(std::move(page));
    }
    sprite->m_scale = image.scale;
    sprite->m_minX = image.minX;
    sprite->m_minY = image.minY;
    sprite->m_width = image.width;
    sprite->m_height = image.height;
    sprite->m_sourceWidth = image.sourceWidth;
    sprite->m_sourceHeight = image.sourceHeight;
    sprite->m_pivotX = image.pivotX;
    sprite->m_pivotY = image.pivotY;
    if (image.uploaded) sprite->Upload();
    sprites.push_back(std::move(sprite));
    return sprites.back().get();
  }

  // A 256 x 128 page with a 20 x 10 region at (40, 30), cut from a 40 x 30 image
  // at pivot (5, 8) (so 15 pixels of transparent border are trimmed on the right).
  static SpriteImage TrimmedImage() {
    SpriteImage image;
    image.name = "ship";
    image.texture = 77;
    image.textureWidth = 256;
    image.textureHeight = 128;
    image.minX = 40;
    image.minY = 30;
    image.width = 20;
    image.height = 10;
    image.sourceWidth = 40;
    image.sourceHeight = 30;
    image.pivotX = 5;
    image.pivotY = 8;
    return image;
  }

  CEntitySprite* AddSprite(const SpriteImage* image, CEntity* parent = nullptr) {
    CEntitySprite* sprite = Add<CEntitySprite>(parent);
    sprite->m_diffuseSprite.Set(image ? MakeSprite(*image) : nullptr);
    return sprite;
  }
  uint32_t PageOf(const CEntitySprite* sprite) const { return sprite->GetSprite()->Texture()->DeviceTexture(); }

  uint32_t CommandCount(uint32_t slot = 1) const { return context.slots[slot].commands.Count(); }
  const DrawCommand& Command(uint32_t index, uint32_t slot = 1) const { return context.slots[slot].commands[index]; }
  // The vertices of a command, count of them.
  std::vector<VertexSprite> Vertices(const DrawCommand& command, uint32_t count) const {
    const auto* first = reinterpret_cast<const VertexSprite*>(context.vertexData.data()) + command.firstVertex;
    return std::vector<VertexSprite>(first, first + count);
  }
  // Draws sprite once into slot 1 and returns its grid (or nothing when it queued no command).
  std::vector<VertexSprite> DrawGrid(CEntitySprite* sprite, uint32_t count) {
    const uint32_t before = CommandCount();
    sprite->Draw(Rect(), DrawContext{&render, &context, 1});
    if (CommandCount() == before) return {};
    return Vertices(Command(CommandCount() - 1), count);
  }

  RenderSystem render;
  RenderContext context;
  std::vector<std::unique_ptr<CResourceTexture>> textures;
  std::vector<std::unique_ptr<CResourceSprite>> sprites;
};
