#pragma once

#include <filesystem>

#include "engine/image/DecodedImage.h"

// A screenshot's light, region by region. Regions are fractions of the picture
// (0,0 top left) so the checks hold at every window size.
struct ScreenPicture {
  DecodedImage image;

  // Decodes the PNG at path; false unless it has at least three channels and a size.
  bool Load(const std::filesystem::path& path);
  int Luma(int x, int y) const;
  // Mean brightness (0..255) and the share of bright pixels (at least 180) in a region.
  void Measure(float left, float top, float right, float bottom, double& mean, double& brightShare) const;
};
