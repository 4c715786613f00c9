#include "tools/gencommon/RectPacker.h"

#include <algorithm>
#include <numeric>

bool RectPacker::Pack(const std::vector<std::pair<int, int>>& sizes, std::vector<Placement>& placements, int& pageWidth,
                      int& pageHeight) const {
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return sizes[a].second != sizes[b].second ? sizes[a].second > sizes[b].second : sizes[a].first > sizes[b].first;
  });
  // Pages grow alternately in width and height: 64x64, 128x64, 128x128, ...
  for (int width = 64, height = 64; width <= m_maxPageSize && height <= m_maxPageSize;) {
    if (PackOnPage(sizes, order, width, height, placements)) {
      pageWidth = width;
      pageHeight = height;
      return true;
    }
    if (width == height)
      width *= 2;
    else
      height *= 2;
  }
  return false;
}

bool RectPacker::PackOnPage(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order, int pageWidth,
                            int pageHeight, std::vector<Placement>& placements) const {
  placements.assign(sizes.size(), Placement{});
  int shelfY = m_gap;
  int shelfHeight = 0;
  int cursorX = m_gap;
  for (const int index : order) {
    const auto [width, height] = sizes[index];
    if (width + 2 * m_gap > pageWidth) return false;
    if (cursorX + width + m_gap > pageWidth) {
      shelfY += shelfHeight + m_gap;
      shelfHeight = 0;
      cursorX = m_gap;
    }
    if (shelfY + height + m_gap > pageHeight) return false;
    placements[index] = {cursorX, shelfY};
    cursorX += width + m_gap;
    shelfHeight = std::max(shelfHeight, height);
  }
  return true;
}
