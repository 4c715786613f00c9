#pragma once

#include <cstdio>
#include <cstdlib>

#include "core/LogSystem.h"
#include "engine/image/DecodedImage.h"
#include "engine/image/TextureUploadPlan.h"
#include "fuzz/FuzzCheck.h"

// Decoders log every rejected input; at fuzzing speed that is only noise.
inline void SilenceLog() { LogSystem::Instance().RemoveSink(LogSystem::Instance().DebuggerSink()); }

// What every decoder promises: empty on failure; on success 1, 3 or 4
// channels, sizes within the limits, and pixels covering every level the
// upload will read.
inline void CheckDecodedImage(bool ok, const DecodedImage& image) {
  if (!ok) {
    VG_FUZZ_CHECK(image.pixels.empty());
    return;
  }
  VG_FUZZ_CHECK(image.channels == 1 || image.channels == 3 || image.channels == 4);
  VG_FUZZ_CHECK(image.width > 0 && image.width <= 8192 && image.height > 0 && image.height <= 8192);
  VG_FUZZ_CHECK(image.pixels.size() >= image.TotalByteCount());
  TextureUploadPlan plan;
  VG_FUZZ_CHECK(PlanTextureUpload(image, {}, plan));
  for (const TextureUploadLevel& level : plan.levels)
    VG_FUZZ_CHECK(level.offset + level.byteCount <= image.pixels.size());
}
