#pragma once

#include <cstdint>

#include "engine/resources/ResourceSprite.h"

// A nine-slice sprite: the one-pixel border of its region carries guides (opaque
// runs) that mark the stretchable and the content ranges. They are read, and
// cleared to transparent black, on the first Load while the texture's pixels
// are in memory. Ranges are relative to the region; ends are exclusive.
class CResourceSprite9 : public CResourceSprite {
  VG_REFLECTED_CLASS(CResourceSprite9)

 public:
  void Load() override;

  int32_t stretchStartX = 0;
  int32_t stretchStartY = 0;
  int32_t stretchEndX = 0;
  int32_t stretchEndY = 0;
  int32_t contentStartX = 0;
  int32_t contentStartY = 0;
  int32_t contentEndX = 0;
  int32_t contentEndY = 0;

  // Reads the guides of the region from the page's pixels and clears them
  // (Load does this for the first load).
  void ScanGuides();
};
