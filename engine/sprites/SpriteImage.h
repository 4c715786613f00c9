#pragma once

#include <cstdint>

class CResourceSprite;

// What drawing code reads of a sprite resource: the atlas page and the region
// of it, with the untrimmed size and the region's place inside it.
struct SpriteImage {
  const char* name = "";
  bool hasTexture = false;     // whether the sprite has a page at all
  uint32_t texture = 0;        // GL name of the page on unit 0 (0 until the page is uploaded)
  uint32_t secondTexture = 0;  // GL name of an optional second page with the same layout
  int32_t textureWidth = 0;    // page size, pixels
  int32_t textureHeight = 0;
  bool uploaded = true;  // false while the page has not been sent to GL
  float scale = 1.0f;    // display scale from the resolution suffix of the name
  int32_t minX = 0;      // region, pixels, top-left origin
  int32_t minY = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sourceWidth = 0;  // untrimmed image
  int32_t sourceHeight = 0;
  int32_t pivotX = 0;  // region inside the untrimmed image, from its top-left
  int32_t pivotY = 0;

  // Whether there is anything to draw: a page of known size and a region.
  bool Drawable() const { return hasTexture && textureWidth > 0 && textureHeight > 0 && width > 0 && height > 0; }
};

// The view of sprite (all zero, not drawable, for none).
SpriteImage DescribeSprite(const CResourceSprite* sprite);
