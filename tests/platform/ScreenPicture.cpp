#include "tests/platform/ScreenPicture.h"

#include <string>

#include "engine/image/PngDecoder.h"
#include "tests/platform/ProgramRunFolder.h"

bool ScreenPicture::Load(const std::filesystem::path& path) {
  const std::string bytes = ReadWhole(path);
  return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path.c_str(), image) &&
         image.channels >= 3 && image.width > 0 && image.height > 0;
}

int ScreenPicture::Luma(int x, int y) const {
  const uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels];
  return (pixel[0] * 3 + pixel[1] * 6 + pixel[2]) / 10;
}

void ScreenPicture::Measure(float left, float top, float right, float bottom, double& mean, double& brightShare) const {
  const int x0 = static_cast<int>(left * image.width), x1 = static_cast<int>(right * image.width);
  const int y0 = static_cast<int>(top * image.height), y1 = static_cast<int>(bottom * image.height);
  double sum = 0.0;
  size_t bright = 0, count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int luma = Luma(x, y);
      sum += luma;
      bright += luma >= 180 ? 1 : 0;
      ++count;
    }
  mean = count ? sum / count : 0.0;
  brightShare = count ? static_cast<double>(bright) / count : 0.0;
}
